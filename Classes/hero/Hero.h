// The player character. It never calls the level: every report goes out as
// a `HeroMessage` code through its entity callback.
//
// One class over four files: Hero.cpp (body, skeletons, animations and their
// listeners, lamp), HeroMove.cpp (frame step, walking, jumping, crawling,
// diving, landing), HeroAttack.cpp (weapons, swings, throws, combo) and
// HeroDamage.cpp (hits, shields, death, revival, timed conditions, carry-over).
//
// States: the walking states 0..4 of `WalkEntity` and the hero's own from
// 100. Every state change goes through `isAllowStateChange` (the rules in
// HeroMove.cpp); `onStateChanged` picks the animation. Timers are in seconds;
// each counts down in `update` and ends its condition exactly once.
#pragma once

#include <string>

#include "Classes/hero/GameChar.h"
#include "framework/scene/Delayer.h"

namespace spine {
class SkeletonAnimation;
class Bone;
class TrackEntry;
}  // namespace spine

namespace engine {
class MotionStreak;
class Sprite;
}  // namespace engine

class HeroStickObj;
class InterLevel;
class NodeRTT;
class QuickSand;

class Hero : public GameChar {
public:
    static constexpr int HERO_STATE_ATTACK = 100;
    static constexpr int HERO_STATE_HURT = 101;
    static constexpr int HERO_STATE_RELOAD = 102;
    static constexpr int HERO_STATE_DEAD = 103;
    static constexpr int HERO_STATE_BURNT = 107;
    static constexpr int HERO_STATE_THROW = 108;
    static constexpr int HERO_STATE_STUCK = 109;
    static constexpr int HERO_STATE_SHOCK = 110;
    static constexpr int HERO_STATE_DANCE = 111;
    static constexpr int HERO_STATE_THROW_BOMB = 112;
    static constexpr int HERO_STATE_WARD = 113;
    static constexpr int HERO_STATE_SLIP = 114;
    static constexpr int HERO_STATE_DIZZY = 115;

    // --- body ---------------------------------------------------------------
    static constexpr float BODY_WIDTH = 35;
    static constexpr float BODY_HEIGHT = 90;
    static constexpr float BODY_SLOPE = 45;
    static constexpr float CRAWL_WIDTH = 50;
    static constexpr float CRAWL_HEIGHT = 40;
    static constexpr float CRAWL_SLOPE = 5;
    static constexpr float DIVE_WIDTH = 70;
    static constexpr float DIVE_HEIGHT = 40;
    static constexpr float WALK_SPEED = 400;
    static constexpr float CRAWL_SPEED = 150;
    static constexpr float DIVE_SPEED = 100;
    static constexpr float AIR_FRICTION = 0.1f;
    static constexpr float WARD_FRICTION = 0.1f;
    static constexpr int RENDER_SIZE = 256;
    static constexpr float RENDER_Y = -14;
    /// Full health in hit points.
    static constexpr float MAX_HP = 5;
    static constexpr int START_LIVES = 3;
    static constexpr float START_LOCK = 0.2f;
    static constexpr float START_LAST_ATTACKED = 4;

    // --- movement -----------------------------------------------------------
    /// |vx| above this (px/s) turns the hero to its motion.
    static constexpr float FACING_SPEED = 6;
    static constexpr float GLUE_JUMP = 200;
    static constexpr float GLUE_HOP_X = 50;
    static constexpr float SWIM_UP = 200;
    /// `jump2` jumps only while the ground is closer than this (px).
    static constexpr float JUMP2_REACH = 13;
    /// Deeper than this (px) in quicksand the hero cannot jump out.
    static constexpr float SAND_JUMP_DEPTH = 30;
    /// A water surface this far above the feet is deep water, px.
    static constexpr float DEEP_WATER_DEPTH = 60;
    static constexpr float DEEP_WATER_HOLD = 0.1f;
    static constexpr float DIVE_GRAVITY = 0.2f;
    static constexpr float DIVE_FALL_SPEED = 80;
    static constexpr float CRAWL_PROBE_UP = 120;
    static constexpr float EDGE_LOCK = 0.2f;
    static constexpr float LOUD_LANDING = -400;
    static constexpr float HURT_MAX_VY = 200;
    static constexpr float FIRE_WALL_STEP = 4;
    static constexpr float IDLE_TIME_SCALE = 0.4f;
    static constexpr float RUN_TIME_SCALE = 1.3f;
    static constexpr float JUMP_TIME_SCALE = 0.4f;
    /// Pi as the game's angles use it.
    static constexpr float PI_314 = 3.14f;

