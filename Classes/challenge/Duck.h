// The duck of the duck escort challenge: it walks right by itself, quacks,
// reports obstacles and getting stuck to the level, loses lives, blinks
// while recovering, can vanish for a while, and dies. The level starts and
// stops its walk, makes it jump and hurts it.
//
// Messages to the level: 100 obstacle check (every 0.1 s while standing),
// 101 died, 102 walking on the ground but moved less than 0.1 px.
#pragma once

#include "framework/physics/WalkEntity.h"
#include "framework/scene/Delayer.h"

namespace spine {
class SkeletonAnimation;
}

class Duck : public WalkEntity {
public:
    static constexpr int DUCK_HURT = 3002;
    static constexpr int MSG_OBSTACLE = 100;
    static constexpr int MSG_DIED = 101;
    static constexpr int MSG_STUCK = 102;
    static constexpr float WIDTH = 40;
    static constexpr float HEIGHT = 50;
    static constexpr float FOOT_ANGLE = 35;
    static constexpr float WALK_SPEED = 100;
    /// The nudge that starts a walk (px/s); the walk itself sets the speed.
    static constexpr float START_SPEED = 7;
    static constexpr float FIRST_WALK_AFTER = 1;
    static constexpr float OBSTACLE_PERIOD = 0.1f;
    static constexpr float STUCK_DISTANCE = 0.1f;
    static constexpr float QUACK_MIN = 1;
    static constexpr float QUACK_MAX = 3;
    static constexpr float SECOND_QUACK_AFTER = 0.3f;
    static constexpr float HURT_SECONDS = 1;
    static constexpr float BLINK_SECONDS = 2;
    static constexpr float BLINK_PERIOD = 0.2f;
    static constexpr uint8_t BLINK_OPACITY = 50;
    static constexpr float VANISH_SECONDS = 7;
    static constexpr uint8_t VANISH_OPACITY = 90;
    static constexpr float RUN_TIME_SCALE = 2;
    /// The delayer id of the recovery after a hurt.
    static constexpr int RECOVER_ID = 1;

    explicit Duck(int lives);

    void update(float dt) override;
    void onLanding(Entity* other) override;
    void onAnimIdle() override;
    void onAnimJumpUp() override;
    void onAnimJumpDown() override;
    void onAnimLanding() override;
    void onAnimRun() override;
    /// A hurt or dead duck changes state only when forced.
    bool isAllowStateChange(int state) override;

    /// Off the ground with (vx, vy); vx is kept until it lands.
    void jump(float vx, float vy);
    /// The walking character's jump at a vertical speed stays reachable.
    using WalkEntity::jump;
    /// One life off: hurt for 1 s, then blinking for 2 s, and safe from
    /// hazards from the hit on; dead at no lives.
    void attacked();
    /// Once: later calls do nothing. A pending recovery from a hurt is
    /// called off, and a dead duck never walks again.
    void die();
    bool isDead() const { return dead_; }
    /// A quack while in view, sometimes two.
    void playSound();

    void setLives(int lives) { lives_ = lives; }
    int getLives() const { return lives_; }
    bool isWalking() const { return state_ != STATE_IDLE; }
    void stop();
    void walk();
    void setVanish();
    /// Neither hurt, blinking, vanished nor dead: hazards may hurt it.
    bool isAttackeble() const { return !hurt_ && !dead_ && blinkTime_ <= 0 && vanishTime_ <= 0; }
    bool isHurt() const { return hurt_; }
    float getVanishTime() const { return vanishTime_; }
    float getBlinkTime() const { return blinkTime_; }
    bool isKeepingAirSpeed() const { return keepAirSpeed_; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton_; }

private:
    void play(const char* name, bool loop, float timeScale = 1);

    spine::SkeletonAnimation* skeleton_ = nullptr;
    Delayer delayer_;
    float obstacleTimer_ = 0;
    float airSpeedX_ = 0;
    bool keepAirSpeed_ = false;
    float lastX_ = 0;
    float vanishTime_ = 0;
    float blinkTime_ = 0;
    int lives_;
    bool hurt_ = false;
    bool dead_ = false;
    float quackTimer_;
};
