// An invisible touch rectangle of w x h centred on its position (optionally
// shown as a translucent black area) reporting through its listener:
// 0 a touch began inside while enabled; 1 the press ended (the touch moved
// out, or it ended while enabled); 2 a touch that began inside ended
// without leaving (the click), right after the 1 of that ending.
// A disabled area still claims touches that begin inside it.
#pragma once

#include <functional>

#include "engine/scene/Scene.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class InvButton : public engine::Node {
public:
    using Listener = std::function<void(int code)>;

    static constexpr int PRESSED = 0;
    static constexpr int RELEASED = 1;
    static constexpr int CLICKED = 2;
    /// Alpha of the shown area (of 255).
    static constexpr uint8_t AREA_ALPHA = 100;

    /// Autoreleased; w x h in points.
    static InvButton* create(float w, float h, bool showArea);
    static InvButton* create(const engine::Size& size, bool showArea);
    ~InvButton() override;

    void setListener(Listener listener) { listener_ = std::move(listener); }
    /// Only the flag.
    void setEnable(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isPressed() const { return pressed_; }
    engine::LayerColor* getArea() const { return area_; }

    /// `point` in window coordinates; edges count as inside.
    bool isPointInside(const engine::Vec2& point) const;
    /// When enabled: pressed and report 0.
    void onPressed();
    /// When enabled: not pressed and report 1.
    void onReleased();

private:
    InvButton() = default;
    void setup(float w, float h, bool showArea);
    void report(int code);

    engine::LayerColor* area_ = nullptr;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    bool enabled_ = true;
    bool pressed_ = false;
    Listener listener_;
};
