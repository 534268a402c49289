/*
 * Counts down a random interval while the spot is in view and sends a message at its end; out of
 * view the countdown stands still.
 */
#include "Classes/objects/WaterDrop.h"

#include "engine/base/Random.h"

WaterDrop::WaterDrop() : timer_(engine::random(INTERVAL_MIN, INTERVAL_MAX)) {
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
}

void WaterDrop::update(float dt) {
    Entity::update(dt);
    // Drops nobody sees would only load the world.
    if (!isInView()) return;
    timer_ -= dt;
    if (timer_ >= 0) return;
    timer_ = engine::random(INTERVAL_MIN, INTERVAL_MAX);
    sendMessage(MSG_DRIP);
}
