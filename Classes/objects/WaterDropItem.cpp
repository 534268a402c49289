#include "Classes/objects/WaterDropItem.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

WaterDropItem::WaterDropItem() {
    setRect(SIZE, SIZE);
    setCollision(false);
    addChild(Picture::frame("water_drop.png", engine::Size(SIZE, SIZE)));
}

void WaterDropItem::onLanding(Entity*) { sendMessage(MSG_LANDED); }
