/*
 * Turns touches into a knob position and a value per axis. The constructor measures the knob to
 * get the radius and then registers a touch listener; its callbacks go through the virtual
 * updatePosition, as setValue and clear do, so a subclass sees each change by overriding that one
 * method. A press inside the box starts tracking, and release or cancel recentres the stick.
 */
#include "Classes/hero/JoyStick.h"

#include <algorithm>
#include <cmath>

#include "engine/input/EventDispatcher.h"
#include "engine/input/Events.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "framework/ui/TouchArea.h"

namespace {

constexpr const char* KNOB_FRAME = "dir_btn.png";
constexpr const char* LEFT_FRAME = "dir_btn_left.png";
constexpr const char* RIGHT_FRAME = "dir_btn_right.png";

}  // namespace

engine::Sprite* JoyStick::makePicture(const std::string& frame, float box) {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr)
        return engine::Sprite::createWithSpriteFrameName(frame);
    // A picture file that does not exist is drawn as an outlined box named
    // after it; the box gets the size the control needs to be usable.
    engine::Sprite* picture = engine::Sprite::create(frame);
    picture->setContentSize(engine::Size(box, box));
    return picture;
}

JoyStick::JoyStick(bool horizontalOnly) : horizontalOnly_(horizontalOnly) {
    knob_ = makePicture(KNOB_FRAME, KNOB_BOX);
    addChild(knob_);
    const engine::Size knobSize = knob_->getContentSize();
    setContentSize(engine::Size(WIDTH, knobSize.height));
    // With the 70 px box as knob this is 290 / 2 - 70 / 2 - 55 = 55 px. updatePosition divides by
    // it, so the lower bound also guards against zero.
    radius_ = std::max(WIDTH / 2 - knobSize.width / 2 - RIM_INSET, MIN_RADIUS);

    engine::Sprite* left = makePicture(LEFT_FRAME, ARROW_BOX);
    left->setPosition(left->getContentSize().width / 2 - WIDTH / 2 + ARROW_INSET, 0);
    addChild(left);
    engine::Sprite* right = makePicture(RIGHT_FRAME, ARROW_BOX);
    right->setPosition(WIDTH / 2 - right->getContentSize().width / 2 - ARROW_INSET, 0);
    addChild(right);
    if (!horizontalOnly_) {
        engine::Sprite* up = makePicture(LEFT_FRAME, ARROW_BOX);
        up->setRotation(90);
        up->setPosition(0, WIDTH / 2 - up->getContentSize().height / 2);
        addChild(up);
        engine::Sprite* down = makePicture(LEFT_FRAME, ARROW_BOX);
        down->setRotation(-90);
        down->setPosition(0, down->getContentSize().height / 2 - WIDTH / 2);
        addChild(down);
    }
    listenToTouches();
}

// The dispatcher is asked for only while a director exists, but the reference taken in
// listenToTouches is given back either way.
JoyStick::~JoyStick() {
    if (touchListener_) {
        if (engine::Director::peekInstance()) getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
    }
}

void JoyStick::listenToTouches() {
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->retain();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // Returning false leaves the touch unclaimed, so a hidden stick does not react.
        if (!isVisible() || !isPointInside(touch->getLocation())) return false;
        tracking_ = true;
        const engine::Vec2 offset = touch->getLocation() - getPosition();
        updatePosition(offset.x, offset.y);
        return true;
    };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        // clear() can end tracking while the finger is still down; later moves of that finger must
        // not push the knob out again.
        if (!tracking_) return;
        const engine::Vec2 offset = touch->getLocation() - getPosition();
        updatePosition(offset.x, offset.y);
    };
    auto release = [this](engine::Touch*, engine::Event*) {
        updatePosition(0, 0);
        tracking_ = false;
    };
    touchListener_->onTouchEnded = release;
    touchListener_->onTouchCancelled = release;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
}

void JoyStick::updatePosition(float dx, float dy) {
    if (horizontalOnly_) dy = 0;
    engine::Vec2 knobAt(dx, dy);
    const float lengthSq = dx * dx + dy * dy;
    // Squared lengths avoid a root for offsets within the rim. With radius 55, an offset of (110,
    // 0) scales by 0.5 and puts the knob at (55, 0).
    if (lengthSq > radius_ * radius_) {
        const float scale = radius_ / std::sqrt(lengthSq);
        knobAt = engine::Vec2(dx * scale, dy * scale);
    }
    knob_->setPosition(knobAt);
    // Uses the raw offset, not the knob's place: the same (110, 0) gives the value (2, 0).
    value_ = engine::Vec2(dx / radius_, dy / radius_);
}

void JoyStick::setValue(const engine::Vec2& offset) {
    value_ = offset;
    updatePosition(offset.x, offset.y);
}

void JoyStick::clear() {
    updatePosition(0, 0);
    tracking_ = false;
}

bool JoyStick::isPointInside(const engine::Vec2& point) const { return TouchArea::contains(this, point); }
