// The HUD switch of the lamp. Reports 2 when pressed to switch on and 1 to
// switch off; the owner sets its state.
#pragma once

#include "framework/ui/NodeCB.h"

class LanternButton : public NodeCB {
public:
    static constexpr int CODE_OFF = 1;
    static constexpr int CODE_ON = 2;
    static constexpr float SIZE = 64;

    static LanternButton* create(bool on);

    /// Shows the state without reporting it.
    void setON(bool on);
    bool isON() const { return on_; }
    /// A press asks for the other state.
    void press() { call(on_ ? CODE_OFF : CODE_ON, 0); }

private:
    LanternButton() = default;
    bool init() override;

    bool on_ = false;
    engine::Node* onPicture_ = nullptr;
    engine::Node* offPicture_ = nullptr;
};
