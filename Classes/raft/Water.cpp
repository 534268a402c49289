/*
 * Spaces out bursts of SPRAY messages at random, one message per drop wanted.
 */
#include "Classes/raft/Water.h"

#include "Classes/raft/HeroRaft.h"
#include "engine/base/Random.h"

LevelRaft::Water::Water() {
    setGravityRatio(0);
    setStaticCollision(false);
}

void LevelRaft::Water::update(float dt) {
    Entity::update(dt);
    if (!hero_ || hero_->getBottom() > getTop()) return;
    countdown_ -= dt;
    // The overshoot below zero is dropped, so a long frame still sends one burst at most.
    if (countdown_ >= 0) return;
    countdown_ = engine::random(INTERVAL_MIN, INTERVAL_MAX);
    const int drops = engine::random(DROPS_MIN, DROPS_MAX);
    for (int i = 0; i < drops; ++i) sendMessage(SPRAY);
}
