#include "Classes/objects/Fog.h"

Fog::Fog(int n) : look_(n) {
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    reset();
}

void Fog::reset() { setV(-SPEED, 0); }

void Fog::update(float dt) {
    Entity::update(dt);
    sendMessage(MSG_RECYCLE);
}
