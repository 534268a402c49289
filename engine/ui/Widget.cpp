/*
 * Turns the dispatcher's touch events into a widget's pressed look and calls to its listeners.
 * While touches are enabled, a retained dispatcher listener forwards each phase to the virtual
 * onTouch hooks, so a subclass override runs first and reaches this code by calling the base.
 * onTouchBegan decides whether the touch is claimed and sets touching_; the later hooks do nothing
 * without that flag, and the end and cancel hooks clear it before they report.
 */
#include "engine/ui/Widget.h"

#include "engine/input/EventDispatcher.h"

namespace engine::ui {

Widget::Widget() = default;

// The listener's lambdas hold a raw this, so it has to leave the dispatcher before the widget is
// gone.
Widget::~Widget() {
    if (touchListener_) {
        getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
    }
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    // Without this return, a second enable would overwrite touchListener_ and lose the first
    // listener while it is still registered.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        touchListener_ = EventListenerTouchOneByOne::create();
        touchListener_->retain();
        // Applies a swallow choice made while no listener existed.
        touchListener_->setSwallowTouches(swallowTouches_);
        touchListener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
        touchListener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
        touchListener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
        touchListener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
    } else {
        getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
        touchListener_ = nullptr;
        // Disabling in mid-touch drops the touch silently: the listeners get no CANCELED.
        touching_ = false;
        setHighlighted(false);
    }
}

void Widget::setEnabled(bool enabled) {
    // touching_ is left alone, so a touch already claimed still reports MOVED.
    enabled_ = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    if (bright_ == bright) return;
    bright_ = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Testing in local space makes the rectangle follow the node's own transform. With a content
    // size of 100 x 40, the local point (100, 40) hits and (101, 40) misses.
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2(), contentSize_).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // The walk starts at the parent, so the widget's own clipping plays no part; plain nodes in
    // between are passed over.
    for (Node* node = getParent(); node; node = node->getParent()) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget && widget->isClippingEnabled() && !widget->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::canBeTouched() const {
    if (!enabled_ || !isVisibleInTree()) return false;
    for (Node* node = getParent(); node; node = node->getParent()) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget && !widget->isEnabled()) return false;
    }
    return true;
}

void Widget::report(TouchEventType type) {
    if (touchCallback_) {
        // A copy: the listener may replace itself.
        ccWidgetTouchCallback callback = touchCallback_;
        callback(this, type);
    }
    // Read after the touch callback has run, so a click listener set there already gets this
    // click.
    if (type == TouchEventType::ENDED && clickCallback_) {
        ccWidgetClickCallback callback = clickCallback_;
        callback(this);
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    Vec2 location = touch->getLocation();
    if (!canBeTouched() || !hitTest(location) || !isClippingParentContainsPoint(location)) return false;
    // A listener may remove this widget from its parent while it is told.
    retain();
    touching_ = true;
    touchBeganPosition_ = touchMovePosition_ = location;
    setHighlighted(true);
    report(TouchEventType::BEGAN);
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!touching_) return;
    retain();
    touchMovePosition_ = touch->getLocation();
    setHighlighted(hitTest(touchMovePosition_) && isClippingParentContainsPoint(touchMovePosition_));
    report(TouchEventType::MOVED);
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!touching_) return;
    retain();
    touching_ = false;
    touchEndPosition_ = touch->getLocation();
    bool inside = enabled_ && hitTest(touchEndPosition_) && isClippingParentContainsPoint(touchEndPosition_);
    // The pressed look goes before the report, so listeners find the widget unhighlighted.
    setHighlighted(false);
    report(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!touching_) return;
    retain();
    touching_ = false;
    touchEndPosition_ = touch->getLocation();
    setHighlighted(false);
    report(TouchEventType::CANCELED);
    release();
}

}  // namespace engine::ui
