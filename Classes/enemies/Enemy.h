// Base of every enemy kind: a walking character that sleeps (invisible, no
// gravity, no collisions) until the hero comes near, then wakes, checks for
// the hero with its level at random intervals and runs its kind's AI tick.
//
// An enemy reports to its level only by the message codes below through
// `Entity::sendMessage`; the level installs the callback when it places the
// enemy and answers by calling the public operations.
//
// Hooks: unless a line says otherwise the base body is what a kind gets when
// it does not override, and an override that extends it calls `Enemy::` first.
#pragma once

#include <string>

#include "engine/base/Value.h"
#include "framework/physics/WalkEntity.h"
#include "framework/scene/Delayer.h"

class EnemyHP;
namespace spine {
class SkeletonAnimation;
}

class Hero;

class Enemy : public WalkEntity {
public:
    // --- kind constants (`getEnemyType`) --------------------------------------
    static constexpr int MURVEL = 1;
    static constexpr int MURVEL_LASER = 2;
    static constexpr int SUSTER = 3;
    static constexpr int SUSTER_SKATE = 4;
    static constexpr int KUNTI = 5;
    static constexpr int KUNTI_WALL = 6;
    static constexpr int SKELETON = 7;
    static constexpr int SKELETON_FIRE = 8;
    static constexpr int GENDRUWO = 9;
    static constexpr int KUYANG = 10;
    static constexpr int SUSTER_SHOOT = 11;
    static constexpr int SKELETON_BIG = 12;
    static constexpr int SKELETON_SWORD = 13;
    static constexpr int MURVEL_MUMMY = 14;
    static constexpr int MURVEL_BOSS = 15;
    static constexpr int MURVEL_KUNGFU = 16;
    static constexpr int SNOW_MONSTER = 17;
    static constexpr int ARMOR = 18;
    static constexpr int TUYUL = 19;
    static constexpr int BUTO = 20;
    static constexpr int MURVEL_DIVE = 21;
    static constexpr int KUNTI_WALL_DIVE = 22;
    static constexpr int MURVEL_BOSS_LASER = 23;
    static constexpr int KUNTI_BOSS = 24;
    static constexpr int SKELL_PIRATE = 25;
    static constexpr int ZOMBIE = 26;
    /// Stored by no class; kept because saved data may name it.
    static constexpr int MURVEL_LASER_V1 = 201;

    // --- states on top of the walking states 0..4 -----------------------------
    static constexpr int STATE_INACTIVE = 100;
    static constexpr int STATE_ATTACKED = 101;
    static constexpr int STATE_CLOSE_ATTACK = 102;
    static constexpr int STATE_LAUGH = 103;
    static constexpr int STATE_DYING = 104;

    // --- message codes to the level -------------------------------------------
    static constexpr int MSG_CHECK_HERO = 1;
    static constexpr int MSG_REMOVE = 2;
    static constexpr int MSG_CLOSE_ATTACK = 3;
    static constexpr int MSG_ATTACKED = 4;
    static constexpr int MSG_SHOW_IN_DARK = 5;
    static constexpr int MSG_DROP_COINS = 6;
    static constexpr int MSG_ACTIVATED = 7;
    static constexpr int MSG_DEACTIVATED = 8;
    static constexpr int MSG_TRAPPED = 9;
    static constexpr int MSG_BUBBLE = 10;

    // --- numbers ----------------------------------------------------------------
    static constexpr float DEFAULT_HP = 3;
    /// Sight limits while awake and while asleep, feet to feet (px).
    static constexpr float HERO_RANGE_X = 500;
    static constexpr float HERO_RANGE_Y_PLUS = 128;
    static constexpr float HERO_RANGE_Y_MIN = -128;
    static constexpr float ACTIVATED_DIST = 400;
    static constexpr float ACTIVATED_Y_PLUS = 64;
    static constexpr float ACTIVATED_Y_MIN = -100;
    static constexpr float IN_VIEW_TOLERANCE = 100;
    static constexpr float WARM_UP_CREATED = 1.0f;
    static constexpr float WARM_UP_ACTIVATED = 0.5f;
    static constexpr float NORMAL_FRICTION = 0.5f;
    static constexpr float SLIDE_FRICTION = 0.02f;
    /// Knock-back of a hit without a push (px/s).
    static constexpr float KNOCK_X = 400;
    static constexpr float KNOCK_Y = 300;
    static constexpr float HIT_IMMUNITY = 0.5f;
    static constexpr float RECOVERY_DELAY = 0.5f;
    static constexpr float DARK_TIME = 1.5f;
    static constexpr float VANISH_TIME = 1.0f;
    static constexpr float PASS_MARGIN = 32;
    static constexpr float SLIP_TIME = 0.3f;
    /// Below this y (px) an enemy has fallen out of the map.
    static constexpr float FALL_OUT_Y = -10;
    static constexpr int RECOVERY_DELAY_ID = 1;

