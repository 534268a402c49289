// The long-haired ghost (Kunti): it hardly walks, hops up to throw knives at
// the hero, teleports away from ordinary hits and comes back next to the
// hero or somewhere around its home, stops to sharpen its knives after a few
// throws (the only time ordinary hits hurt it), may freeze the hero, and
// sinks slowly when it falls.
//
// Also the sub-base of the bomb and sword variants: the five hooks after the
// constructor are theirs to redefine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/enemies/Enemy.h"

class NodeRTT;
class PlatformerWorld;
namespace spine {
class SkeletonAnimation;
class SkeletonData;
}  // namespace spine

class Enemy3 : public Enemy {
public:
    // --- own states and messages -------------------------------------------------
    static constexpr int STATE_KUNTI_FREEZE = 3001;
    static constexpr int STATE_KUNTI_THROW = 3002;
    static constexpr int STATE_KUNTI_DESCENT = 3003;
    static constexpr int STATE_KUNTI_SHARPEN = 3004;
    static constexpr int MSG_KUNTI_KNIFE = 3002;
    static constexpr int MSG_KUNTI_TELEPORT_END = 3003;
    static constexpr int MSG_KUNTI_FREEZE = 3004;
    static constexpr int MSG_KUNTI_KNIFE_BOMB = 4002;
    /// The one special attack id with an attack of its own.
    static constexpr int SP_FREEZE = 1;

    // --- numbers -------------------------------------------------------------------
    static constexpr float FULL_HP = 1;
    static constexpr int COINS = 3;
    static constexpr float ACTIVATION_DIST = 500;
    static constexpr float RANGE_X = 800;
    static constexpr float RANGE_Y = 256;
    static constexpr float BODY_WIDTH = 35;
    static constexpr float BODY_HEIGHT = 90;
    static constexpr float BODY_SLOPE = 35;
    static constexpr int RENDER_SIZE = 256;
    static constexpr float RENDER_Y = -17;
    static constexpr float SHARPEN_RENDER_Y = -37;
    static constexpr float TELEPORT_HALF_RANGE = 384;
    static constexpr float TELEPORT_FADE = 0.5f;
    /// From the start of a teleport to the landing (s).
    static constexpr float TELEPORT_TIME = 0.7f;
    /// From the landing until the Kunti can be hit again (s).
    static constexpr float TELEPORT_SETTLE = 0.3f;
    /// A teleport next to the hero lands this many px from him...
    static constexpr int NEAR_MIN = 5;
    static constexpr int NEAR_MAX = 32;
    /// ...or this far ahead of him when he runs faster than RUNNING_HERO px/s.
    static constexpr float AHEAD = 120;
    static constexpr float RUNNING_HERO = 100;
    static constexpr float SHARPEN_TIME = 3;
    static constexpr int KNIVES_MIN = 3;
    static constexpr int KNIVES_MAX = 4;
    /// Past this many seconds without a knife decision, the next one throws.
    static constexpr float KNIFE_IDLE_LIMIT = 5;
    static constexpr float HOP_GRAVITY = 0.3f;
    static constexpr float HOP_SPEED = 300;
    static constexpr float HOP_TIME = 0.5f;
    static constexpr float DESCENT_SPEED = 100;
    /// After this long in the air the Kunti falls freely (s).
    static constexpr float DESCENT_LIMIT = 3;
    static constexpr float CHANCE = 0.5f;
    /// Dropped in from higher than this above the ground (px), it throws at once.
    static constexpr float HIGH_DROP = 100;
    static constexpr float GROUND_PROBE_STEP = 64;
    static constexpr float GROUND_PROBE_MAX = 600;
    static constexpr float GROUND_PROBE_PRECISION = 10;

    explicit Enemy3(PlatformerWorld* world);
    ~Enemy3() override;

    // --- sub-base hooks ----------------------------------------------------------------
    /// The filter the level asks before a water-gun shot or a melee hit (all
    /// weapons but the racket): true lets the hit land; false, the Kunti
    /// forgets the hero and teleports away.
    virtual bool onRegularHit(Entity* attacker);
    /// A hop and, at its top, a knife throw at an attackable target.
    virtual void attackKnife();
    /// 3 s of sharpening, during which ordinary hits land.
    virtual void sharpenKnife();
    /// Fades out and comes back elsewhere 0.7 s later; nothing while trapped
    /// or already teleporting.
    virtual void startTeleport();
    /// Asks the level for a knife (MSG_KUNTI_KNIFE).
    virtual void throwKnifeEvt();