    // --- attacks ------------------------------------------------------------
    static constexpr float ATTACK_TIME_SCALE = 1.3f;
    static constexpr float RUN_ATTACK_START = 0.165f;
    static constexpr float RUN_ATTACK_END = 0.363f;
    static constexpr float ANGRY_TIME = 1;
    static constexpr int SWING_TIMER_ID = 1;
    /// The hit object is live at most this long into a swing (s).
    static constexpr float SWING_MAX = 0.5f;
    /// ...and stays live this long after the swing ends (s).
    static constexpr float SWING_TAIL = 0.1f;
    static constexpr float HIT_REACH = 50;
    static constexpr float HIT_REACH_BIG = 100;
    static constexpr float HIT_MAX_ANGLE = 80;
    static constexpr float COMBO_PLUNGE = -500;
    static constexpr float RIBBON_FADE = 0.3f;
    static constexpr float RIBBON_MIN_SEG = 5;
    static constexpr float RIBBON_STROKE = 12;
    static constexpr float RIBBON_TURN = -14;

    // --- damage and conditions ----------------------------------------------
    /// Seconds after a hit before the next one lands.
    static constexpr float HIT_GAP = 0.5f;
    static constexpr float PUSH_X = 400;
    static constexpr float PUSH_Y = 400;
    static constexpr float PUSH_Y_SLOPE = 500;
    static constexpr float ATTACKER_FAST = 250;
    static constexpr float WARD_SPEED = 800;
    static constexpr float WARD_LAST_ATTACKED = 0.4f;
    static constexpr float HURT_DELAY = 0.5f;
    static constexpr float AFTER_HIT_INVINCIBLE = 2;
    static constexpr float REVIVE_INVINCIBLE = 2;
    static constexpr float WALL_SHIELD_WINDOW = 0.6f;
    static constexpr float WALL_SHIELD_TIME = 2;
    /// Share of a blocked hit that still lands, by shield id.
    static constexpr float SHIELD1_PASS = 0.334f;
    static constexpr float SHIELD2_PASS = 0.2f;
    static constexpr float PANT_FRACTION = 0.21f;
    static constexpr float PANT_TIME = 3;
    static constexpr float FROZEN_TIME = 3;
    static constexpr float FROZEN_RESTITUTION = 0.7f;
    static constexpr float ICE_PICTURE_Y = 8;
    static constexpr float ICE_WIDTH = 60;
    static constexpr float ICE_HEIGHT = 100;
    /// Water puts out a fire with less than this many seconds left.
    static constexpr float QUENCH_TIME = 3;
    /// The water's top must be this far above the feet, px.
    static constexpr float QUENCH_DEPTH = 10;
    static constexpr float SLIP_PUSH = 200;
    static constexpr float SLIP_MAX_SPEED = 400;
    static constexpr int VANISH_OPACITY = 90;
    static constexpr int BLINK_OPACITY = 50;
    static constexpr float BLINK_PERIOD = 0.2f;
    static constexpr float DROWN_GRAVITY = 0.2f;
    static constexpr float DROWN_FALL_SPEED = 80;
    /// Breath lost per second of diving (a full breath lasts about 16.7 s).
    static constexpr float BREATH_USE = 0.06f;
    static constexpr float BREATH_SOUND_BELOW = 0.8f;
    static constexpr float SURFACE_STOP = 15;
    static constexpr float BUBBLE_MIN = 0.1f;
    static constexpr float BUBBLE_MAX = 1.0f;
    static constexpr float DROWN_BUBBLE_MAX = 0.3f;

    explicit Hero(PlatformerWorld* world);
    ~Hero() override;

