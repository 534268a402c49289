// A vertical scroll view: a window of its content size onto an inner
// container that holds the children added to it.
//
// The inner container is at least as large as the view; its lower-left
// corner moves between y = view height - inner height (the top shown, 0 %)
// and y = 0 (the bottom shown, 100 %). A new inner size keeps the distance
// from the top. A drag moves the container by the touch's vertical motion
// within those bounds; with bounce on it may pass them by up to half the
// view height while dragged (at half the finger's motion) and returns over
// BOUNCE_BACK_SECONDS when let go. No inertia.
//
// The scroll bar is a plain node at the right edge whose height and place
// follow the scrolled part; it shows only when enabled and there is
// something to scroll. Clipping (on by default) is a flag for the drawing
// backend; it also keeps touches outside the view from reaching children.
//
// Anchor (0, 0); touches enabled from creation.
#pragma once

#include "engine/ui/Widget.h"

namespace engine::ui {

class ScrollView : public Widget {
public:
    enum class Direction { NONE, VERTICAL };

    static constexpr float BOUNCE_BACK_SECONDS = 0.3f;
    /// Points.
    static constexpr float SCROLL_BAR_WIDTH = 4;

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

    Node* inner_ = nullptr;
    Node* bar_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    bool bounceEnabled_ = false;
    bool scrollBarEnabled_ = true;
    bool clippingEnabled_ = true;
    bool dragging_ = false;

    bool autoScrolling_ = false;
    bool autoAttenuated_ = false;
    float autoStartY_ = 0, autoTargetY_ = 0, autoDuration_ = 0, autoElapsed_ = 0;
};

}  // namespace engine::ui
