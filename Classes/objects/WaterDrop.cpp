#include "Classes/objects/WaterDrop.h"

WaterDrop::WaterDrop() {
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
}

void WaterDrop::update(float dt) {
    Entity::update(dt);
    timer_ -= dt;
    if (timer_ >= 0) return;
    timer_ = INTERVAL;
    sendMessage(MSG_DRIP);
}