    // --- movement (HeroMove.cpp) ----------------------------------------------
    /// The frame's horizontal input.
    void setMove(bool left, bool right) override;
    /// Jump from the ground (the argument is ignored); swims up while diving.
    void jump(float vy) override;
    /// Jump pressed while falling; jumps when the ground is 0 to 13 px below (exclusive).
    void jump2(float distanceToGround);
    /// Jumps out of quicksand (no more than 30 px deep).
    void jumpSand();
    void hitCrawl();
    void startCrawl();
    void endCrawl();
    bool isCrawling() const { return crawling_; }
    bool isLanding() const { return getState() == STATE_LANDING; }
    void onSwitchLevel();
    void onFinish();
    void setUncontrollable(float seconds) { uncontrollableTime_ = seconds; }
    void setUncontrollable(bool blocked) { controlsBlocked_ = blocked; }
    bool isUncontrollable() const;
    void setUnmovable(float seconds) { unmovableTime_ = seconds; }
    bool isUnmovable() const { return unmovableTime_ > 0; }
    void resetRotation();
    /// The level calls it every frame the hero touches deep water.
    void setInDeepWater(Entity* deepWater);
    Entity* getDeepWater() const { return deepWater_; }
    /// The zone's top is more than 60 px above the feet.
    bool isInDeepWater(Entity* deepWater) const;
    void checkDiveStart();
    void checkDiveStop();
    void outDeepWater();
    void onStartDive();
    void onFinishDive();
    bool isSuper() const { return superMode_; }
    void setSuper(bool super) { superMode_ = super; }

    // --- looks and animations (Hero.cpp) ---------------------------------------
    void setUseLamp(bool on);
    bool isUsingLamp() const { return usingLamp_; }
    /// Plays `name` on track 0 of the current skeleton.
    void setAnimation(const std::string& name, bool loop, float timeScale);
    /// The named animation is the current one on track 0 of the current skeleton.
    bool isAnimationPlaying(const std::string& name) const;
    const std::string& getCurrentAnimation() const { return currentAnimation_; }
    spine::SkeletonAnimation* getCurrentSkeleton() const { return currentSkeleton_; }
    spine::SkeletonAnimation* getHeroSkeleton() const { return heroSkeleton_; }
    spine::SkeletonAnimation* getLampSkeleton() const { return lampSkeleton_; }
    spine::SkeletonAnimation* getDiveSkeleton() const { return diveSkeleton_; }
    void pause() override;
    void resume() override;
    /// Drops every pending timed callback: none may run once the hero left its world.
    void onExit() override;

    // --- attacks and throws (HeroAttack.cpp) -----------------------------------
    /// Equips a weapon kind (0 none, `Weapon::STICK` 1 to `Weapon::SWORD` 6).
    void setWeapon(int kind);
    int getWeaponType() const { return weaponType_; }
    bool isUsingStick() const;
    bool isUsingGun() const;
    bool isUsingSpear() const;
    void setStickObj(HeroStickObj* stick) { hitObject_ = stick; }
    HeroStickObj* getStickObj() const { return hitObject_; }
    /// True when an attack was asked for (then message 22).
    bool attack();
    bool isAbleToAttack() const;
    void setStickAttacking(bool on);
    bool isStickAttacking() const { return stickAttacking_; }
    bool throwFireball();
    void throwFireballSuccess();
    void addFireball(int n) { fireballs_ += n; }
    int getFireballCount() const { return fireballs_; }
    void setFireballCount(int n) { fireballs_ = n; }
    /// Starts the throw; the bomb leaves (and is counted) at the animation's event.
    bool throwBomb();
    /// Never below 0.
    void addBomb(int n);
    int getBombCount() const { return bombs_; }
    /// Sends message 2 with the water gun in hand.
    void cekReload();
    /// Starts loading the gun: 0 water, 1 lava, 3 toxic.
    void reload(int liquid);
    bool isReloading(int& liquid) const;
    void stopReload();
    bool setComboAttack(float seconds);
    bool isComboAttacking() const { return comboTime_ > 0; }
    /// Blows of the running colosseum combo counted so far (0 when none runs).
    int getComboCount() const { return comboCount_; }
    void endComboAttack();
    engine::MotionStreak* getRibbon() const { return ribbon_; }

