// Base of the touch widgets (Button, ScrollView).
//
// Two separate switches: touch-enabled decides whether the widget listens
// at all (a one-by-one listener bound to the node, swallowing unless
// `setSwallowTouches(false)`); enabled decides whether a listening widget
// reacts. A touch is claimed when the widget and all its ancestors are
// visible, it and its widget ancestors are enabled, and the point lies in
// its content rectangle (edges included) and inside every clipping widget
// above it. Phases reported to the touch listener: BEGAN when claimed,
// MOVED on every move, then ENDED when the touch is lifted inside (followed
// by the click listener: a click is a release inside) or CANCELED when it
// is lifted outside, is cancelled, or the widget was disabled meanwhile.
//
// Anchor (0.5, 0.5) by default.
#pragma once

#include <functional>

#include "engine/input/Events.h"
#include "engine/scene/Node.h"

namespace engine::ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    /// Where pictures come from: files, or frames of the sprite-frame cache.
    enum class TextureResType { LOCAL, PLIST };

    using ccWidgetTouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ccWidgetClickCallback = std::function<void(Ref* sender)>;

    Widget();
    ~Widget() override;
    bool init() override;

    /// Starts or stops listening to touches.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Also changes the look (`setBright(enabled)`).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// The normal look (true) or the disabled look (false); touches unchanged.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    /// Pressed look while a claimed touch is inside.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }

    void addTouchEventListener(const ccWidgetTouchCallback& callback) { touchCallback_ = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { clickCallback_ = callback; }

    /// The world point lies in the content rectangle, edges included.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// Clipping widgets (scroll views) above this one all contain the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    /// Whether this widget clips its children (touches outside miss them).
    virtual bool isClippingEnabled() const { return false; }

    /// Where the current touch began and is now (world points).
    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    const char* getDescription() const override { return "Widget"; }

protected:
    /// Touch hooks; overrides call the base, which does the claiming and
    /// reporting described above.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    /// Look hooks: the bright or highlighted state changed. Default: nothing.
    virtual void onPressStateChanged() {}

    bool canBeTouched() const;

private:
    void report(TouchEventType type);

    EventListenerTouchOneByOne* touchListener_ = nullptr;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallowTouches_ = true;
    bool touching_ = false;
    Vec2 touchBeganPosition_, touchMovePosition_, touchEndPosition_;
    ccWidgetTouchCallback touchCallback_;
    ccWidgetClickCallback clickCallback_;
};

}  // namespace engine::ui
