// The magnet robot: follows the hero and pulls coins and knives. It asks the
// level for a route now and then (message 1), looks for coins every 0.3 s
// (message 101) and, when it starts pulling, asks the level to take the
// near coins (message 102).
#pragma once

#include "Classes/objects/Robot.h"
#include "engine/scene/Node.h"

class PlatformerWorld;

class RobotMagneta : public Robot {
public:
    static constexpr float WIDTH = 48;
    static constexpr float HEIGHT = 48;
    static constexpr int MSG_ROUTE = 1;
    static constexpr int MSG_LOOK = 101;
    static constexpr int MSG_PULL = 102;
    static constexpr float LOOK_PERIOD = 0.3f;
    static constexpr float ROUTE_PERIOD = 1.5f;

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

    RobotMagneta(PlatformerWorld* world, float battery);

    /// Looks for coins at once instead of waiting for the next look.
    void checkCoinsNow() { lookTimer_ = 0; }
    /// Starts pulling: the level takes the coins near the robot.
    void pullCoins() { sendMessage(MSG_PULL); }
    PlatformerWorld* getWorld() const { return world_; }
    void update(float dt) override;

private:
    PlatformerWorld* world_;
    float lookTimer_ = LOOK_PERIOD;
    float routeTimer_ = 0;
};
