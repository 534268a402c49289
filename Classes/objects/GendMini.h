// The small harmless ghost of the colosseum scene. `ready` starts a fixed
// timetable on its own delayer: it walks right at 10 px/s while the ground
// shakes at each step (message 100, until `setSmall`), looks up at 5 s,
// turns and runs left at 200 px/s with three hops from 7 s, and fades into
// the first wall it runs into.
#pragma once

#include <memory>
#include <string>

#include "framework/physics/WalkEntity.h"

class Delayer;

namespace spine {
class SkeletonAnimation;
}

class GendMini : public WalkEntity {
public:
    static constexpr int MSG_STEP = 100;
    static constexpr int MODE_STANDING = 0;
    static constexpr int MODE_WALKING = 1000;
    static constexpr int MODE_UNDRIVEN = 1001;
    static constexpr int MODE_RUNNING = 1002;
    static constexpr float WIDTH = 20;
    static constexpr float HEIGHT = 40;
    static constexpr float FOOT_ANGLE = 35;
    static constexpr float WALK_SPEED = 10;
    static constexpr float RUN_SPEED = 200;
    static constexpr float HOP_SPEED = 300;
    static constexpr float LAST_HOP_SPEED = 200;
    static constexpr float SKELETON_SCALE = 0.2f;
    static constexpr float FADE_TIME = 0.2f;

    GendMini();
    ~GendMini() override;

    /// Starts the scene (see the top of the file).
    void ready();
    /// Its steps no longer shake the screen.
    void setSmall();
    int getMode() const { return mode_; }
    bool isStepMessageOn() const { return stepMessage_; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton_; }

    /// The skeleton's events, by name.
    void onAnimationEvent(const std::string& name);
    void onHitWall(Entity* s) override;
    void update(float dt) override;

protected:
    void play(const std::string& animation, bool loop, float speed);

    std::unique_ptr<Delayer> delayer_;
    int mode_ = MODE_STANDING;
    bool stepMessage_ = true;
    bool vanishing_ = false;
    spine::SkeletonAnimation* skeleton_ = nullptr;
};
