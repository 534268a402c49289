/*
 * Carries a thrown icicle, free of gravity, until it touches something or leaves the view. All the
 * contact handlers and the view check in update end in report.
 */
#include "Classes/objects/IceKnife.h"

#include <cmath>

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

namespace {
constexpr float PI = 3.14f;
}  // namespace

IceKnife::IceKnife() {
    setType(EntityType::ICE_KNIFE);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    sprite_ = Picture::frame("knife_ice.png", engine::Size(PICTURE_WIDTH, PICTURE_HEIGHT));
    sprite_->setPositionX(PICTURE_X);
    addChild(sprite_);
}

void IceKnife::throwV(const engine::Vec2& velocity) {
    if (velocity.x < 0) {
        sprite_->setScaleX(-1);
        sprite_->setPositionX(-PICTURE_X);
    } else {
        sprite_->setRotation(std::atan2(velocity.y, velocity.x) * 180 / PI);
    }
    setV(velocity);
}

void IceKnife::update(float dt) {
    Entity::update(dt);
    if (!isInView()) report(MSG_WALL);
}

void IceKnife::report(int code) {
    // The first cause wins: an icicle that hits the floor and then leaves the view sends only 2,
    // since later calls return here.
    if (reported_) return;
    reported_ = true;
    setV(0, 0);
    sendMessage(code);
}

void IceKnife::onHitWall(Entity*) { report(MSG_WALL); }
void IceKnife::onLanding(Entity*) { report(MSG_FLOOR); }
void IceKnife::onHitCeilling(Entity*) { report(MSG_CEILING); }
