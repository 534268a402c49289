// The talking owl: it flies in place, may carry a picture (an item it
// brings the hero) that bobs with its flying body, and flies away straight
// up when the story is done with it.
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
    static constexpr const char* ICON = "owl_icon";
    static constexpr const char* SKELETON = "owl";
    static constexpr const char* FLY_ANIMATION = "idle_fly";
    static constexpr float FLY_TIME_SCALE = 1.4f;
    /// The skeleton's bone that a carried picture follows.
    static constexpr const char* CARRY_BONE = "body";

    Owl();

    /// The owl carries `picture` (added as its child) in place of any
    /// earlier one; null only drops the picture carried.
    void bring(engine::Sprite* picture);
    engine::Sprite* getBrought() const { return brought_; }
    /// Flies straight up and away; talking ends.
    void leave();
    int getState() const { return state_; }
    /// The owl's own flying skeleton (or its placeholder box).
    engine::Node* getFlyer() const { return flyer_; }

    void update(float dt) override;

protected:
    /// The carrying bone's y in the owl's space; 0 without a skeleton.
    float carryBoneY() const;

    engine::Node* flyer_ = nullptr;
    engine::Sprite* brought_ = nullptr;
    float broughtOffset_ = 0;
    int state_ = STATE_FLYING;
};