    // --- damage and conditions (HeroDamage.cpp) --------------------------------
    bool isAttackable() const;
    /// Hurts the hero by `damage` hit points with a knock-back (zero push:
    /// the default one away from the attacker). Lava always hits.
    /// Returns whether the hit was taken.
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, bool blockable);
    void ward(const engine::Vec2& push);
    /// Pushed at 800 px/s.
    void ward(bool toRight);
    void _setAttackable();
    void setInvincible(float seconds) { invincibleTime_ = seconds; }
    void setInvincible2(float seconds) { invincible2Time_ = seconds; }
    float getLastAttackedTime() const { return lastAttackedTime_; }
    bool isAttacked() const { return getState() == HERO_STATE_HURT; }
    void setUseShield(bool on, int id);
    bool isUsingShield() const { return usingShield_; }
    int getShieldId() const { return shieldId_; }
    bool isShieldWorks() const;
    void checkShieldVisibility();
    void resetPose();
    void setHPValue(float fraction);
    void heal(float fraction);
    void setFullHP(float hp);
    int getLives() const { return lives_; }
    void setLives(int lives) { lives_ = lives; }
    /// True once the hero has died in this life, whatever killed him.
    bool isDied() const { return died_; }
    /// Swallowed by quicksand: health 0, one life less, message 23.
    void instantDie() override;
    void instantDie2();
    void fallDie();
    /// Drowning death: health 0, slow sinking, lamp and weapon gone.
    void drown();
    /// Back to full health and alive at the same place (checkpoint retry).
    void revive();
    bool setOnFire(bool fleeRight, float seconds);
    void onEndFire(bool pant);
    bool isOnFire() const { return fireTime_ > 0; }
    float getFireTime() const { return fireTime_; }
    void setFireTime(float seconds) { fireTime_ = seconds; }
    /// Puts out a young fire when the hero is deep enough in the water (message 21).
    void hitWater(Entity* water);
    void setAntiFlame(float seconds);
    /// Tints the skeleton dark (after lava).
    void burn();
    bool isPanting() const;
    void setPantAnim(float seconds) { pantTime_ = seconds; }
    void setFrozen();
    bool isFrozen() const { return frozenTime_ > 0; }
    void setGlue(float seconds);
    bool isGlued() const { return glueTime_ > 0; }
    void endGlue();
    void setSanded(QuickSand* quickSand);
    bool isSanded() const { return quicksand_ != nullptr; }
    void endSanded();
    void startStroom();
    void setDizzy(float seconds);
    bool isDizzy() const { return dizzyTime_ > 0; }
    void endDizzy();
    void setSlip(float seconds);
    bool isSlip() const { return slipTime_ > 0; }
    void endSlip();
    void dance(float seconds);
    bool isDancing() const { return getState() == HERO_STATE_DANCE; }
    bool setVanish(float seconds);
    void endVanish();
    float getVanishTime() const { return vanishTime_; }
    void onDiveBreath();
    float getDiveBreath() const { return diveBreath_; }
    void stopDiveAttacked();
    void hitCheckPoint(const std::string& map, int id, int type);
    void getCheckPoint(std::string* map, int* id, int* type) const;
    bool haveCheckPoint() const { return !checkPointMap_.empty(); }

    // --- carried record ------------------------------------------------------------
    void setInterLevelData(InterLevel& record) const;
    void getInterLevelData(const InterLevel& record);

    void update(float dt) override;
    void onHitWall(Entity* s) override;
    void onLanding(Entity* s) override;
    void onHitCeilling(Entity* s) override;
    void onHitStatic(Entity* s) override;
    bool onEdge(Entity* s) override;
    void onAnimIdle() override;
    void onAnimJumpUp() override;
    void onAnimJumpDown() override;
    void onAnimLanding() override;
    void onAnimRun() override;
    void onAnimAttacked();
    void onAnimDive();
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;

    /// Dive mode; read directly by the level.
    bool diving = false;
    /// Remaining fire immunity, s; read directly by the level.
    float antiFlameTime = 0;
    /// The liquid in the water gun (0 water, 1 lava, 3 toxic).
    int bulletType = 0;

