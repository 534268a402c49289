// A floor switch: the hero stepping on it presses it once (message 1), and
// the level opens the gates with its gate id.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class Sprite;
}

class GateSwitch : public Entity {
public:
    static constexpr float WIDTH = 22;
    static constexpr float HEIGHT = 12;
    /// The pictures' bottoms lie this far (px) below the switch's bottom.
    static constexpr float PICTURE_SINK = 6;
    static constexpr int MSG_PRESSED = 1;

    explicit GateSwitch(int gateId);

    /// Pressed: no further contacts, the pressed picture, message 1, a click.
    void push();
    int getID() const { return gateId_; }
    bool isPushed() const { return pushed_; }

private:
    int gateId_;
    bool pushed_ = false;
    engine::Sprite* normal_ = nullptr;
    engine::Sprite* pressed_ = nullptr;
};
