// The Gendruwo, a big hairy ghost, and the sub-base of its bat and yeti
// variants. It walks at the hero and at random moments tries its special
// attacks in random order: a punch lunge, a leap that shakes the ground
// where it lands and a fast low crawl (the variants add their own through
// `doSpAttack`). It blocks hits at its legs, punches high shots away, jumps
// over fireballs, and at two HP thresholds goes berserk (leaping at the hero
// again and again), then leaps out of sight and hides for a while.
//
// Its fist is a separate hit box (`EnemyHandAttack`) that the level makes,
// tests against the hero and takes out of the world with its owner; the
// Gendruwo moves it, switches it on and off by its skeleton events and keeps
// a reference to it for its whole life.
#pragma once

#include <string>
#include <vector>

#include "Classes/enemies/Enemy.h"

class EnemyHandAttack;
class NodeRTT;
class PlatformerWorld;
namespace spine {
class SkeletonAnimation;
}

class EnemyGend : public Enemy {
public:
    static constexpr int ATT_PUNCH = 1;
    static constexpr int ATT_JUMP = 2;
    static constexpr int ATT_CRAWL = 3;

    static constexpr int STATE_GENDRUWO_PUNCH = 60001;
    static constexpr int STATE_GENDRUWO_JUMP = 60002;
    static constexpr int STATE_GENDRUWO_JUMP_LANDING = 60003;
    static constexpr int STATE_GENDRUWO_CRAWL_START = 60004;
    static constexpr int STATE_GENDRUWO_CRAWL = 60005;
    static constexpr int STATE_GENDRUWO_CRAWL_END = 60006;
    static constexpr int STATE_GENDRUWO_WARD = 60007;

    static constexpr int MSG_GENDRUWO_QUAKE = 6002;
    static constexpr int MSG_GENDRUWO_UNHIDE = 6003;
    static constexpr int MSG_GENDRUWO_HIDDEN = 6004;
    static constexpr int MSG_GENDRUWO_LANDING = 60001;

    static constexpr float FULL_HP = 20;
    static constexpr float BODY_WIDTH = 80;
    static constexpr float BODY_HEIGHT = 205;
    static constexpr float CRAWL_HEIGHT = 105;
    static constexpr float FOOT_SLOPE = 45;
    static constexpr float CRAWL_RENDER_RISE = 50;
    static constexpr float RUN_SPEED = 100;
    static constexpr float CRAWL_SPEED = 750;
    static constexpr float RANGE_X = 700;
    static constexpr float RANGE_Y = 128;
    static constexpr float ACTIVATED_Y_MIN_GEND = -448;
    static constexpr float VIEW_TOLERANCE = 200;
    static constexpr int COINS = 7;
    static constexpr float COIN_AHEAD = 64;
    static constexpr int RENDER_SIZE = 256;
    static constexpr float RENDER_Y = -9;
    static constexpr float FIRST_ATTACK = 3;
    static constexpr float ATTACK_WAIT = 3;
    static constexpr float CRAWL_WAIT = 5;
    /// A hero on the ground this near (px) brings the next attempt within 0.2 s.
    static constexpr float NEAR_HERO = 100;
    static constexpr float NEAR_ATTEMPT = 0.2f;
    static constexpr float FIREBALL_CHECK = 0.1f;
    static constexpr float FIREBALL_RANGE = 300;
    static constexpr float HAND_DROP = 10;
    static constexpr float PUNCH_BELOW = -32;
    static constexpr float PUNCH_ABOVE = 200;
    static constexpr float PUNCH_RANGE = 350;
    static constexpr float PUNCH_LOS_STEP = 60;
    static constexpr float PUNCH_SPEED = 700;
    /// Nearer than this (px) the leap is chosen one time in four.
    static constexpr float LEAP_NEAR = 300;
    static constexpr float CRAWL_RANGE = 400;
    static constexpr float CRAWL_TIME = 1;
    static constexpr float LEAP_SPEED_Y = 1600;
    static constexpr float LEAP_TIME_FACTOR = 1.05f;
    static constexpr float LEAP_GRAVITY = 2;
    static constexpr float HIDDEN_AFTER = 1;
    static constexpr float SHELL_DAMAGE = 3;
    /// Raised hit point of shells and of shots at a crawling Gendruwo (px).
    static constexpr float RAISED_HIT = 20;
    static constexpr float WARD_HOP_X = 500;
    static constexpr float WARD_HOP_Y = 100;
    static constexpr float WARD_FRICTION = 0.01f;
    static constexpr float SLIDE_FRICTION_GEND = 0.05f;
    static constexpr float STOMP_GUARD = 3;
    static constexpr float FIRST_THRESHOLD = 0.66f;
    static constexpr float SECOND_THRESHOLD = 0.33f;
    static constexpr float FIRST_BERSERK = 10;
    static constexpr float SECOND_BERSERK = 14;
    static constexpr float LOW_HP = 0.4f;
    static constexpr float HIDE_LOW_HP = 30;
    static constexpr float HIDE_TIME = 60;
    static constexpr float CLOSE_ATTACK_ABOVE = 40;
    static constexpr float WALK_SCALE = 1.4f;
    static constexpr float HIT_SCALE = 2;
    static constexpr float DIE_SCALE = 0.5f;

