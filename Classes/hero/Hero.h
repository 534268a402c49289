// The player character. It never calls the level: every report goes out as
// a `HeroMessage` code through its entity callback.
//
// This is the level's view of the hero: movement, actions, damage and the
// state queries the level reads, each with its least behaviour. Timers are
// in seconds and count down in `update`.
#pragma once

#include <string>

#include "Classes/hero/GameChar.h"

namespace spine {
class SkeletonAnimation;
}

class HeroStickObj;
class InterLevel;

class Hero : public GameChar {
public:
    /// Full health in hit points.
    static constexpr float MAX_HP = 5;
    static constexpr int START_LIVES = 3;
    /// Seconds after a hit before the next one lands.
    static constexpr float HIT_GAP = 0.5f;
    /// Default knock-back, px/s.
    static constexpr float PUSH_X = 400;
    static constexpr float PUSH_Y = 400;
    static constexpr float WARD_SPEED = 800;
    static constexpr float WARD_TIME = 0.5f;
    static constexpr float FROZEN_TIME = 3;
    static constexpr float BURN_TIME = 3;
    /// Water puts out a fire with at most this many seconds left.
    static constexpr float QUENCH_TIME = 3;
    /// The bottom must be this far below the water's top, px.
    static constexpr float QUENCH_DEPTH = 10;
    /// `jump2` jumps within this distance above the ground, px.
    static constexpr float JUMP2_REACH = 13;
    /// A water surface this far above the feet is deep water, px.
    static constexpr float DEEP_WATER_DEPTH = 60;
    /// Share of a blocked hit that still lands, by shield id.
    static constexpr float SHIELD1_PASS = 0.334f;
    static constexpr float SHIELD2_PASS = 0.2f;
    /// A ward leaves the hero hittable again this much sooner (s).
    static constexpr float WARD_GAP_CUT = 0.1f;
    /// A drowning hero sinks slowly.
    static constexpr float DROWN_GRAVITY = 0.2f;
    static constexpr float DROWN_FALL_SPEED = 80;

    explicit Hero(PlatformerWorld* world);

    // --- movement and actions -------------------------------------------------
    void setMove(bool left, bool right) override;
    /// 0 uses the hero's own jump speed (px/s).
    void jump(float vy) override;
    /// Jumps when the distance to the ground is 0 to 13 px.
    void jump2(float distanceToGround);
    /// Jumps out of quicksand.
    void jumpSand();
    bool isSanded() const { return sand_ != nullptr; }
    /// True when an attack started (then message 22).
    bool attack();
    /// True when thrown (one fireball used).
    bool throwFireball();
    /// True when thrown (one bomb used).
    bool throwBomb();
    /// Sends message 2 with the water gun in hand.
    void cekReload();
    /// Starts loading the gun: 0 water, 1 lava.
    void reload(int kind);
    bool isReloading(int& kind) const;
    void stopReload();
    /// Sends 9 (on) or 10 (off).
    void setUseLamp(bool use);
    bool isUsingLamp() const { return lampOn_; }
    /// Adds a fraction of full health.
    void heal(float fraction);
    void setSuper(bool super) { super_ = super; }
    bool isSuper() const { return super_; }
    /// Vanished for `seconds` (message 18, later 19).
    void setVanish(float seconds);
    float getVanishTime() const { return vanishTimer_; }
    void onSwitchLevel();
    void setStickObj(HeroStickObj* stick) { stick_ = stick; }
    HeroStickObj* getStickObj() const { return stick_; }
    void onFinish();
    void throwFireballSuccess();
    int getFireballCount() const { return fireballs_; }
    void setFireballCount(int n) { fireballs_ = n; }
    int getLives() const { return lives_; }
    void setLives(int lives) { lives_ = lives; }
    /// Breath while diving, 0 to 1.
    float getDiveBreath() const { return diveBreath_; }
    void startStroom();

