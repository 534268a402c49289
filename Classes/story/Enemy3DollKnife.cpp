/*
 * Ends a knife's flight in one of two ways. A hit on a static freezes it and starts stuckTimer,
 * which update runs down before removing it; bounce turns it back under gravity and leaves the
 * timer alone.
 */
#include "Classes/story/Enemy3DollKnife.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

constexpr float kPictureWidth = 60;
constexpr float kPictureHeight = 16;

}  // namespace

Enemy3DollKnife::Enemy3DollKnife() {
    setType(EntityType::LEVEL_SPECIAL);
    setCircle(RADIUS);
    setGravityRatio(0);
    addChild(Picture::frame("knife2.png", engine::Size(kPictureWidth, kPictureHeight)));
}

void Enemy3DollKnife::bounce() {
    // Read before setV replaces the velocity: a knife flying right leaves at (-300, 400).
    const bool flyingRight = getV().x > 0;
    setCollision(false);
    setGravityRatio(1);
    setV(flyingRight ? -BOUNCE_SPEED_X : BOUNCE_SPEED_X, BOUNCE_SPEED_Y);
    setAngularSpeed(flyingRight ? -BOUNCE_SPIN : BOUNCE_SPIN);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("hit", 1, 0);
}

void Enemy3DollKnife::update(float dt) {
    Entity::update(dt);
    if (stuckTimer <= 0) return;
    stuckTimer -= dt;
    if (stuckTimer <= 0) remove(true);
}

void Enemy3DollKnife::onHitStatic(Entity* s) {
    Entity::onHitStatic(s);
    // A knife already stuck keeps its running timer instead of starting the second anew.
    if (stuckTimer > 0) return;
    setGravityRatio(0);
    setV(0, 0);
    setAngularSpeed(0);
    setCollision(false);
    stuckTimer = STUCK_SECONDS;
}
