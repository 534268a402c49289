/*
 * Turns touches on an otherwise empty node into numeric reports. setup registers a touch listener
 * whose handlers call onPressed and onReleased, and those change pressed_ and report through
 * listener_. pressed_ links the handlers: it decides whether a later move or end still belongs to
 * a press.
 */
#include "framework/ui/InvButton.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "framework/ui/TouchArea.h"

InvButton* InvButton::create(float w, float h, bool showArea) {
    auto* button = new InvButton();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->setup(w, h, showArea);
    button->autorelease();
    return button;
}

InvButton* InvButton::create(const engine::Size& size, bool showArea) {
    return create(size.width, size.height, showArea);
}

InvButton::~InvButton() {
    // The handlers capture this, so they must be unregistered before the button goes. The
    // dispatcher is only asked for while a Director exists.
    if (touchListener_) {
        if (engine::Director::peekInstance()) getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
    }
}

void InvButton::setup(float w, float h, bool showArea) {
    setContentSize(engine::Size(w, h));
    if (showArea) {
        area_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, AREA_ALPHA), w, h);
        if (area_) {
            // Shifted by half its size so the area is centred on the button's position.
            area_->setPosition(-w / 2, -h / 2);
            addChild(area_);
        }
    }
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->retain();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!isVisible() || !isPointInside(touch->getLocation())) return false;
        onPressed();
        // Claims the touch even when onPressed ignored it because the button is disabled.
        return true;
    };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        // Leaving clears pressed_, so the later end reports no click, and moving back in does not
        // press again.
        if (pressed_ && enabled_ && !isPointInside(touch->getLocation())) onReleased();
    };
    touchListener_->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        if (!pressed_) return;
        onReleased();
        report(CLICKED);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
}

bool InvButton::isPointInside(const engine::Vec2& point) const { return TouchArea::contains(this, point); }

void InvButton::onPressed() {
    if (!enabled_) return;
    pressed_ = true;
    report(PRESSED);
}

void InvButton::onReleased() {
    if (!enabled_) return;
    pressed_ = false;
    report(RELEASED);
}

void InvButton::report(int code) {
    if (listener_) listener_(code);
}
