/*
 * Drives the platform by vertical speed alone: each update sets the speed for the current
 * direction, then flips the direction once a turning point is passed, so the turn takes effect in
 * the following update.
 */
#include "Classes/boss/LevelBossStage1Ele.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr float PICTURE_WIDTH = 192;
constexpr float PICTURE_HEIGHT = 32;
}  // namespace

LevelBossStage1Ele::LevelBossStage1Ele() {
    addChild(Picture::file("images/b_ele.png", engine::Size(PICTURE_WIDTH, PICTURE_HEIGHT)));
}

void LevelBossStage1Ele::initE() {
    // Needs the platform in place first: at y 500 the turning points become 500 and 244.
    topY_ = getPositionY();
    bottomY_ = topY_ - TRAVEL;
}

void LevelBossStage1Ele::trigger() {
    if (triggered_) return;
    triggered_ = true;
    countdown_ = COLLAPSE_AFTER;
}

void LevelBossStage1Ele::update(float dt) {
    Entity::update(dt);
    setVY(movingUp_ ? SPEED : -SPEED);
    if (movingUp_ && getPositionY() > topY_)
        movingUp_ = false;
    else if (!movingUp_ && getPositionY() < bottomY_)
        movingUp_ = true;
    if (!triggered_ || countdown_ <= 0) return;
    countdown_ -= dt;
    if (countdown_ < 0) sendMessage(MSG_COLLAPSE);
}
