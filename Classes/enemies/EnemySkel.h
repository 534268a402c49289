// The big skeleton: a giant floating skull with two hands and a skull fire.
// It patrols above the hero, approaches and slaps him with one or both hands
// or blows fire at him, and after every fourth attack flies to a resting
// place where, its fire out, it alone can be hurt. Each hit makes it faster
// and fiercer; three hits kill it and it falls, leaving its body.
//
// The level makes the fire effect and the two hand boxes before the skull and
// takes them out of the world with it; the skull keeps both referenced so
// that it never moves a box that is gone.
#pragma once

#include "Classes/enemies/Enemy.h"

namespace engine {
class ParticleSystem;
}  // namespace engine
namespace spine {
class Bone;
class SkeletonAnimation;
}  // namespace spine
class NodeRTT;

class EnemySkel : public Enemy {
public:
    static constexpr int STATE_SKELETON_BIG_PATROL = 1001;
    static constexpr int STATE_SKELETON_BIG_APPROACH = 1002;
    static constexpr int STATE_SKELETON_BIG_SLAP = 1003;
    static constexpr int STATE_SKELETON_BIG_BLOW = 1004;
    static constexpr int STATE_SKELETON_BIG_TO_REST = 1005;
    static constexpr int STATE_SKELETON_BIG_REST = 1006;
    static constexpr int STATE_SKELETON_BIG_HURT = 1007;
    static constexpr int MSG_SKELETON_BIG_LIGHT_ON = 7001;
    static constexpr int MSG_SKELETON_BIG_LIGHT_OFF = 7002;
    static constexpr int MSG_SKELETON_BIG_SLAM = 7003;
    static constexpr int MSG_SKELETON_BIG_FIRE = 7004;
    static constexpr int MSG_SKELETON_BIG_ARRIVED = 7005;

    static constexpr float BODY_WIDTH = 140;
    static constexpr float BODY_HEIGHT = 200;
    static constexpr float RESTITUTION = 0.5f;
    static constexpr float HP = 3;
    static constexpr int COINS = 7;
    static constexpr float ACTIVATED_Y_MIN = -448;
    static constexpr float RANGE_X = 1920;
    static constexpr float RANGE_Y_MIN = -448;
    static constexpr int RENDER_SIZE = 512;
    static constexpr float RENDER_Y = -15;
    static constexpr float HAND_RISE = 30;
    static constexpr float FIRE_DROP = 40;
    static constexpr int MAX_PHASE = 2;
    /// Seconds between attack tries in phases 0, 1 and 2.
    static constexpr float ATTACK_INTERVALS[MAX_PHASE + 1] = {3, 2.5f, 2};
    static constexpr float FIRST_ATTACK = 3;
    static constexpr float PATROL_ACCEL = 200;
    static constexpr float PATROL_SPEED = 300;
    static constexpr float AIM_INTERVAL = 0.3f;
    static constexpr float AIM_X = 70;
    static constexpr float AIM_Y = 150;
    static constexpr float AIM_Y_FIERCE = 140;
    static constexpr float APPROACH_ACCEL = 3000;
    static constexpr float APPROACH_SPEED = 700;
    static constexpr float SLAP_RADIUS = 50;
    static constexpr float APPROACH_TIME = 7;
    static constexpr float REST_ACCEL = 2000;
    static constexpr float REST_SPEED = 900;
    static constexpr float REST_RADIUS = 30;
    static constexpr float REST_TIME = 6;
    static constexpr int ATTACKS_BEFORE_REST = 4;
    /// The resting places (px) in the boss stage's map.
    static constexpr float REST_X_LEFT = 13888;
    static constexpr float REST_X_RIGHT = 16128;
    static constexpr float REST_Y = 960;
    /// Faces by its sideways speed beyond this (px/s).
    static constexpr float FACE_SPEED = 15;
    static constexpr float ATTACK_RANGE_X = 560;
    static constexpr float ATTACK_RANGE_ABOVE = 500;
    /// Largest angle (degrees) from straight above the hero for a slap, by phase.
    static constexpr float SLAP_ANGLES[MAX_PHASE + 1] = {80, 52, 60};
    static constexpr float PATROL_RISE = 256;
    static constexpr int PATROL_JITTER = 100;

