#include "Classes/objects/WaterEntity.h"

#include <algorithm>

#include "framework/physics/EntityType.h"

WaterEntity::WaterEntity(float width, float height) {
    setType(EntityType::WATER);
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
}

void WaterEntity::addEntity(Entity* e) {
    if (!e || isInside(e)) return;
    inside_.push_back(e);
    onEntityEnter(e);
}

void WaterEntity::removeEntity(Entity* e) {
    heroes_.erase(std::remove(heroes_.begin(), heroes_.end(), e), heroes_.end());
    inside_.erase(std::remove(inside_.begin(), inside_.end(), e), inside_.end());
}

bool WaterEntity::isInside(const Entity* e) const {
    return std::find(inside_.begin(), inside_.end(), e) != inside_.end();
}

void WaterEntity::onEntityEnter(Entity* e) {
    if (e->getTop() > getTop()) {
        splashLoc_ = engine::Vec2(e->getPositionX(), getTop());
        splashDir_ = engine::Vec2(0, 1);
        sendMessage(MSG_SPLASH);
    }
    if (e->getType() == EntityType::HERO) heroes_.push_back(e);
}