    Enemy();
    ~Enemy() override;

    // --- virtual operations, in slot order --------------------------------------
    /// Takes a hit when attackable: HP down, knock-back by `push` (px/s; zero:
    /// 400 away and 300 up), hurt state, 0.5 s immunity and MSG_ATTACKED
    /// unless the attacker is lava or a spike. True when the hit counted.
    virtual bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint);
    /// `attackedBy` with damage 1 and a sideways push of 400 px/s away from the stomper.
    virtual bool stompedBy(Entity* stomper);
    /// The scorched look on or off; each kind defines it.
    virtual void burn(bool on) = 0;
    /// Once, after the level configured and placed the enemy. Empty.
    virtual void onReady();
    /// The map property `special`. Empty.
    virtual void setSpesials(const std::string& special);
    /// The hero check's positive answer: wakes a sleeping enemy by its
    /// activation rules, then takes the hero as target.
    virtual void onSeeHero(Hero* hero, bool heroAttackable);
    /// The hero check's negative answer: forgets the target.
    virtual void onUnSeeHero();
    /// 0 to 3.
    virtual void setAggressivity(int aggressivity);
    /// Wakes when asleep, faces the target, STATE_CLOSE_ATTACK, MSG_CLOSE_ATTACK.
    virtual void closeAttack(engine::Node* target);
    /// Turns around.
    virtual void flip();
    /// False while asleep, without collision, invisible, dead or immune.
    virtual bool isAttackable();
    /// A hero event forwarded by the level. Empty.
    virtual void onHeroEvent(Hero* hero, int event);
    /// Back to sleep: delays cleared, actions stopped, invisible, no gravity
    /// or collisions, MSG_DEACTIVATED.
    virtual void deactivate();
    virtual bool isActivated();
    /// Back to the start position, asleep, full HP, not burning, not trapped.
    virtual void reset();
    /// Wakes: STATE_IDLE, MSG_ACTIVATED, fade-in, gravity and collisions on.
    virtual bool activate();
    /// Offset from the position where the level makes the coins; (0, 0).
    virtual engine::Vec2 getPositionCoin();
    /// Caught in quicksand: no more hero checks or AI ticks until `reset`.
    virtual void setTrapped();
    /// False while trapped.
    virtual bool canAttack();
    /// May a turn marker turn the enemy; true.
    virtual bool allowFlip();
    virtual void eyeBlink(bool blink);
    virtual void clearAnimations();
    virtual void onAnimAttacked();
    virtual void onAnimCloseAttack();
    virtual void onAnimLaugh();
    virtual void onAnimDying();
    /// `activate`, a short warm-up, then faces the target.
    virtual void onForcedActivate();
    /// Starts the 1 s death blink that ends in MSG_REMOVE.
    virtual void vanish();
    /// An awake, warmed-up enemy was told it sees the hero. Empty.
    virtual void onSeeHero();
    /// The kind's AI tick (s), once warmed up. Empty.
    virtual void updateLife(float dt);
    virtual void showHPBar();
    /// Random seconds to the next hero check, shorter when more aggressive.
    virtual float getCheckHeroTime();
    /// A delay drawn by aggressivity (s): 1 below 0, then shorter draws
    /// for the bolder kinds; the hero checks and the ghosts' hops share it.
    float drawDelayByAggressivity() const;

    // --- redefined world hooks ---------------------------------------------------
    void update(float dt) override;
    void onHitWall(Entity* s) override;
    void onLanding(Entity* s) override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;

    // --- kind and hit points -----------------------------------------------------
    int getEnemyType() const { return enemyType; }
    bool hasDied() const { return hp <= 0; }
    /// Sets full and current hit points.
    void setFullHP(float value);
    float getFullHP() const { return fullHP; }
    float getHP() const { return hp; }
    void heal();
    int getAggressivity() const { return aggressivity; }

    // --- sight limits (px) -------------------------------------------------------
    void setActivatedDist(float distance) { activatedDist = distance; }
    float getActivatedDist() const { return activatedDist; }
    void setActivatedYPlus(float value) { activatedYPlus = value; }
    float getActivatedYPlus() const { return activatedYPlus; }
    float getActivatedYMin() const { return activatedYMin; }
    float getHeroRangeX() const { return heroRangeX; }
    float getHeroRangeYPlus() const { return heroRangeYPlus; }
    float getHeroRangeYMin() const { return heroRangeYMin; }
    /// Drops the target; the next hero check comes after `seconds`.
    void setNextCheckHero(float seconds);

    // --- waking ----------------------------------------------------------------------
    void setSelfActivation(bool self) { selfActivation = self; }
    bool isSelfActivation() const { return selfActivation; }
    void setPassMode(bool pass) { passMode = pass; }
    bool isPassMode() const { return passMode; }
    /// STATE_IDLE at once; `activate()` after `delay` s.
    void activate(float delay);
    /// Takes the hero as target; `onForcedActivate()` after `delay` s.
    void forcedActivate(Hero* hero, float delay);
    Hero* getTargetHero() const { return targetHero; }
    /// Collision off, then MSG_REMOVE.
    void die();
    void setNotAttackable(float seconds) { notAttackableTimer = seconds; }
    bool isTrapped() const { return trapped; }

    // --- coins -------------------------------------------------------------------------
    bool isHaveCoin() const { return haveCoin; }
    void setHaveCoin(bool have) { haveCoin = have; }
    int getNumCoins() const { return numCoins; }

    // --- map data -----------------------------------------------------------------------
    /// Stores the map object id (TID) and the start position for `reset`.
    void setInitialData(int tid, const engine::Vec2& position);
    const engine::Vec2& getInitialPosition() const { return initialPosition; }
    void setDictionary(const engine::ValueMap& properties);
    const engine::ValueMap& getDictionary() const { return dictionary; }

    // --- ice and darkness ------------------------------------------------------------------
    void setSlip();
    void endSlip();
    bool isLanding() const { return landedTime < 0.1f; }
    void setInDark() { inDarkTimer = DARK_TIME; }
    void setDarkLightTime(float seconds) { darkLightTimer = seconds; }
    bool isInDark() const { return inDarkTimer > 0 && darkLightTimer <= 0; }

    /// The kind's skeleton, "anim/" + name + ".json" (empty: the kind has none).
    const std::string& getSkeletonName() const { return skeletonName; }
    /// What shows the enemy: the skeleton a kind builds itself (set in its
    /// constructor), else, once it is in a world, the skeleton named by
    /// `setSkeleton` or a box named after the missing skeleton file.
    engine::Node* getLook() const { return look; }
    /// Builds the look on the first entry. An override must call the base.
    void onEnter() override;
    /// True when track 0 of `skeleton` plays the animation `name`.
    static bool isAnimationPlaying(const spine::SkeletonAnimation* skeleton, const std::string& name);
    EnemyHP* getHPBar() const { return hpBar; }
    /// True once MSG_REMOVE went out; the level hears it once per life.
    bool isRemoveReported() const { return removeReported; }
    float getWarmUpTimer() const { return warmUpTimer; }
    float getCheckHeroTimer() const { return checkHeroTimer; }

