#include "Classes/objects/GreenFist.h"

#include "framework/physics/EntityType.h"

GreenFist::GreenFist(float width, float height, Entity* armSensor, float delay, bool toLeft)
    : arm_(armSensor), delay_(delay), toLeft_(toLeft) {
    setType(EntityType::GREEN_FIST);
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
    if (arm_) arm_->setTag(toLeft ? -1 : 1);
}

void GreenFist::attack(Entity*) {
    if (strikeTimer_ >= 0) return;
    strikeTimer_ = delay_;
    sendMessage(MSG_WARNING);
}

void GreenFist::update(float dt) {
    Entity::update(dt);
    if (strikeTimer_ < 0) return;
    strikeTimer_ -= dt;
    if (strikeTimer_ < 0) sendMessage(MSG_STRIKE);
}
