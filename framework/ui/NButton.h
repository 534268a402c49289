// Any node (an icon, a sprite, a label) as a pressable button. A touch that
// begins on the button is claimed (swallowed); an enabled button under
// visible ancestors then shrinks to 0.9 over 0.2 s and grows back to 1 over
// 0.3 s (both with a back-out ease) when the touch leaves it or ends. An
// ending touch of a press calls the click listener.
//
// A disabled button, or one in a hidden panel, still claims touches on its
// area but does not press. A button disabled during a press still reports
// the click and stays marked pressed until its next press.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class NButton : public engine::Node {
public:
    using ClickListener = std::function<void(NButton* button)>;

    static constexpr float PRESSED_SCALE = 0.9f;
    static constexpr float PRESS_TIME = 0.2f;    // s
    static constexpr float RELEASE_TIME = 0.3f;  // s
    /// Tag of the press and release animations.
    static constexpr int SCALE_ACTION_TAG = 0x4e42;

    /// A button wrapping `node` (its look; a child at its own position).
    /// Autoreleased.
    static NButton* create(engine::Node* node);
    /// A button with no look and no touch listener.
    NButton();
    ~NButton() override;

    void setClickListener(ClickListener listener) { clickListener_ = std::move(listener); }
    /// With a disabled image, the wrapped node shows exactly while enabled
    /// and the disabled image exactly while disabled.
    void setEnable(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Adds the node as a hidden child, shown while disabled.
    void setDisableImage(engine::Node* image);
    void setId(int id) { id_ = id; }
    int getId() const { return id_; }
    engine::Node* getNode() const { return node_; }
    bool isPressed() const { return pressed_; }

    /// `point` in window coordinates; edges count as inside.
    bool isPointInside(const engine::Vec2& point) const;
    /// True when every ancestor of `node` is visible; true for no node.
    static bool isAncestorsVisible(const engine::Node* node);

    /// The press animation; only when enabled under visible ancestors.
    void onPressed();
    /// The release animation; only when enabled.
    void onReleased();

private:
    void setup(engine::Node* node);
    void scaleTo(float scale, float seconds);
    void showLook();

    engine::Node* node_ = nullptr;
    engine::Node* disabledImage_ = nullptr;
    engine::EventListenerTouchOneByOne* listener_ = nullptr;
    bool pressed_ = false;
    bool enabled_ = true;
    int id_ = -1;
    ClickListener clickListener_;
};