    /// Takes the level's fire effect and hand boxes (kept referenced):
    /// weightless, without collisions, the fire not emitting.
    EnemySkel(engine::ParticleSystem* fire, Entity* leftHand, Entity* rightHand);
    ~EnemySkel() override;

    /// True while alive and not resting or on its way to rest.
    bool isFiring() const;
    void getHands(Entity*& left, Entity*& right) const;
    void setHand(Entity* left, Entity* right);
    engine::ParticleSystem* getFire() const { return fire; }
    /// Lights or puts out the skull fire, with its message, when it changes.
    void setLight(bool on);
    bool isLit() const { return fireLit; }
    /// Rectangle the hero must be in for the patrol to follow him; zero size: none.
    void setArea(const engine::Rect& area) { patrolArea = area; }
    const engine::Rect& getArea() const { return patrolArea; }
    /// Tries an attack (patrolling, hero attackable and within reach).
    void attackHero();
    /// Within 50 px of the aim point.
    bool checkHeroAttackPos() const;
    /// Steers toward `target` (px) with `acceleration` (px/s^2) up to `maxSpeed` (px/s).
    void moveTo(const engine::Vec2& target, float dt, float acceleration, float maxSpeed);
    /// Within `radius` px of `point`: stops and answers true.
    bool isReach(const engine::Vec2& point, float radius);
    /// Goes to its resting place at once.
    void hideState();
    void findPatrolPosition();

    int getPhase() const { return phase; }
    int getAttackCount() const { return attackCount; }
    float getAttackTimer() const { return attackTimer; }
    void setAttackTimer(float seconds) { attackTimer = seconds; }
    float getRestTimer() const { return restTimer; }
    const engine::Vec2& getPatrolTarget() const { return patrolTarget; }
    const engine::Vec2& getRestPoint() const { return restPoint; }
    const engine::Vec2& getAimPoint() const { return aimPoint; }
    float getApproachTime() const { return approachTime; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }

    void burn(bool on) override;
    bool activate() override;
    /// Asleep again, its fire out and its hands harmless.
    void deactivate() override;
    using Enemy::activate;
    using Enemy::onSeeHero;
    void updateLife(float dt) override;
    bool allowFlip() override;
    void onStateChanged() override;
    bool isAllowStateChange(int state) override;
    void onAnimIdle() override;
    void onSeeHero() override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    bool stompedBy(Entity* stomper) override;
    void onLanding(Entity* s) override;

protected:
    void play(const char* name, bool loop);
    void placeCompanions();
    void placeHand(Entity* hand, spine::Bone* bone);
    void onAnimationCompleted(const std::string& name);
    void onAnimationEvent(const std::string& name);
    void stepApproach(float dt);
    void patrolAgain();

    float attackTimer = FIRST_ATTACK;
    int phase = 0;
    int attackCount = 0;
    engine::Rect patrolArea;
    spine::SkeletonAnimation* skeleton = nullptr;
    NodeRTT* render = nullptr;
    spine::Bone* leftBone = nullptr;
    spine::Bone* rightBone = nullptr;
    Entity* leftHand = nullptr;
    Entity* rightHand = nullptr;
    engine::ParticleSystem* fire = nullptr;
    engine::Vec2 patrolTarget;
    engine::Vec2 startPosition;
    engine::Vec2 aimPoint;
    engine::Vec2 restPoint;
    float aimTimer = 0;
    float restTimer = 0;
    bool fireLit = false;
    int attacksBeforeRest = ATTACKS_BEFORE_REST;
    float approachTime = 0;
};
