// The robot ghost: a big mechanical shroud that stands, hums and leaps
// forward in heavy jumps; it breaks into three flying pieces when its hit
// points are gone. Only the robot-battery story level places it.
#pragma once

#include <vector>

#include "Classes/enemies/Enemy.h"

class Enemy1RobotDebris;
class NodeRTT;
namespace spine {
class SkeletonAnimation;
}

class Enemy1Robot : public Enemy {
public:
    static constexpr int MSG_ROBOT_LANDING = 4401;
    static constexpr int MSG_ROBOT_DESTROYED = 4402;
    static constexpr float HP = 10;
    static constexpr float BODY_WIDTH = 80;
    static constexpr float BODY_HEIGHT = 200;
    static constexpr float BODY_SLOPE = 35;
    static constexpr int RENDER_SIZE = 512;
    static constexpr float LEAP_X = 500;
    static constexpr float LEAP_Y = 500;
    static constexpr float FIRST_JUMP = 2;
    static constexpr float JUMP_MIN = 1;
    static constexpr float JUMP_MAX = 2;
    static constexpr float FIRST_HUM = 3;
    static constexpr float HUM_MIN = 3;
    static constexpr float HUM_MAX = 5;
    static constexpr float SHELL_DAMAGE = 3;

    Enemy1Robot();
    ~Enemy1Robot() override;

    /// Head, body and leg, in that order; in no world until the robot breaks.
    const std::vector<Enemy1RobotDebris*>& getDebrises() const { return debrises; }
    /// Starts the leap's animation on the ground; its "jump" event leaps.
    void jump();
    /// The walking character's jump at a vertical speed stays reachable.
    using WalkEntity::jump;
    /// Hides the body and reports the break.
    void destroy();
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
    float getJumpTimer() const { return jumpTimer; }
    void setJumpTimer(float seconds) { jumpTimer = seconds; }

    void updateLife(float dt) override;
    void onLanding(Entity* s) override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    bool isAllowStateChange(int state) override;
    void burn(bool on) override;
    void onAnimIdle() override;
    void onAnimJumpUp() override;
    void onAnimLanding() override;
    void onAnimAttacked() override;
    void onAnimCloseAttack() override;

private:
    void play(const char* name, bool loop);
    void onAnimationEvent(const std::string& value);
    void onAnimationCompleted();

    spine::SkeletonAnimation* skeleton = nullptr;
    NodeRTT* wrapper = nullptr;
    std::vector<Enemy1RobotDebris*> debrises;
    float jumpTimer = FIRST_JUMP;
    float soundTimer = FIRST_HUM;
};
