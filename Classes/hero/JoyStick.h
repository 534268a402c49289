// The on-screen direction stick: the finger's offset from the stick's centre
// becomes a value per axis, offset / radius, not clamped (a finger beyond the
// rim gives magnitudes above 1). The knob follows the finger up to the rim.
// A horizontal-only stick keeps y at 0.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace engine

class JoyStick : public engine::Node {
public:
    /// Width of the stick (px); its height is the knob's.
    static constexpr float WIDTH = 290;
    /// The knob stays this far (px) inside the arrows at the rim.
    static constexpr float RIM_INSET = 55;
    /// The arrows sit this far (px) inside the stick's edge.
    static constexpr float ARROW_INSET = 20;
    /// A knob as wide as the stick's free width would leave no room to move:
    /// the radius never goes below this (px), so values stay finite.
    static constexpr float MIN_RADIUS = 1;
    /// Size (px) of a picture box when the sheet lacks the frame.
    static constexpr float KNOB_BOX = 70;
    static constexpr float ARROW_BOX = 40;

    explicit JoyStick(bool horizontalOnly = false);
    ~JoyStick() override;

    /// Moves the knob to the offset (px from the centre, held at the rim)
    /// and sets the value from the unclamped offset.
    virtual void updatePosition(float dx, float dy);
    /// Offset in px as if a finger were there; the level's keys use
    /// (-100, 0), (100, 0) and (0, 0).
    void setValue(const engine::Vec2& offset);
    /// Per axis offset / radius; (0, 0) at rest.
    const engine::Vec2& getValue() const { return value_; }
    /// Recentres the knob and forgets the finger.
    void clear();
    /// The stick's box, centred on its position and moved by its ancestors'
    /// positions, holds the point (window coordinates).
    bool isPointInside(const engine::Vec2& point) const;

    /// How far (px) the knob may leave the centre; at least MIN_RADIUS.
    float getRadius() const { return radius_; }
    bool isHorizontalOnly() const { return horizontalOnly_; }
    bool isTracking() const { return tracking_; }
    engine::Sprite* getKnob() const { return knob_; }

protected:
    /// The sheet frame, or an outlined box of `box` px with the frame's name
    /// when the sheet lacks it.
    static engine::Sprite* makePicture(const std::string& frame, float box);

private:
    void listenToTouches();

    bool horizontalOnly_ = false;
    bool tracking_ = false;
    float radius_ = MIN_RADIUS;
    engine::Vec2 value_;
    engine::Sprite* knob_ = nullptr;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
};
