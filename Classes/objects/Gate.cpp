/*
 * Slides a gate by changing its height while its bottom stays put. open and close only set flags
 * and play a sound; update moves the height step by step, and setHeight turns each height into
 * box, position and pictures. The bottom is read once and kept, because the position changes with
 * every height.
 */
#include "Classes/objects/Gate.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {
/// The plain gate's foot stands this far (px) from the gate's bottom.
constexpr float FOOT_OFFSET = -4;
/// The bar's bottom stands this far (px) above the gate's bottom.
constexpr float BAR_LIFT = 2;
/// Sizes (px) of the foot and the bar when the sheet lacks their frames.
constexpr float FOOT_HEIGHT = 32;
constexpr float BAR_WIDTH = 16;
constexpr const char* MOVE_SOUND = "abs-gate.ogg";

void playMoveSound(const Entity& gate) {
    if (!gate.isInView()) return;
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(MOVE_SOUND, 1, 0);
}
}  // namespace

Gate::Gate(float height, int id) : Gate(height, id, "gate_bot.png", false, FOOT_OFFSET, false) {}

Gate::Gate(float height, int id, const std::string& foot, bool footIsFile, float footOffset, bool barAbove)
    : height_(height), id_(id), currentHeight_(height), footOffset_(footOffset) {
    setType(EntityType::GATE);
    setRect(WIDTH, height);
    setGravityRatio(0);
    bar_ = Picture::frame("gate_bar.png", engine::Size(BAR_WIDTH, height > 0 ? height : 1));
    bar_->setAnchorPoint(engine::Vec2(0.5f, 0));
    barPictureHeight_ = bar_->getContentSize().height > 0 ? bar_->getContentSize().height : 1;
    foot_ = footIsFile ? Picture::file(foot, engine::Size(WIDTH, FOOT_HEIGHT))
                       : Picture::frame(foot, engine::Size(WIDTH, FOOT_HEIGHT));
    foot_->setAnchorPoint(engine::Vec2(0.5f, 0));
    addChild(bar_, barAbove ? 1 : 0);
    addChild(foot_, barAbove ? 0 : 1);
    // Runs before the bottom is fixed, so the gate can still be placed after it is built.
    setHeight(height);
}

// Fixes the bottom where the gate now stands. Later height changes return it to this y, while x is
// read afresh.
void Gate::onEnter() {
    Entity::onEnter();
    baseY();
}

float Gate::baseY() {
    if (!baseRead_) {
        baseRead_ = true;
        baseY_ = getBottom();
    }
    return baseY_;
}

void Gate::setHeight(float height) {
    // Does not call baseY, which would fix the bottom during construction.
    const float bottom = baseRead_ ? baseY_ : getBottom();
    currentHeight_ = height;
    setRect(WIDTH, height);
    // The position is the centre: with the bottom at 100, height 192 puts it at 196 and height 92
    // at 146.
    setPosition(getPositionX(), bottom + height / 2);
    foot_->setPositionY(footOffset_ - height / 2);
    bar_->setPositionY(BAR_LIFT - height / 2);
    // The bar is stretched, not cut: a 64 px picture on a 192 px gate gets scale 3.
    bar_->setScaleY(height / barPictureHeight_);
}

void Gate::open(bool immediately) {
    baseY();
    // The gate counts as opened from here on, even while it still sinks.
    closed_ = false;
    if (immediately) {
        // Both motions are dropped, so the next update cannot move the gate away from height 0.
        // This way makes no sound.
        sinking_ = false;
        rising_ = false;
        setHeight(0);
        sendMessage(MSG_CHANGED);
        return;
    }
    if (sinking_) return;
    sinking_ = true;
    playMoveSound(*this);
}

void Gate::close() {
    if (rising_) return;
    baseY();
    rising_ = true;
    closed_ = true;
    playMoveSound(*this);
}

void Gate::update(float dt) {
    Entity::update(dt);
    if (!sinking_ && !rising_) return;
    baseY();
    float height = currentHeight_;
    bool done = false;
    if (sinking_) {
        // A 192 px gate needs 0.96 s at 200 px/s; the height is then clamped to exactly 0.
        height -= SPEED * dt;
        if (height <= 0) {
            height = 0;
            sinking_ = false;
            done = true;
        }
    } else {
        height += SPEED * dt;
        if (height >= height_) {
            height = height_;
            rising_ = false;
            done = true;
        }
    }
    setHeight(height);
    // Sent after setHeight, so a receiver finds the final box and the finished motion's flag
    // cleared.
    if (done) sendMessage(MSG_CHANGED);
}
