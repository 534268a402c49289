/*
 * Builds a weightless zone with a spotlight child, and flickers that light with a countdown that
 * runs only in view.
 */
#include "Classes/objects/Finish.h"

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"

Finish::Finish(float width, float height) {
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
    engine::Sprite* spot = Picture::frame("finish_spotlight.png", engine::Size(SPOT_WIDTH, SPOT_HEIGHT));
    spot->setAnchorPoint(engine::Vec2(1, 0));
    spot->setPosition(width / 2 + SPOT_X, -height / 2 + SPOT_Y);
    addChild(spot);
    spotlight_ = spot;
    inViewTolerance_ = VIEW_TOLERANCE;
}

void Finish::update(float dt) {
    Entity::update(dt);
    if (!isInView()) return;
    flickerTimer_ -= dt;
    // Set before a new time is drawn, so the step that takes the timer below 0 still shows the dim
    // light, however long that step is.
    spotlight_->setOpacity(flickerTimer_ < DIM_TIME ? DIM_OPACITY : 255);
    if (flickerTimer_ < 0) flickerTimer_ = engine::random(FLICKER_MIN, FLICKER_MAX);
}
