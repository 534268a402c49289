/*
 * Reuses the base icicle's sprite and contact reports with a larger box, and skips the base update
 * to drop its view check.
 */
#include "Classes/objects/IceKnife2.h"

#include <cmath>

#include "engine/sprite/Sprite.h"

namespace {
constexpr float PI = 3.14f;
}  // namespace

IceKnife2::IceKnife2() {
    setRect(SIZE, SIZE);
    sprite_->setPositionX(0);
}

void IceKnife2::throwV(const engine::Vec2& velocity) {
    sprite_->setRotation(-std::atan2(velocity.y, velocity.x) * 180 / PI);
    setV(velocity);
}

void IceKnife2::update(float dt) { Entity::update(dt); }