    EnemyGend(PlatformerWorld* world, EnemyHandAttack* hand);
    ~EnemyGend() override;

    /// Starts the special attack `id` when its conditions hold; true when it
    /// started. Variants handle their own ids, then call this.
    virtual bool doSpAttack(int id);
    bool attackSpPunch();
    bool attackSpJump();
    bool attackSpCrawl();
    /// The next attempt by aggressivity; a negative one tries no more.
    void setNextAttackTime();
    void avoidFB();
    /// The berserk test of a counted hit against the last HP.
    void checkHealthProgress();
    /// Hides for `seconds`: collision off and a leap that carries it away.
    void hide(float seconds);
    /// Visible again; when its collision was off: falls back in at twice the
    /// gravity and reports MSG_GENDRUWO_UNHIDE.
    void endHide();
    bool isHiding() const { return hideTimer > 0; }
    bool isCrawling() const { return state_ == STATE_GENDRUWO_CRAWL; }
    void setHeightNormal();
    void setheightLow();
    EnemyHandAttack* getHand() const { return hand; }
    const std::vector<int>& getSpecialAttacks() const { return specialAttacks; }
    float getAttackTimer() const { return attackTimer; }
    void setAttackTimer(float seconds) { attackTimer = seconds; }
    float getBerserkTimer() const { return berserkTimer; }
    float getHideTimer() const { return hideTimer; }
    bool isHidePending() const { return hidePending; }
    float getHideDuration() const { return hideDuration; }
    float getSinceHit() const { return sinceHit; }
    virtual void onAnimationEvent(const std::string& value);
    virtual void onAnimationCompleted(const std::string& name);
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
    NodeRTT* getSkeletonWrapper() const { return wrapper; }

    // --- redefined enemy operations -------------------------------------------
    void updateLife(float dt) override;
    using Enemy::onSeeHero;
    void onSeeHero() override;
    void onUnSeeHero() override;
    bool activate() override;
    using Enemy::activate;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    bool stompedBy(Entity* stomper) override;
    void burn(bool on) override;
    bool allowFlip() override;
    engine::Vec2 getPositionCoin() override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    void onLanding(Entity* s) override;
    void onHitWall(Entity* s) override;
    void onAnimIdle() override;
    void onAnimRun() override;
    void onAnimLanding() override;
    void onAnimAttacked() override;
    void onAnimCloseAttack() override;
    void onAnimDying() override;

protected:
    /// For the variants: their skeleton and its height above the centre.
    EnemyGend(PlatformerWorld* world, EnemyHandAttack* hand, const char* skeletonName, float renderY);
    const char* activationSound() const override { return "abs-boss1"; }
    /// True for the special states of the family, the variants' included.
    virtual bool isSpecialState(int state) const;
    /// The state's own animation on entry; false when it has none here.
    virtual bool playStateAnimation(int state);
    /// Faces the hero and plays "gend": the opening of every special attack.
    void startSpecial();
    void setHandCollision(bool on);
    bool heroOnGround() const;
    float heroDX() const;

    EnemyHandAttack* hand = nullptr;
    std::vector<int> specialAttacks;
    float attackTimer = FIRST_ATTACK;
    NodeRTT* wrapper = nullptr;
    spine::SkeletonAnimation* skeleton = nullptr;
    /// HP after the previous counted hit; below 0 until the first.
    float lastHP = -1;
    float renderY = RENDER_Y;
    PlatformerWorld* world = nullptr;
    engine::Vec2 lastHitPoint;
    float sinceHit = 0;
    float fireballTimer = 0;
    float runSpeed = RUN_SPEED;
    bool lowBody = false;
    float berserkTimer = 0;
    float hideTimer = 0;
    bool hidePending = false;
    float hideDuration = 0;
    /// The leap's push-off ("jump_attack") happened: only its landing shakes
    /// the ground, not the settling of a Gendruwo that woke 1 px up.
    bool leapLaunched = false;
};
