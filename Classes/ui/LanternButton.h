// The HUD switch of the lamp. A tap reports 2 to switch on or 1 to switch
// off, then shows the other state; `setON` sets the state silently.
#pragma once

#include "framework/ui/NodeCB.h"

namespace engine {
class Sprite;
}
class InvButton;

class LanternButton : public NodeCB {
public:
    static constexpr int CODE_OFF = 1;
    static constexpr int CODE_ON = 2;
    static constexpr float WIDTH = 97;
    static constexpr float HEIGHT = 42;
    static constexpr float LANTERN_X = -28;
    static constexpr float SWITCH_X = 15;

    static LanternButton* create(bool on);

    void setON(bool on);
    bool isON() const { return on_; }
    /// What a tap does: report, then flip.
    void press();
    InvButton* getTouchArea() const { return area_; }
    engine::Sprite* getOnPicture() const { return onPicture_; }
    engine::Sprite* getOffPicture() const { return offPicture_; }

private:
    LanternButton() = default;

    engine::Sprite* onPicture_ = nullptr;
    engine::Sprite* offPicture_ = nullptr;
    InvButton* area_ = nullptr;
    bool on_ = false;
};