protected:
    /// Names the kind's skeleton ("anim/" + name + ".json" with its ".atlas"),
    /// drawn at `scale` with its origin `y` px above the enemy's centre. A
    /// derived kind's call replaces its base kind's.
    void setSkeleton(const std::string& name, float y, float scale = 1);
    /// Faces right (+1) when x lies right of the enemy, else left (-1).
    void faceTo(float x);
    void stepDead(float dt);
    void stepActive(float dt);
    void stepInactive(float dt);
    /// Sound keys of the kind; empty plays nothing.
    virtual const char* activationSound() const { return ""; }
    virtual const char* deathSound() const { return ""; }
    void playSound(const char* key) const;
    /// MSG_REMOVE, at most once until `reset`: an enemy that fell out of the
    /// map or finished its blink would otherwise report its death again each
    /// frame the level keeps it.
    void reportRemove();

    float darkLightTimer = 0;
    float inDarkTimer = 0;
    int enemyType = 0;
    int numCoins = 1;
    Hero* targetHero = nullptr;
    bool heroAttackable = true;
    float activatedDist = ACTIVATED_DIST;
    float activatedMinDist = 0;
    float activatedYPlus = ACTIVATED_Y_PLUS;
    float activatedYMin = ACTIVATED_Y_MIN;
    float activationRadius = 0;
    float warmUpTimer = WARM_UP_CREATED;
    Delayer delayer;
    float normalFriction = NORMAL_FRICTION;
    float fullHP = DEFAULT_HP;
    float hp = DEFAULT_HP;
    float heroRangeX = HERO_RANGE_X;
    float heroRangeYPlus = HERO_RANGE_Y_PLUS;
    float heroRangeYMin = HERO_RANGE_Y_MIN;
    float checkHeroTimer = 0;
    float vanishTimer = 0;
    int aggressivity = 0;
    float stateLockTimer = 0;
    bool trapped = false;
    float hpBarOffsetY = 20;
    float slipTimer = 0;
    bool passedOver = false;
    bool selfActivation = true;
    float notAttackableTimer = 0;
    bool haveCoin = true;
    bool passMode = false;
    engine::ValueMap dictionary;
    engine::Vec2 initialPosition;
    float landedTime = 10;
    std::string skeletonName;
    float skeletonY = 0;
    float skeletonScale = 1;
    engine::Node* look = nullptr;
    EnemyHP* hpBar = nullptr;
    bool removeReported = false;
};
