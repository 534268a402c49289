/*
 * Sets up a weightless, collision-free bubble, redraws its scale and opacity at random on each
 * scene entry, and sends MSG_CHECK from a countdown in `update`.
 */
#include "Classes/objects/Bubble.h"

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"

BubblePool Bubble::pool;

Bubble* Bubble::create() { return pool.obtain(); }

void Bubble::free(Bubble* bubble) { pool.free(bubble); }

Bubble::Bubble() {
    setRect(SIZE, SIZE);
    setCollision(false);
    setStaticCollision(false);
    setGravityRatio(0);
    picture_ = Picture::frame("bubble.png", engine::Size(SIZE, SIZE));
    addChild(picture_);
}

void Bubble::onEnter() {
    Entity::onEnter();
    // A pooled bubble may carry the request from its last use; left set, it would still read as
    // wanting removal.
    removeRequested_ = false;
    picture_->setScale(engine::random(SCALE_MIN, SCALE_MAX));
    picture_->setOpacity(static_cast<uint8_t>(engine::random(OPACITY_MIN, OPACITY_MAX)));
}

void Bubble::update(float dt) {
    Entity::update(dt);
    timer_ -= dt;
    if (timer_ < 0) {
        // Restarts from the full 0.5 s, so any overshoot below zero is dropped.
        timer_ = CHECK_INTERVAL;
        sendMessage(MSG_CHECK);
    }
}
