// The magnet robot: follows the hero and pulls coins and thrown knives.
//
// Messages to the level: 1 (the base's route request), 101 every 0.3 s while
// ready (look for coins), 102 at the pull animation's "pull_coins" event
// (take the near coins). It ducks (a pose of its own) while it flies less
// than 30 px above ground, measured every 0.1 s.
//
// Without its skeleton in the content the robot still works: a one-shot
// animation then ends at the next step, and a pull's coins are taken then.
#pragma once

#include <string>

#include "Classes/objects/Robot.h"
#include "engine/scene/Node.h"

class PlatformerWorld;

namespace spine {
class SkeletonAnimation;
}

class RobotMagneta : public Robot {
public:
    static constexpr int MSG_LOOK = 101;
    static constexpr int MSG_PULL = 102;
    static constexpr int STATE_READY = 1;
    static constexpr int STATE_PULLING = 2;
    static constexpr int STATE_DEAD = 3;
    static constexpr float LOOK_PERIOD = 0.3f;
    static constexpr float GROUND_PERIOD = 0.1f;
    /// Ground checks look this far (px) down, in steps of 10 px.
    static constexpr float GROUND_RANGE = 64;
    static constexpr float GROUND_STEP = 10;
    /// Closer (px) than this to the ground it ducks.
    static constexpr float LOW_HEIGHT = 30;
    static constexpr float IN_VIEW_TOLERANCE = 50;

    /// The robot's battery gauge on the HUD.
    class Indicator : public engine::Node {
    public:
        static Indicator* create();
        /// Battery fraction, 0 to 1.
        void setValue(float fraction);
        float getValue() const { return value_; }

    private:
        bool init() override;

        float value_ = 1;
        engine::Node* fill_ = nullptr;
    };

    /// `battery` 0 to 100; a full one lasts `Settings::magnetaLifeTime` s.
    RobotMagneta(PlatformerWorld* world, float battery);

    /// Looks for coins at the next step.
    void checkCoinsNow() { lookTimer_ = 0; }
    /// Starts a pull (not when dead): the level takes the coins at its event.
    void pullCoins();
    void deactivate() override;
    void outOfBattery() override;
    void died() override;

    int getState() const { return state_; }
    bool isLow() const { return low_; }
    /// The animation last asked for.
    const std::string& getAnimationName() const { return animation_; }
    PlatformerWorld* getWorld() const { return world_; }
    void update(float dt) override;

    /// The skeleton finished the one-shot animation `name`.
    void onAnimationComplete(const std::string& name);
    /// The skeleton reached its event `name`.
    void onAnimationEvent(const std::string& name);

private:
    void play(const std::string& name, bool loop);
    void stepGround(float dt);

    PlatformerWorld* world_;
    spine::SkeletonAnimation* skeleton_ = nullptr;
    std::string animation_;
    /// A one-shot animation waiting to end when there is no skeleton.
    std::string pendingEnd_;
    float lookTimer_ = 0;
    int state_ = STATE_READY;
    float groundTimer_ = 0;
    bool low_ = false;
    bool deferredDeactivate_ = false;
};
