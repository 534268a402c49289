/*
 * Keeps a list of the entities in the water, and a second list of heroes who are told the zone
 * every step. Entities come in through addEntity; a timed check in update drops those that no
 * longer overlap, through the virtual removeEntity so that subclasses notice. The splash place and
 * direction are stored before the message goes out, so that a listener can read them.
 */
#include "Classes/objects/WaterEntity.h"

#include <algorithm>
#include <cmath>

#include "Classes/hero/GameChar.h"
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
    // At zero the next step with a positive dt runs the check at once.
    checkTimer_ = 0;
}

void WaterEntity::removeEntity(Entity* e) {
    auto hero = std::find(heroes_.begin(), heroes_.end(), e);
    if (hero != heroes_.end()) {
        if (auto* character = dynamic_cast<GameChar*>(e)) character->removeWater(this);
        heroes_.erase(hero);
    }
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
    if (e->getType() != EntityType::HERO) return;
    heroes_.push_back(e);
    if (auto* character = dynamic_cast<GameChar*>(e)) character->addWater(this);
}

bool WaterEntity::overlaps(const Entity* e) const {
    // Touching edges still count as overlap.
    return e->getRight() >= getLeft() && e->getLeft() <= getRight() && e->getBottom() <= getTop() &&
           e->getTop() >= getBottom();
}

void WaterEntity::update(float dt) {
    Entity::update(dt);
    checkTimer_ -= dt;
    if (checkTimer_ < 0) {
        checkTimer_ = CHECK_PERIOD;
        // A copy: a splash answer or a removal may change the list.
        const std::vector<Entity*> entities = inside_;
        for (Entity* e : entities) {
            // An earlier message in this loop may have removed the entity from the live list.
            if (!isInside(e)) continue;
            if (!overlaps(e)) {
                removeEntity(e);
                break;
            }
            const float vx = e->getV().x;
            if (std::fabs(vx) > SPLASH_SPEED && e->getTop() > getTop()) {
                splashLoc_ = engine::Vec2(e->getPositionX(), getTop());
                // The splash leans against the motion: vx 80 gives (-1, 1).
                splashDir_ = engine::Vec2(vx > 0 ? -1.0f : 1.0f, 1);
                sendMessage(MSG_SPLASH);
            }
        }
    }
    // Walks a copy, so that a hero removed during the call does not invalidate the loop.
    for (Entity* e : std::vector<Entity*>(heroes_))
        if (auto* character = dynamic_cast<GameChar*>(e)) character->setWater(this);
}
