// A floor switch (22 x 12 px) that opens the gates of its id: pushed once,
// it shows its pressed look and sends message 1; later touches do nothing.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class Sprite;
}

class GateSwitch : public Entity {
public:
    static constexpr int MSG_PUSHED = 1;
    static constexpr float WIDTH = 22;
    static constexpr float HEIGHT = 12;
    /// Both looks stand with their bottom this far (px) below the switch's.
    static constexpr float PICTURE_DROP = 6;

    explicit GateSwitch(int gateId);

    void push();
    int getID() const { return gateId_; }
    bool isPushed() const { return pushed_; }

protected:
    int gateId_;
    bool pushed_ = false;
    engine::Sprite* normal_ = nullptr;
    engine::Sprite* pressed_ = nullptr;
};
