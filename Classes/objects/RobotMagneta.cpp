/*
 * Adds a skeleton look, coin pulling, ducking near the ground and a death state to the base robot,
 * plus a small gauge node. `play` starts an animation; its end and events come back through
 * `onAnimationComplete` and `onAnimationEvent`, called by the skeleton's listeners or, without a
 * skeleton, by `update`. A pull moves `state_` from ready to pulling, and a completed animation
 * moves it back; a `deactivate` asked for in between waits for that. The dead state is final.
 */
#include "Classes/objects/RobotMagneta.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "engine/base/Clock.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/PlatformerWorld.h"

namespace {
/// The battery gauge's parts (px): the robot icon, and the battery beside it.
constexpr float INDICATOR_ICON = 40;
constexpr float INDICATOR_BATTERY_W = 16;
constexpr float INDICATOR_BATTERY_H = 40;
constexpr float INDICATOR_BATTERY_X = 30;
constexpr float INDICATOR_BATTERY_Y = -7;
constexpr float GROUND_PRECISION = 0.04f;
constexpr float FALLING = 1;
}  // namespace

bool RobotMagneta::Indicator::init() {
    if (!engine::Node::init()) return false;
    addChild(Picture::frame("mag_battery_ind.png", engine::Size(INDICATOR_ICON, INDICATOR_ICON)));
    engine::Sprite* battery = Picture::frame("mag_battery.png", engine::Size(INDICATOR_BATTERY_W, INDICATOR_BATTERY_H));
    battery->setPosition(INDICATOR_BATTERY_X, INDICATOR_BATTERY_Y);
    addChild(battery);
    engine::Sprite* fill =
        Picture::frame("mag_battery_fill.png", engine::Size(INDICATOR_BATTERY_W - 4, INDICATOR_BATTERY_H - 4));
    // Anchored at its bottom edge, so scaling in y lowers the top of the fill and leaves its base
    // in place.
    fill->setAnchorPoint(engine::Vec2(0.5f, 0));
    fill->setPosition(INDICATOR_BATTERY_X, INDICATOR_BATTERY_Y - battery->getContentSize().height / 2 + 2);
    addChild(fill);
    fill_ = fill;
    // `setValue` only stores the number while `fill_` is null, so the stored value is applied once
    // the sprite exists.
    setValue(value_);
    return true;
}

void RobotMagneta::Indicator::setValue(float fraction) {
    value_ = fraction;
    if (fill_) fill_->setScaleY(fraction < 0 ? 0 : fraction);
}