private:
    void buildSkeletons();
    void installListeners(spine::SkeletonAnimation* skeleton);
    void onAnimationComplete(spine::TrackEntry* entry);
    void onAnimationEvent(const std::string& value);
    void checkAnimationSwitch();
    void showLampLook();
    void showNormalLook();
    void switchOn(NodeRTT* node);
    static void switchOff(NodeRTT* node);
    void setSlotVisible(spine::SkeletonAnimation* skeleton, const char* slot, bool visible);
    void playDive(const std::string& name, bool loop, float timeScale = 1);
    std::string idleName() const;

    void stepTimers(float dt);
    void stepSlip(float dt);
    void stepDeepWater(float dt);
    void stepBreath(float dt);
    void checkEndCrawl();
    void setBody(float w, float h, float slope, bool keepSide);

    void startAttackState();
    void playAttackAnimation();
    void placeHitObject();
    void startRibbon();
    void stepRibbon(float dt);
    void hitObjectOff();

    void die();
    void endConditionsOnDeath();
    void onEndFrozen();
    void endGlueState();
    void endSlipState();
    void playDeathAnimation();

    static void playSound(const char* key);
    static void stopSound(const char* key);

    float slipTime_ = 0;
    float dizzyTime_ = 0;
    QuickSand* quicksand_ = nullptr;
    float danceTime_ = 0;
    bool drowning_ = false;
    spine::SkeletonAnimation* heroSkeleton_ = nullptr;
    spine::SkeletonAnimation* lampSkeleton_ = nullptr;
    spine::SkeletonAnimation* diveSkeleton_ = nullptr;
    spine::SkeletonAnimation* currentSkeleton_ = nullptr;
    NodeRTT* heroRender_ = nullptr;
    NodeRTT* lampRender_ = nullptr;
    NodeRTT* diveRender_ = nullptr;
    bool usingLamp_ = false;
    float uncontrollableTime_ = 0;
    int lives_ = START_LIVES;
    Delayer delayer_;
    HeroStickObj* hitObject_ = nullptr;
    spine::Bone* weaponBone_ = nullptr;
    spine::Bone* diveWeaponBone_ = nullptr;
    float angryTime_ = 0;
    int fireballs_ = 0;
    int bombs_ = 0;
    bool deathReported_ = false;
    bool died_ = false;
    bool pendingSwitch_ = false;
    std::string currentAnimation_;
    bool stickAttacking_ = false;
    int weaponType_ = -1;
    float airFriction_ = AIR_FRICTION;
    float savedFriction_ = 0;
    float invincibleTime_ = 0;
    float invincible2Time_ = 0;
    float glueTime_ = 0;
    float vanishTime_ = 0;
    float lastAttackedTime_ = START_LAST_ATTACKED;
    bool moveHeld_ = false;
    bool moveLeft_ = false;
    bool moveRight_ = false;
    engine::Sprite* icePicture_ = nullptr;
    float frozenTime_ = 0;
    bool fleeRight_ = false;
    float fireTime_ = 0;
    float pantTime_ = 0;
    bool controlsBlocked_ = false;
    float ribbonClock_ = 0;
    engine::Vec2 ribbonPoint_{-30, 60};
    engine::Vec2 ribbonPivot_{0, 0};
    engine::MotionStreak* ribbon_ = nullptr;
    float startLockTime_ = START_LOCK;
    std::string checkPointMap_;
    int checkPointId_ = 0;
    int checkPointType_ = 0;
    bool crawling_ = false;
    bool usingShield_ = false;
    int shieldId_ = 1;
    bool superMode_ = false;
    float deepWaterTime_ = 0;
    Entity* deepWater_ = nullptr;
    float diveBreath_ = 0;
    float bubbleTime_ = 0;
    float unmovableTime_ = 0;
    float comboTime_ = 0;
    int comboCount_ = 0;
};
