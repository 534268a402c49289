// A vertical scroll view: a window of its content size onto an inner
// container that holds the children added to it.
//
// The inner container is at least as large as the view; its lower-left
// corner moves between y = view height - inner height (the top shown, 0 %)
// and y = 0 (the bottom shown, 100 %). A new inner size keeps the distance
// from the top. A drag moves the container by the touch's vertical motion
// within those bounds; with bounce on it may pass them by up to half the
// view height while dragged (at half the finger's motion) and returns over
// BOUNCE_BACK_SECONDS when let go.
//
// Inertia (on by default): a container let go while it moves glides on at
// the speed of the last frames of the drag, losing INERTIA_DECAY of it per
// second, until it is slower than INERTIA_MIN_SPEED or meets a bound (where
// a bouncing view springs back).
//
// Events, to the listener: SCROLLING_BEGAN when a drag starts moving the
// container, SCROLLING and CONTAINER_MOVED on every move by a drag or a
// glide, SCROLL_TO_TOP / SCROLL_TO_BOTTOM when the container reaches that
// bound, BOUNCE_TOP / BOUNCE_BOTTOM when it springs back from beyond it,
// AUTOSCROLL_ENDED when a timed scroll or a glide ends, SCROLLING_ENDED
// when the drag, glide or spring-back that moved it is over.
//
// The scroll bar is a plain node at the right edge whose height and place
// follow the scrolled part; it shows only when enabled and there is
// something to scroll. Clipping (on by default) is a flag for the drawing
// backend; it also keeps touches outside the view from reaching children.
//
// Anchor (0, 0); touches enabled from creation.
#pragma once

#include <functional>

#include "engine/ui/Widget.h"

namespace engine::ui {

class ScrollView : public Widget {
public:
    enum class Direction { NONE, VERTICAL };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED,
    };
    using EventListener = std::function<void(Ref* sender, EventType type)>;

    static constexpr float BOUNCE_BACK_SECONDS = 0.3f;
    /// Points.
    static constexpr float SCROLL_BAR_WIDTH = 4;
    /// Share of the glide speed lost per second.
    static constexpr float INERTIA_DECAY = 0.95f;
    /// Points per second below which a glide stops.
    static constexpr float INERTIA_MIN_SPEED = 10;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    /// Children go into the inner container.
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Node::addChild;
    Node* getInnerContainer() const { return inner_; }

    /// The view's size.
    void setContentSize(const Size& size) override;
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    /// Moves the container, clamped to its bounds.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    /// 0 with the top shown, 100 with the bottom shown (0 when nothing scrolls).
    float getScrolledPercentVertical() const;
    void jumpToPercentVertical(float percent);
    void jumpToTop() { jumpToPercentVertical(0); }
    void jumpToBottom() { jumpToPercentVertical(100); }
    /// Moves there over `seconds` of frames (linear, or easing out when
    /// attenuated).
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToTop(float seconds, bool attenuated) { scrollToPercentVertical(0, seconds, attenuated); }
    void scrollToBottom(float seconds, bool attenuated) { scrollToPercentVertical(100, seconds, attenuated); }
    bool isAutoScrolling() const { return autoScrolling_; }

    void setInertiaScrollEnabled(bool enabled) { inertiaEnabled_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertiaEnabled_; }
    /// Vertical glide speed (points per second; 0 when not gliding).
    float getInertiaSpeed() const { return inertiaSpeed_; }
    void addEventListener(const EventListener& listener) { eventListener_ = listener; }

    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    bool isBounceEnabled() const { return bounceEnabled_; }
    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }
    bool isScrollBarVisible() const;
    Node* getScrollBar() const { return bar_; }

    void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    bool isClippingEnabled() const override { return clippingEnabled_; }

    const char* getDescription() const override { return "ScrollView"; }

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    float minY() const;
    float clampY(float y) const;
    void moveInnerTo(float y);
    void startAutoScroll(float targetY, float seconds, bool attenuated);
    void stepAutoScroll(float dt);
    void bounceBack();
    void updateScrollBar();
    void stepDrag(float dt);
    void startInertia();
    void stepInertia(float dt);
    void stopScrolling();
    void report(EventType type);
    /// Reports reaching a bound after a move from `previousY`.
    void reportBounds(float previousY);

    Node* inner_ = nullptr;
    Node* bar_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    bool bounceEnabled_ = false;
    bool scrollBarEnabled_ = true;
    bool clippingEnabled_ = true;
    bool dragging_ = false;
    bool inertiaEnabled_ = true;
    bool scrolling_ = false;
    float dragDelta_ = 0;
    float dragSpeed_ = 0;
    float inertiaSpeed_ = 0;
    EventListener eventListener_;

    bool autoScrolling_ = false;
    bool autoAttenuated_ = false;
    float autoStartY_ = 0, autoTargetY_ = 0, autoDuration_ = 0, autoElapsed_ = 0;
};

}  // namespace engine::ui
