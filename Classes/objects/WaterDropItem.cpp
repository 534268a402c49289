#include "Classes/objects/WaterDropItem.h"

WaterDropItem::WaterDropItem() {
    setRect(SIZE, SIZE);
    setCollision(false);
}

void WaterDropItem::onLanding(Entity*) { sendMessage(MSG_LANDED); }
