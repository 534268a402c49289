/*
 * Adds a freeze timer to the water zone: it restarts when a hero enters and sends a message each
 * time it passes its threshold.
 */
#include "Classes/objects/WaterEntityIce.h"

#include "framework/physics/EntityType.h"

WaterEntityIce::WaterEntityIce(float width, float height) : WaterEntity(width, height) {}

void WaterEntityIce::removeEntity(Entity* e) {
    WaterEntity::removeEntity(e);
    if (heroInside_ && e && e->getType() == EntityType::HERO) heroInside_ = false;
}

void WaterEntityIce::onEntityEnter(Entity* e) {
    WaterEntity::onEntityEnter(e);
    // A second hero who enters while the flag is set does not restart the timer.
    if (!heroInside_ && e->getType() == EntityType::HERO) {
        freezeTimer_ = 0;
        heroInside_ = true;
    }
}

void WaterEntityIce::update(float dt) {
    WaterEntity::update(dt);
    if (!isInView() || !heroInside_) return;
    freezeTimer_ += dt;
    if (freezeTimer_ <= FIRST_FREEZE) return;
    freezeTimer_ = AFTER_FREEZE;
    sendMessage(MSG_FREEZE);
}