RobotMagneta::Indicator* RobotMagneta::Indicator::create() {
    auto* node = new Indicator();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

RobotMagneta::RobotMagneta(PlatformerWorld* world, float battery) : Robot(0, battery), world_(world) {
    setContentSize(engine::Size(WIDTH, HEIGHT));
    inViewTolerance_ = IN_VIEW_TOLERANCE;
    // At least 1 s, which keeps the division below from being by zero. A life of 200 s gives a
    // drain of 0.5 percent per second.
    const int lifeTime = Settings::magnetaLifeTime > 0 ? Settings::magnetaLifeTime : 1;
    drain_ = BATTERY_FULL / static_cast<float>(lifeTime);
    engine::Node* look = Picture::skeleton("magneta", engine::Size(WIDTH, HEIGHT));
    // Null when `look` is another kind of node; animation ends then go through `pendingEnd_`.
    skeleton_ = dynamic_cast<spine::SkeletonAnimation*>(look);
    if (skeleton_) {
        skeleton_->setCompleteListener([this](spine::TrackEntry* entry) {
            if (entry && entry->getAnimation()) onAnimationComplete(entry->getAnimation()->getName());
        });
        skeleton_->setEventListener([this](spine::TrackEntry*, spine::Event* event) {
            if (event) onAnimationEvent(event->getName());
        });
    }
    addChild(look);
    play("idle", true);
}

void RobotMagneta::play(const std::string& name, bool loop) {
    animation_ = name;
    pendingEnd_ = loop ? std::string() : name;
    if (skeleton_) {
        // With a skeleton the listener reports the end, and a pending name would report it a
        // second time.
        pendingEnd_.clear();
        skeleton_->setAnimation(0, name, loop);
    }
}

void RobotMagneta::pullCoins() {
    if (state_ == STATE_DEAD) return;
    state_ = STATE_PULLING;
    play(low_ ? "pull_duck" : "pull", false);
}

void RobotMagneta::deactivate() {
    if (state_ == STATE_DEAD) return;
    if (state_ == STATE_PULLING) {
        // Remembered until the pull ends, when `onAnimationComplete` carries it out.
        deferredDeactivate_ = true;
        return;
    }
    Robot::deactivate();
}

void RobotMagneta::outOfBattery() {
    Robot::outOfBattery();
    GData::getInstance()->setMagnetaSleepDate(engine::Clock::localDate().day);
}

void RobotMagneta::died() {
    if (state_ == STATE_DEAD || stopped_) return;
    state_ = STATE_DEAD;
    // Makes the base update return before steering and battery drain, so the battery zeroed below
    // does not lead to `outOfBattery`.
    stopped_ = true;
    play("die", false);
    setGravityRatio(FALLING);
    setVX(0);
    setCollision(false);
    battery_ = 0;
    GData::getInstance()->setMagnetaDied(true);
}

void RobotMagneta::onAnimationComplete(const std::string& name) {
    // Only these ends lead on to another pose; the ends of "duck", "duck2" and "die" are ignored.
    if (name != "pull" && name != "pull_duck" && name != "unduck") return;
    if (low_) {
        play("duck2", false);
    } else {
        play("idle", true);
    }
    if (state_ == STATE_DEAD) return;
    state_ = STATE_READY;
    if (deferredDeactivate_) {
        deferredDeactivate_ = false;
        Robot::deactivate();
    }
}

void RobotMagneta::onAnimationEvent(const std::string& name) {
    // The state check drops an event that arrives after the robot died.
    if (name == "pull_coins" && state_ == STATE_PULLING) sendMessage(MSG_PULL);
}

void RobotMagneta::update(float dt) {
    Robot::update(dt);
    // Without a skeleton a one-shot animation ends one step after it began.
    if (!pendingEnd_.empty()) {
        // Copied and cleared first, because the calls below can reach `play`, which may set a new
        // pending name that a later clear would lose.
        const std::string ended = pendingEnd_;
        pendingEnd_.clear();
        // The event must come before the completion, which sets the state to ready and would make
        // the event be ignored.
        if (ended == "pull" || ended == "pull_duck") onAnimationEvent("pull_coins");
        onAnimationComplete(ended);
    }
    if (stopped_) return;
    if (state_ == STATE_READY) {
        lookTimer_ -= dt;
        if (lookTimer_ <= 0) {
            lookTimer_ = LOOK_PERIOD;
            sendMessage(MSG_LOOK);
        }
    }
    stepGround(dt);
}

void RobotMagneta::stepGround(float dt) {
    groundTimer_ -= dt;
    if (groundTimer_ >= 0 || !world_) return;
    groundTimer_ = GROUND_PERIOD;
    const float d = world_->calculateDistanceToGround(engine::Vec2(getPositionX(), getBottom()), GROUND_STEP,
                                                      GROUND_RANGE, GROUND_PRECISION, false);
    // With `low_` each pose change starts once: 25 px ducks, 30 px rises again. A distance of 0 or
    // less counts as not low.
    if (d > 0 && d < LOW_HEIGHT && !low_) {
        low_ = true;
        play("duck", false);
    } else if ((d <= 0 || d >= LOW_HEIGHT) && low_) {
        low_ = false;
        play("unduck", false);
    }
}
