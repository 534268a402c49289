// The talking owl: it flies in place, may carry a picture (an item it
// brings the hero) and flies away straight up when the story is done with it.
#pragma once

#include "Classes/ui/NPC.h"

namespace engine {
class Sprite;
}

class Owl : public NPC {
public:
    static constexpr int STATE_FLYING = 1;
    static constexpr int STATE_LEAVING = 2;
    /// Rising speed while leaving, px/s.
    static constexpr float LEAVE_SPEED = 200;
    static constexpr float BODY_WIDTH = 50;
    static constexpr float BODY_HEIGHT = 140;
    static constexpr float OWL_TALK_BUTTON_Y = 100;

    Owl();

    /// The owl carries `picture` (added as its child) in place of any
    /// earlier one; null only drops the picture carried.
    void bring(engine::Sprite* picture);
    engine::Sprite* getBrought() const { return brought_; }
    /// Flies straight up and away; talking ends.
    void leave();
    int getState() const { return state_; }

    void update(float dt) override;

protected:
    engine::Sprite* brought_ = nullptr;
    int state_ = STATE_FLYING;
};
