// The Kuyang: a flying head. It ignores gravity, drifts between random
// points of a patrol box below the place where it woke, dives at a hero in
// front of it, and only a fireball shell hurts it; the stick, shots and
// stomps make it fade away for 2 s (during a dive the stick and shots do
// nothing at all).
#pragma once

#include <memory>

#include "Classes/enemies/Enemy.h"

class NodeRTT;
class PlatformerWorld;
namespace spine {
class SkeletonAnimation;
class SkeletonData;
}  // namespace spine

class Enemy6 : public Enemy {
public:
    static constexpr int STATE_KUYANG_PATROL = 1001;
    static constexpr int STATE_KUYANG_DIVE = 1002;

    static constexpr float TILE = 64;
    static constexpr float SIZE = 60;
    static constexpr float RESTITUTION = 0.7f;
    static constexpr int COINS = 4;
    static constexpr float ACTIVATED_DIST = 500;
    static constexpr float ACTIVATED_Y_MIN = -384;
    static constexpr float HERO_RANGE_X = 640;
    static constexpr float HERO_RANGE_Y_MIN = -384;
    static constexpr float PATROL_WIDTH = 384;
    static constexpr float PATROL_DEPTH = 256;
    static constexpr int RENDER_SIZE = 256;
    static constexpr float RENDER_Y = -15;
    static constexpr float RETARGET_TIME = 10;
    static constexpr float FIRST_ATTACK = 3;
    /// A target this near (px) counts as reached once passed.
    static constexpr float REACH_DIST = 64;
    /// Redraws of a target inside solid ground before it gives up and heads home.
    static constexpr int MAX_TARGET_DRAWS = 32;
    static constexpr float PATROL_ACCEL = 80;
    static constexpr float PATROL_SPEED = 200;
    static constexpr float DIVE_ACCEL = 2000;
    static constexpr float DIVE_SPEED = 700;
    static constexpr float DIVE_TIME = 4;
    /// Below this |vx| (px/s) it keeps its facing.
    static constexpr float TURN_SPEED = 15;
    /// Half-angle of its view cone (degrees).
    static constexpr float VIEW_ANGLE = 60;
    static constexpr float HIDE_FADE = 0.4f;
    static constexpr float HIDDEN_TIME = 2;
    static constexpr float SOUND_MIN = 4;
    static constexpr float SOUND_MAX = 7;
    /// Added to the next attack time after a close attack (s).
    static constexpr float CLOSE_ATTACK_REST = 3;
    static constexpr float DEATH_FADE_DELAY = 0.5f;
    static constexpr float DEATH_FADE = 0.5f;
    static constexpr float REMOVE_DELAY = 1;

    /// The world is asked whether candidate targets lie in solid ground.
    explicit Enemy6(PlatformerWorld* world);

    /// dx, dy in tiles: patrol half-width and depth.
    void setPatrol(float dx, float dy);
    float getPatrolWidth() const { return patrolWidth; }
    float getPatrolDepth() const { return patrolDepth; }

    /// Draws a new target inside the patrol box, clear of solid ground.
    void defineTargetPos();
    bool isReachTarget() const;
    void setNextAttackTime();
    /// The hero is known, it is not hidden and he lies within 60 degrees of its facing.
    bool isHeroInView() const;
    void attackHero();
    void appear();
    void disappear();

    void onLanding(Entity* s) override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    /// Never hurts it: it fades away.
    bool stompedBy(Entity* stomper) override;
    /// A grey tint, no harm.
    void burn(bool on) override;
    /// Walls do not turn it while it patrols.
    void flip() override;
    bool activate() override;
    using Enemy::activate;
    void onAnimCloseAttack() override;
    void updateLife(float dt) override;

    const engine::Vec2& getPatrolOrigin() const { return patrolOrigin; }
    const engine::Vec2& getTarget() const { return target; }
    float getAttackTimer() const { return attackTimer; }
    void setAttackTimer(float seconds) { attackTimer = seconds; }
    float getDiveTimer() const { return diveTimer; }
    bool isHidden() const { return hidden; }
    bool isBurning() const { return burning; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }

protected:
    const char* activationSound() const override { return "enemy6"; }
    /// Velocity toward `to`, `accel` px/s² for dt, capped at `cap` px/s, facing by vx.
    void steer(const engine::Vec2& to, float accel, float cap, float dt);
    void updateDive(float dt);
    void updatePatrol(float dt);
    void playFly(float timeScale);

    PlatformerWorld* world = nullptr;
    spine::SkeletonAnimation* skeleton = nullptr;
    NodeRTT* skeletonWrapper = nullptr;
    engine::Vec2 patrolOrigin;
    engine::Vec2 target;
    float patrolWidth = PATROL_WIDTH;
    float patrolDepth = PATROL_DEPTH;
    float retargetTimer = RETARGET_TIME;
    float attackTimer = FIRST_ATTACK;
    float hiddenTimer = 0;
    bool hidden = false;
    float soundTimer = 0;
    float diveTimer = 0;
    bool burning = false;

    static std::shared_ptr<const spine::SkeletonData> spinejsonData;
};