    // --- operations ---------------------------------------------------------------------
    /// A thrown flying ghost touches the Kunti: true when its hit counts
    /// (one time in two), otherwise the Kunti teleports away.
    bool hitByMurvelFly();
    /// Bounds (world px) of the teleport target's x; 0 leaves a bound open.
    /// Two set bounds are put in order.
    void setTeleportRange(float min, float max);
    float getTeleportMinX() const { return teleportMinX; }
    float getTeleportMaxX() const { return teleportMaxX; }
    /// Seconds during which ordinary hits land instead of making it teleport.
    void setDodgeBlockTime(float seconds) { dodgeBlockTime = seconds; }
    float getDodgeBlockTime() const { return dodgeBlockTime; }
    bool isTeleporting() const { return teleporting; }
    float getTeleportX() const { return teleportX; }
    float getHomeX() const { return homeX; }
    float getDecisionTimer() const { return decisionTimer; }
    void setDecisionTimer(float seconds) { decisionTimer = seconds; }
    int getKnivesThrown() const { return knivesThrown; }
    int getKnivesBeforeSharpen() const { return knivesBeforeSharpen; }
    float getSharpenTimer() const { return sharpenTimer; }
    float getNearTeleportChance() const { return nearTeleportChance; }
    const std::vector<int>& getSpecials() const { return specials; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
    NodeRTT* getSkeletonWrapper() const { return skeletonWrapper; }
    /// Records the level's scorch; the Kunti never looks scorched.
    bool isBurning() const { return burning; }

    // --- redefined enemy operations ---------------------------------------------------------
    void onEnter() override;
    void onLanding(Entity* s) override;
    void onHitCeilling(Entity* s) override;
    void onAnimIdle() override;
    void onAnimJumpUp() override;
    void onAnimJumpDown() override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    bool stompedBy(Entity* stomper) override;
    void burn(bool on) override;
    /// Every comma-separated piece is an id appended to the specials.
    void setSpesials(const std::string& special) override;
    void setAggressivity(int aggressivity) override;
    bool allowFlip() override;
    void eyeBlink(bool blink) override;
    void onAnimAttacked() override;
    void onAnimCloseAttack() override;
    void onAnimLaugh() override;
    void onAnimDying() override;
    void onForcedActivate() override;
    void updateLife(float dt) override;
    void update(float dt) override;

protected:
    /// For the variants: the skeleton "anim/" + name + ".json" (and ".atlas")
    /// with `skin` ("" keeps the default), read once into `cache`.
    Enemy3(PlatformerWorld* world, const char* name, const char* skin,
           std::shared_ptr<const spine::SkeletonData>& cache);
    const char* activationSound() const override { return "enemy3"; }
    const char* deathSound() const override { return "enemy3_die"; }
    /// An event of the skeleton, told apart by its string.
    virtual void onAnimationEvent(const std::string& name);
    virtual void onAnimationCompleted(const std::string& name);
    void playAnimation(const char* name, float timeScale, bool loop);
    void decide();
    /// True when the decision is used up.
    bool attackSpecial();
    void endTeleport();
    float drawDecisionDelay() const;

    float knifeIdleTime = 0;
    spine::SkeletonAnimation* skeleton = nullptr;
    NodeRTT* skeletonWrapper = nullptr;
    PlatformerWorld* world = nullptr;
    float teleportX = 0;
    bool teleporting = false;
    float homeX = 0;
    float teleportHalfRange = TELEPORT_HALF_RANGE;
    float decisionTimer = 0;
    float sharpenTimer = 0;
    int knivesThrown = 0;
    int knivesBeforeSharpen = KNIVES_MIN;
    std::vector<int> specials;
    float flyHitChance = CHANCE;
    float nearTeleportChance = CHANCE;
    float unseenTeleportChance = CHANCE;
    float specialChance = CHANCE;
    bool knifeHop = false;
    float airTime = 0;
    float teleportMaxX = 0;
    float teleportMinX = 0;
    float dodgeBlockTime = 0;
    bool burning = false;

    static std::shared_ptr<const spine::SkeletonData> spinejsonData;
};
