/*
 * Launches a piece at a random speed, angle and spin, then counts its life down until it removes
 * itself.
 */
#include "Classes/enemies/Enemy5Debris.h"

#include <cmath>

#include "engine/base/Random.h"

namespace {
/// The game's own full turn in radians.
constexpr float FULL_TURN = 6.28f;
}  // namespace

Enemy5Debris::Enemy5Debris() {
    setCollision(false);
    restitution_ = 1.0f;
    const float speed = engine::random(SPEED_MIN, SPEED_MAX);
    const float angle = engine::random(0.0f, FULL_TURN);
    setV(speed * std::cos(angle), speed * std::sin(angle));
    setAngularSpeed(engine::random(-SPIN, SPIN));
    life = engine::random(LIFE_MIN, LIFE_MAX);
}

void Enemy5Debris::update(float dt) {
    Entity::update(dt);
    life -= dt;
    // gone limits remove to one call, even if update runs again afterwards.
    if (life <= 0 && !gone) {
        gone = true;
        remove(true);
    }
}