    // --- damage and effects ----------------------------------------------------
    /// Hurts the hero by `damage` hit points with a knock-back (zero push:
    /// 400 px/s away from the attacker and 400 px/s up). Lava always hits.
    /// Returns whether the hit was taken.
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, bool shieldMayBlock);
    /// Pushed at 800 px/s.
    void ward(bool toRight);
    void burn();
    /// Returns whether the hero caught fire.
    bool setOnFire(bool fleeRight, float seconds);
    void setFrozen();
    void setGlue(float seconds);
    void setDizzy(float seconds);
    bool isDizzy() const { return dizzyTimer_ > 0; }
    void hitCrawl();
    /// The quicksand holding the hero, or null.
    void setSanded(Entity* quickSand);
    void setInDeepWater(Entity* deepWater);
    Entity* getDeepWater() const { return deepWater_; }
    /// The water's surface is more than 60 px above the feet.
    bool isInDeepWater(Entity* deepWater) const;
    /// Drowning death: health 0, slow sinking, lamp and weapon gone.
    void drown();
    /// Swallowed by quicksand: health 0 and one life less, reported as
    /// message 23; `isDied` stays false.
    void instantDie();
    /// Back to full health and alive at the same place (checkpoint retry).
    void revive();
    void onDiveBreath();
    void hitCheckPoint(const std::string& map, int id, int type);
    void setUseShield(bool use, int id);
    /// Puts out a young fire when the hero is deep enough in the water (message 21).
    void hitWater(Entity* water);
    /// Never below 0.
    void addBomb(int n);
    int getBombCount() const { return bombs_; }
    void getCheckPoint(std::string* map, int* id, int* kind) const;
    int getWeaponType() const { return weapon_; }
    /// Sends message 4.
    void setWeapon(int kind);

    // --- state queries -----------------------------------------------------------
    bool isDied() const { return died_; }
    bool isAttacked() const { return hurtTimer_ > 0; }
    bool isAttackable() const;
    bool isDancing() const { return dancing_; }
    bool isFrozen() const { return frozenTimer_ > 0; }
    bool isOnFire() const { return fireTimer_ > 0; }
    bool isGlued() const { return glueTimer_ > 0; }
    bool isSlip() const { return slip_; }
    bool isCrawling() const { return crawling_; }
    /// A worn shield blocks only while the hero is free to hold it up.
    bool isShieldWorks() const;
    bool isUsingShield() const { return usingShield_; }

    // --- carried record ------------------------------------------------------------
    void setInterLevelData(InterLevel& record) const;
    void getInterLevelData(const InterLevel& record);

    void update(float dt) override;

    /// Read directly by the level.
    bool diving = false;
    /// Remaining fire immunity, s.
    float antiFlameTime = 0;
    int bulletType = 0;

private:
    /// The skeleton the hero shows now (the plain one until dive and lamp exist).
    spine::SkeletonAnimation* currentSkeleton_ = nullptr;
    void die();

    int lives_ = START_LIVES;
    int fireballs_ = 0;
    int bombs_ = 0;
    int weapon_ = 0;
    bool lampOn_ = false;
    bool super_ = false;
    bool died_ = false;
    /// Keeps the death report to one per life.
    bool deathReported_ = false;
    bool drowning_ = false;
    bool dancing_ = false;
    bool slip_ = false;
    bool crawling_ = false;
    bool usingShield_ = false;
    int shieldId_ = 0;
    bool reloading_ = false;
    int reloadKind_ = 0;
    float vanishTimer_ = 0;
    float hurtTimer_ = 0;
    float sinceHit_ = HIT_GAP;
    float wardTimer_ = 0;
    float frozenTimer_ = 0;
    float fireTimer_ = 0;
    float glueTimer_ = 0;
    float dizzyTimer_ = 0;
    float stroomTimer_ = 0;
    float diveBreath_ = 1;
    Entity* sand_ = nullptr;
    Entity* deepWater_ = nullptr;
    HeroStickObj* stick_ = nullptr;
    std::string cpMap_;
    int cpId_ = 0;
    int cpKind_ = 0;
};
