/*
 * Drives the snake's head as a small state machine on a step countdown. `update` runs the
 * countdown only while moving; when it expires, the head turns its clip, messages its owner and
 * then calls `move`, which checks the state again because the owner may have changed it.
 * `lastDir_` holds the direction of the last `move`, for refusing reversals and noticing turns.
 */
#include "minigames/SnakeHead.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/Clip.h"

namespace {

// The order matters: `eat` and FRAME_DEAD pick frames by index.
constexpr const char* HEAD_FRAMES[] = {"h1.png", "h2.png", "h3.png", "h4.png"};
constexpr int HEAD_FRAME_COUNT = 4;

}  // namespace

SnakeHead::SnakeHead(int cellSize) : SnakePart(cellSize, false) {
    setRect(HEAD_SIZE, HEAD_SIZE);
    if (picture_) {
        picture_->removeFromParent();
        picture_ = nullptr;
    }
    engine::Sprite* sprites[HEAD_FRAME_COUNT];
    for (int i = 0; i < HEAD_FRAME_COUNT; ++i) sprites[i] = engine::Sprite::createWithSpriteFrameName(HEAD_FRAMES[i]);
    clip_ = Clip::create(sprites, HEAD_FRAME_COUNT);
    clip_->setFPS(CLIP_FPS);
    clip_->singleFrame(0);
    addChild(clip_);
    setHeadRot();
    // Takes the new head from STATE_NONE to STATE_MOVING.
    setSpeed(1);
}

SnakeHead::~SnakeHead() {
    // Balances the retain made for each entry in `addBody`.
    for (Entity* body : bodies_) body->release();
}

void SnakeHead::addBody(Entity* body) {
    if (!body) return;
    body->retain();
    bodies_.push_back(body);
}

// Compares with the last step made, not the last request: moving right, a quick up then left is
// refused at left, which would reverse the head within one step.
void SnakeHead::setDir(int x, int y) {
    if ((x > 0 && lastDir_.x < 0) || (x < 0 && lastDir_.x > 0) || (y < 0 && lastDir_.y > 0) ||
        (y > 0 && lastDir_.y < 0))
        return;
    SnakePart::setDir(x, y);
}

void SnakeHead::setSpeed(float speed) {
    SnakePart::setSpeed(speed);
    // Speed 4 gives a step every 0.25 s.
    stepInterval_ = 1 / speed;
    stepCountdown_ = stepInterval_;
    // A level-up never wakes a dead head nor ends a pause.
    if (state_ == STATE_NONE || state_ == STATE_MOVING) state_ = STATE_MOVING;
}

void SnakeHead::move() {
    if (state_ != STATE_MOVING) return;
    SnakePart::move();
    // A zero `lastDir_` means no step was made yet, so the first one is silent.
    bool turned = (lastDir_.x != 0 || lastDir_.y != 0) && (lastDir_.x != dir_.x || lastDir_.y != dir_.y);
    if (turned && MediaMap::getInstance()) MediaMap::getInstance()->playSound(TURN_SOUND, 1, 0);
    lastDir_ = dir_;
}

void SnakeHead::setHeadRot() {
    if (!clip_) return;
    const float ox = CLIP_OFFSET_X;
    const float oy = CLIP_OFFSET_Y;
    // Children sit relative to the entity's centre.
    const engine::Vec2 centre(0, 0);
    if (dir_.x > 0) {
        setRotation(0);
        setScaleX(1);
        clip_->setPosition(centre + engine::Vec2(ox, oy));
    } else if (dir_.x < 0) {
        setRotation(0);
        // Mirrored rather than rotated by 180 degrees, which would turn the picture upside down.
        // The vertical branches set the scale back to 1.
        setScaleX(-1);
        clip_->setPosition(centre + engine::Vec2(-ox, oy));
    } else if (dir_.y > 0) {
        setScaleX(1);
        setRotation(-90);
        clip_->setPosition(centre + engine::Vec2(-oy, ox));
    } else if (dir_.y < 0) {
        setScaleX(1);
        setRotation(90);
        clip_->setPosition(centre + engine::Vec2(oy, -ox));
    } else {
        clip_->setPosition(centre + engine::Vec2(ox, oy));
    }
}

void SnakeHead::eat() {
    runMove(dir_);
    eatingCountdown_ = 0;
    // Leaving STATE_MOVING makes the `move` that follows the owner's message return at once.
    state_ = STATE_EATING;
    stepCountdown_ = stepInterval_;
    setHeadRot();
    if (clip_) clip_->playFrames(std::vector<int>{1, 2, 1, 2, 0}, false);
}

void SnakeHead::die() {
    if (state_ == STATE_DEAD) return;
    state_ = STATE_DEAD;
    setCollision(false);
    if (clip_) clip_->singleFrame(FRAME_DEAD);
}

void SnakeHead::stop() {
    // Overwriting STATE_DEAD here would let `continues` revive the head.
    if (state_ != STATE_DEAD) state_ = STATE_STOPPED;
}

void SnakeHead::continues() {
    if (state_ == STATE_STOPPED) state_ = STATE_MOVING;
}

void SnakeHead::update(float dt) {
    SnakePart::update(dt);
    if (state_ == STATE_EATING) {
        eatingCountdown_ -= dt;
        if (eatingCountdown_ < 0) state_ = STATE_MOVING;
    } else if (state_ == STATE_MOVING) {
        stepMoving(dt);
    }
}

void SnakeHead::stepMoving(float dt) {
    stepCountdown_ -= dt;
    if (stepCountdown_ >= 0) return;
    // Restarts from a full interval, so a long frame makes one step at most.
    stepCountdown_ = stepInterval_;
    setHeadRot();
    sendMessage(MESSAGE_LOOK_AHEAD);
    move();
}
