/*
 * Asks for bubbles by message at random intervals; its timer stands still while the spot is out of
 * view.
 */
#include "Classes/objects/Plupuk.h"

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

Plupuk::Plupuk() {
    setType(EntityType::PLUPUK);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
    inViewTolerance_ = VIEW_TOLERANCE;
    addChild(Picture::frame("plupuk.png", engine::Size(SIZE, SIZE), "plupuk"));
}

void Plupuk::update(float dt) {
    Entity::update(dt);
    if (!isInView()) return;
    bubbleTimer_ -= dt;
    // The timer starts at 0, so the first step in view already asks for a bubble.
    if (bubbleTimer_ >= 0) return;
    bubbleTimer_ = engine::random(BUBBLE_MIN, BUBBLE_MAX);
    sendMessage(MSG_BUBBLE);
}
