/*
 * Scrolls an inner container vertically inside the view. Its y runs from `minY()`, where the top
 * of the content shows (0 %), up to 0, where the bottom shows (100 %). Dragging, inertia and timed
 * scrolling all move it through `moveInnerTo`, which keeps the scroll bar in step. Releasing a
 * drag leads to `startInertia`, then `bounceBack`, which either ends the scroll or starts a timed
 * return to the bound.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// Separate keys let each motion be scheduled and cancelled without touching the others.
const char* const AUTO_SCROLL_KEY = "ScrollView.autoScroll";
const char* const DRAG_KEY = "ScrollView.drag";
const char* const INERTIA_KEY = "ScrollView.inertia";
}

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2());
    inner_ = Node::create();
    // The base `addChild` is named because this class's own forwards to `inner_`, which would add
    // the container to itself.
    Node::addChild(inner_, 0, std::string());
    bar_ = Node::create();
    // Anchored at its bottom right corner, so placing it at the view's width keeps it inside the
    // right edge.
    bar_->setAnchorPoint(Vec2(1, 0));
    Node::addChild(bar_, 1, std::string());
    setTouchEnabled(true);
    updateScrollBar();
    return true;
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) { inner_->addChild(child, localZOrder, tag); }

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
}

void ScrollView::setContentSize(const Size& size) {
    // Distance from the view's top down to the container's top, negative once scrolled. It is
    // taken before the sizes change so that the same content stays at the top edge: view 200,
    // container 500 and y -100 give -200, and growing the view to 300 moves y to 300 - 500 + 200 =
    // 0.
    float fromTop = contentSize_.height - (inner_->getPositionY() + inner_->getContentSize().height);
    Widget::setContentSize(size);
    Size innerSize = inner_->getContentSize();
    inner_->setContentSize(Size(std::max(innerSize.width, size.width), std::max(innerSize.height, size.height)));
    moveInnerTo(clampY(size.height - inner_->getContentSize().height - fromTop));
}

void ScrollView::setInnerContainerSize(const Size& size) {
    float fromTop = contentSize_.height - (inner_->getPositionY() + inner_->getContentSize().height);
    inner_->setContentSize(Size(std::max(size.width, contentSize_.width), std::max(size.height, contentSize_.height)));
    moveInnerTo(clampY(contentSize_.height - inner_->getContentSize().height - fromTop));
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

// Just the y is used; the container's x stays 0.
void ScrollView::setInnerContainerPosition(const Vec2& position) { moveInnerTo(clampY(position.y)); }

const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

// A view of 200 over a container of 500 gives -300. The cap at 0 also keeps the lower limit in
// `clampY` from exceeding the upper one, which `std::clamp` requires.
float ScrollView::minY() const { return std::min(0.0f, contentSize_.height - inner_->getContentSize().height); }

float ScrollView::clampY(float y) const { return std::clamp(y, minY(), 0.0f); }

void ScrollView::moveInnerTo(float y) {
    inner_->setPosition(0, y);
    updateScrollBar();
}

void ScrollView::report(EventType type) {
    if (eventListener_) eventListener_(this, type);
}

// Reports a bound when it is reached or crossed, not while the container stays at or beyond it.
// Content that fits the view reports neither.
void ScrollView::reportBounds(float previousY) {
    const float y = inner_->getPositionY();
    if (y == previousY || minY() == 0) return;
    if (y <= minY() && previousY > minY()) report(EventType::SCROLL_TO_TOP);
    if (y >= 0 && previousY < 0) report(EventType::SCROLL_TO_BOTTOM);
}

void ScrollView::stopScrolling() {
    // Pairs the end event with a reported beginning, so a touch that never moved the container
    // ends silently.
    if (!scrolling_) return;
    scrolling_ = false;
    report(EventType::SCROLLING_ENDED);
}

float ScrollView::getScrolledPercentVertical() const {
    float range = -minY();
    return range > 0 ? (inner_->getPositionY() - minY()) / range * 100 : 0;
}

void ScrollView::jumpToPercentVertical(float percent) {
    autoScrolling_ = false;
    unschedule(AUTO_SCROLL_KEY);
    // With `minY()` at -300, 25 % gives -300 + 75 = -225.
    moveInnerTo(clampY(minY() + -minY() * std::clamp(percent, 0.0f, 100.0f) / 100));
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    startAutoScroll(clampY(minY() + -minY() * std::clamp(percent, 0.0f, 100.0f) / 100), seconds, attenuated);
}

void ScrollView::startAutoScroll(float targetY, float seconds, bool attenuated) {
    // Moves at once without events; it also keeps a zero duration out of the division in
    // `stepAutoScroll`.
    if (seconds <= 0) {
        moveInnerTo(targetY);
        return;
    }
    autoScrolling_ = true;
    autoAttenuated_ = attenuated;
    autoStartY_ = inner_->getPositionY();
    autoTargetY_ = targetY;
    autoDuration_ = seconds;
    autoElapsed_ = 0;
    schedule([this](float dt) { stepAutoScroll(dt); }, AUTO_SCROLL_KEY);
}

void ScrollView::stepAutoScroll(float dt) {
    if (!autoScrolling_) return;
    autoElapsed_ += dt;
    float t = std::min(1.0f, autoElapsed_ / autoDuration_);
    // Eases out: halfway through the time, 1 - 0.5 * 0.5 = 0.75 of the way is done.
    if (autoAttenuated_) t = 1 - (1 - t) * (1 - t);
    moveInnerTo(autoStartY_ + (autoTargetY_ - autoStartY_) * t);
    if (autoElapsed_ >= autoDuration_) {
        // The run is closed before the listener is called, so a new scroll started from the
        // listener is not cancelled here.
        autoScrolling_ = false;
        unschedule(AUTO_SCROLL_KEY);
        report(EventType::AUTOSCROLL_ENDED);
        stopScrolling();
    }
}

// Ends a scroll that rests within bounds. Beyond them it starts a timed return, and
// `stepAutoScroll` reports the end once that is done.
void ScrollView::bounceBack() {
    float y = inner_->getPositionY();
    if (y == clampY(y)) {
        stopScrolling();
        return;
    }
    report(y > 0 ? EventType::BOUNCE_BOTTOM : EventType::BOUNCE_TOP);
    startAutoScroll(clampY(y), BOUNCE_BACK_SECONDS, true);
}

// Takes the speed from the movement since the last step: 12 pixels in 0.02 s give 600 per second.
// A finger held still brings it to 0 at the next step, so releasing it then causes no inertia.
void ScrollView::stepDrag(float dt) {
    if (dt <= 0) return;
    dragSpeed_ = dragDelta_ / dt;
    dragDelta_ = 0;
}

void ScrollView::startInertia() {
    const float y = inner_->getPositionY();
    if (!inertiaEnabled_ || y != clampY(y) || std::abs(dragSpeed_) < INERTIA_MIN_SPEED) {
        bounceBack();
        return;
    }
    inertiaSpeed_ = dragSpeed_;
    schedule([this](float dt) { stepInertia(dt); }, INERTIA_KEY);
}

void ScrollView::stepInertia(float dt) {
    if (dt <= 0) return;
    const float previous = inner_->getPositionY();
    float y = previous + inertiaSpeed_ * dt;
    // The power of `dt` makes the slowing independent of frame rate: after one second a fraction 1
    // - `INERTIA_DECAY` of the speed is left.
    inertiaSpeed_ *= std::pow(1 - INERTIA_DECAY, dt);
    // Tested before the clamp below, so reaching a bound ends the run even with bounce off. With
    // bounce on, the container may overshoot by this one step and `bounceBack` returns it.
    const bool atBound = y != clampY(y);
    if (atBound && !bounceEnabled_) y = clampY(y);
    moveInnerTo(y);
    report(EventType::SCROLLING);
    report(EventType::CONTAINER_MOVED);
    reportBounds(previous);
    if (!atBound && std::abs(inertiaSpeed_) >= INERTIA_MIN_SPEED) return;
    inertiaSpeed_ = 0;
    unschedule(INERTIA_KEY);
    report(EventType::AUTOSCROLL_ENDED);
    bounceBack();
}

void ScrollView::setScrollBarEnabled(bool enabled) {
    scrollBarEnabled_ = enabled;
    updateScrollBar();
}

bool ScrollView::isScrollBarVisible() const { return bar_->isVisible(); }

void ScrollView::updateScrollBar() {
    float innerHeight = inner_->getContentSize().height;
    bool scrollable = direction_ == Direction::VERTICAL && innerHeight > contentSize_.height;
    bar_->setVisible(scrollBarEnabled_ && scrollable);
    if (!scrollable) return;
    float viewHeight = contentSize_.height;
    // The bar's share of the view equals the view's share of the content: 200 over 500 gives a bar
    // of 80, and at 25 % its bottom sits at 120 * 0.75 = 90.
    float barHeight = viewHeight * viewHeight / innerHeight;
    // Overscroll takes the percentage outside 0 to 100; clamping keeps the bar within the view.
    float percent = std::clamp(getScrolledPercentVertical(), 0.0f, 100.0f);
    bar_->setContentSize(Size(SCROLL_BAR_WIDTH, barHeight));
    // 0 % puts the bar at the top, 100 % at the bottom.
    bar_->setPosition(contentSize_.width, (viewHeight - barHeight) * (1 - percent / 100));
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    dragging_ = true;
    // A new touch takes over from running motion. `scrolling_` is left as it is, so catching a
    // moving container continues the same scroll without a second begin event.
    autoScrolling_ = false;
    unschedule(AUTO_SCROLL_KEY);
    inertiaSpeed_ = 0;
    unschedule(INERTIA_KEY);
    dragDelta_ = 0;
    dragSpeed_ = 0;
    schedule([this](float dt) { stepDrag(dt); }, DRAG_KEY);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    if (dragging_ && direction_ == Direction::VERTICAL) {
        const float previous = inner_->getPositionY();
        float y = previous + touch->getDelta().y;
        if (bounceEnabled_) {
            float clamped = clampY(y);
            float past = y - clamped;
            if (past != 0) {
                // Half the finger's motion beyond the bounds, and no further
                // than half the view.
                float limit = contentSize_.height / 2;
                // Here the signed offset from the bound before this move. At the bottom bound a
                // move of 10 gives 5, and a second one gives 10.
                float previous = inner_->getPositionY() - clamped;
                past = std::clamp(previous + touch->getDelta().y / 2, -limit, limit);
                // From y -4 a move of 6 crosses the bound, but half of it only reaches -1. The
                // sign then differs, and the container is put exactly on the bound.
                if ((past > 0) != (y - clamped > 0)) past = 0;
                y = clamped + past;
            }
            moveInnerTo(y);
        } else {
            moveInnerTo(clampY(y));
        }
        // The movement really made, not the finger's, feeds the speed, so pushing against a bound
        // with bounce off builds up no inertia.
        const float moved = inner_->getPositionY() - previous;
        dragDelta_ += moved;
        if (moved != 0) {
            if (!scrolling_) {
                scrolling_ = true;
                report(EventType::SCROLLING_BEGAN);
            }
            report(EventType::SCROLLING);
            report(EventType::CONTAINER_MOVED);
            reportBounds(previous);
        }
    }
    Widget::onTouchMoved(touch, event);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    dragging_ = false;
    unschedule(DRAG_KEY);
    startInertia();
    Widget::onTouchEnded(touch, event);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    dragging_ = false;
    unschedule(DRAG_KEY);
    // A cancelled touch gets no inertia, but an overscrolled container still has to return to its
    // bound.
    bounceBack();
    Widget::onTouchCancelled(touch, event);
}

}  // namespace engine::ui
