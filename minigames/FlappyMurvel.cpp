/*
 * Drives the flyer as a small state machine, where state_ decides what a tap or a finished clip
 * may do. The constructor leaves it hovering; start() moves it to glide, jump() to flap, and the
 * end of the flap clip back to glide. A static hit goes through die(), after which taps and clip
 * ends no longer change the state.
 */
#include "minigames/FlappyMurvel.h"

#include <vector>

#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/Clip.h"

namespace {

void playSound(const char* key) {
    if (MediaMap::getInstance()) MediaMap::getInstance()->playSound(key, 1, 0);
}

}  // namespace

FlappyMurvel::FlappyMurvel() {
    setRect(SIZE, SIZE);
    engine::Sprite* sheet = engine::Sprite::createWithSpriteFrameName("flap.png");
    if (sheet) {
        clip_ = Clip::create(sheet, CLIP_W, CLIP_H);
        clip_->setFPS(CLIP_FPS);
        clip_->setPosition(engine::Vec2(6, 11));
        // Without the state check, a clip end reported after death would put the flyer back into
        // glide.
        clip_->setListener([this](Clip::ClipStateType type, int) {
            if (type == Clip::CLIP_END && state_ == STATE_FLAP) animGlide();
        });
        addChild(clip_);
    }
    animGlide();
    setMaxFallSpeed(MAX_FALL);
    setVX(FORWARD_SPEED);
    firstFly();
}

void FlappyMurvel::firstFly() {
    state_ = STATE_HOVER;
    setGravityRatio(0);
    if (clip_) clip_->playFrames(std::vector<int>{0, 1, 2, 1}, true);
    setVX(0);
}

// animGlide() has to come before jump(), which ignores taps in STATE_HOVER; it also restores the
// gravity that firstFly() set to 0.
void FlappyMurvel::start() {
    setVX(FORWARD_SPEED);
    animGlide();
    jump();
}

void FlappyMurvel::jump() {
    if (state_ == STATE_HOVER || state_ == STATE_DEAD) return;
    setVY(FLAP_SPEED);
    animFlap();
    playSound("hero_whip");
}

void FlappyMurvel::die() {
    if (state_ == STATE_DEAD) return;
    // Set before the message goes out, so a further hit returns at once and the death is reported
    // once.
    state_ = STATE_DEAD;
    setCollision(false);
    setStaticCollision(false);
    setVY(0);
    sendMessage(MESSAGE_DIED);
    setMaxFallSpeed(0);
    animDie();
}

void FlappyMurvel::animGlide() {
    state_ = STATE_GLIDE;
    setGravityRatio(GLIDE_GRAVITY);
    if (clip_) clip_->singleFrame(0);
}

void FlappyMurvel::animFlap() {
    state_ = STATE_FLAP;
    if (clip_) clip_->playFrames(std::vector<int>{0, 1, 2, 1, 0}, false);
}

void FlappyMurvel::animDie() {
    if (clip_) clip_->singleFrame(FRAME_DEAD);
}

void FlappyMurvel::update(float dt) {
    Entity::update(dt);
    delayer_.update(dt);
}

void FlappyMurvel::onHitWall(Entity*) {
    setVX(-FORWARD_SPEED);
    setAngularSpeed(-400);
    sendMessage(MESSAGE_WALL);
}

void FlappyMurvel::onLanding(Entity*) {
    setV(300, 300);
    setAngularSpeed(400);
    sendMessage(MESSAGE_LANDED);
}

void FlappyMurvel::onHitCeilling(Entity*) {
    setV(300, -200);
    setAngularSpeed(400);
    sendMessage(MESSAGE_CEILING);
}

void FlappyMurvel::onHitStatic(Entity*) {
    playSound("hit");
    die();
}
