// The shrouded ghost: bound in its shroud it cannot walk, so it hops toward
// where it faces, turns at walls, jumps onto one-tile steps and, when its map
// object lists them, slides, pounces or breathes fire at the hero.
//
// Also the sub-base of the laser, kung-fu and mummy ghosts: the six hooks
// after the constructor are theirs to redefine; an override that extends a
// hook calls `Enemy1::` where it says so.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/enemies/Enemy.h"

class PlatformerWorld;
class NodeRTT;
namespace spine {
class SkeletonAnimation;
class SkeletonData;
}  // namespace spine

class Enemy1 : public Enemy {
public:
    // --- own states and messages -------------------------------------------------
    static constexpr int STATE_MURVEL_SLIDE = 1001;
    static constexpr int STATE_MURVEL_BLOW = 1002;
    static constexpr int MSG_MURVEL_FIRE_BREATH = 1001;

    // --- special attacks (map property `special`) ---------------------------------
    static constexpr int SP_SLIDING = 1;
    static constexpr int SP_POUNCE = 2;
    static constexpr int SP_FIRE_BREATH = 3;

    // --- numbers -------------------------------------------------------------------
    static constexpr float BODY_WIDTH = 40;
    static constexpr float BODY_HEIGHT = 105;
    static constexpr float BODY_SLOPE = 35;
    static constexpr float JUMP_SPEED = 300;
    static constexpr float HOP_SPEED = 200;
    static constexpr float RANGE_Y_PLUS = 96;
    static constexpr float ACTIVATION_RADIUS = 120;
    static constexpr float FIRST_HOP_MIN = 0.2f;
    static constexpr float FIRST_HOP_MAX = 1.0f;
    static constexpr int RENDER_SIZE = 256;
    static constexpr float RENDER_Y = -14;
    /// Obstacle probes: one tile ahead, 32 px above the feet.
    static constexpr float PROBE_STEP = 64;
    static constexpr float PROBE_RISE = 32;
    static constexpr float STEP_JUMP_X = 300;
    static constexpr float STEP_JUMP_Y = 500;
    static constexpr float WALL_JUMP_X = 100;
    static constexpr float JUMP_BACK_RANGE = 320;
    static constexpr float JUMP_BACK_SPEED = 400;
    static constexpr float JUMP_BACK_NOW = 128;
    static constexpr float JUMP_BACK_SOON = 192;
    static constexpr float JUMP_BACK_SOON_TIME = 0.3f;
    static constexpr float SLIDE_RANGE = 320;
    static constexpr float SLIDE_HEIGHT = 40;
    static constexpr float SLIDE_SPEED = 600;
    static constexpr float SLIDE_FRICTION = 0.02f;
    static constexpr float SLIDE_TIME = 1;
    static constexpr float POUNCE_MIN = 192;
    static constexpr float POUNCE_MAX = 512;
    static constexpr float POUNCE_FAR = 350;
    static constexpr float POUNCE_SPEED_FAR = 600;
    static constexpr float POUNCE_SPEED_NEAR = 400;
    static constexpr float POUNCE_SPEED_UP = 600;
    static constexpr float BREATH_COOLDOWN = 3;
    static constexpr float SPECIAL_CHECK_DELAY = 3;
    static constexpr float LAUGH_AFTER_HURT = 3;
    static constexpr float POUNCE_LAUGH_DELAY = 0.2f;
    static constexpr float WALL_JUMP_BACK_PAUSE = 5;
    static constexpr float FAST_AIR_X = 380;
    static constexpr float FIRE_RANGE_X = 960;
    static constexpr float FIRE_RANGE_Y_MIN = -320;
    static constexpr float JUMP_BACK_RANGE_Y_MIN = -256;
    static constexpr float HOT_HERO_TIME = 2;
    static constexpr int SLIDE_DELAY_ID = 2;

    explicit Enemy1(PlatformerWorld* world);
    ~Enemy1() override;

    // --- sub-base hooks ----------------------------------------------------------------
    /// The hop decision: a special attack, a step jump, a jump back or a plain hop.
    virtual void jump();
    /// The walking character's jump at a vertical speed stays reachable.
    using WalkEntity::jump;
    /// An animation event, told apart by its string; "blow" fires the breath.
    virtual void onAnimationEvent(const std::string& name);
    /// "attack", "laugh", "blow" back to idle; "dying"/"dying2" start the blink.
    virtual void onAnimationCompleted(const std::string& name);
    virtual bool allowJump();
    /// Tries the listed special attacks in random order; true when one started.
    virtual bool wantSpecialAttack();
    /// Seconds to the next hop decision, by aggressivity.
    virtual float getNextJumpTime();

    // --- operations ---------------------------------------------------------------------
    bool isSliding() const { return state_ == STATE_MURVEL_SLIDE; }
    void doSpecialAttack(int id);
    void jumpBack();
    /// A jump onto a one-tile step or against a wall ahead; true when it jumped.
    bool jump1Block();
    void addSpecialAttack(int id) { specialAttacks.push_back(id); }
    void onAnimSliding();
    void stopSliding();
    const std::vector<int>& getSpecialAttacks() const { return specialAttacks; }
    bool isJumpBackMode() const { return jumpBackMode; }
    float getJumpTimer() const { return jumpTimer; }
    void setJumpTimer(float seconds) { jumpTimer = seconds; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
    NodeRTT* getSkeletonWrapper() const { return skeletonWrapper; }
    bool isBurning() const { return burning; }

    // --- redefined enemy operations -----------------------------------------------------------
    void updateLife(float dt) override;
    void onReady() override;
    void setSpesials(const std::string& special) override;
    void closeAttack(engine::Node* target) override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    bool stompedBy(Entity* stomper) override;
    void burn(bool on) override;
    bool allowFlip() override;
    void onHeroEvent(Hero* hero, int event) override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    void onLanding(Entity* s) override;
    void onHitWall(Entity* s) override;
    void eyeBlink(bool blink) override;
    void clearAnimations() override;
    void onAnimIdle() override;
    void onAnimJumpUp() override;
    void onAnimJumpDown() override;
    void onAnimLanding() override;
    void onAnimAttacked() override;
    void onAnimCloseAttack() override;
    void onAnimLaugh() override;
    void onAnimDying() override;

protected:
    /// For the family: the skeleton "anim/" + name + ".json" (and ".atlas"),
    /// read once into `cache`.
    Enemy1(PlatformerWorld* world, const char* skeletonName, std::shared_ptr<const spine::SkeletonData>& cache);
    const char* activationSound() const override { return "enemy1"; }
    const char* deathSound() const override { return "enemy1_die"; }
    void playAnimation(const char* name, float timeScale, bool loop);
    /// Shows or hides a slot of the skeleton by its alpha.
    void setSlotAlpha(const char* slot, float alpha);
    bool facesTarget() const;
    /// A flying fireball shell of the hero (static collision on) at the
    /// ghost's height, at most `rangeX` px away (centres), coming at its
    /// face: on the side it faces and not flying away from it.
    bool isShellComing(float rangeX) const;
    bool targetHurtWithin(float seconds) const;
    /// Keeps the feet where they are while the body's height changes.
    void setBodyHeight(float height);
    /// Takes off the family's skeleton and wrapper and shows "anim/" + name +
    /// ".json" (and ".atlas") instead, read for this ghost alone, in a new
    /// wrapper `y` px below the centre, with the same listeners.
    void replaceSkeleton(const std::string& name, float y);

    PlatformerWorld* world = nullptr;
    float jumpTimer = 0;
    spine::SkeletonAnimation* skeleton = nullptr;
    float specialCooldown = 0;
    NodeRTT* skeletonWrapper = nullptr;
    float bodyHeight = BODY_HEIGHT;
    /// The body's width; the giant kinds are wider.
    float bodyWidth = BODY_WIDTH;
    float hopSpeed = HOP_SPEED;
    std::vector<int> specialAttacks;
    bool jumpBackMode = false;
    bool pounceLanding = false;
    float timeSinceBreath = 0;
    bool laughOnLanding = false;
    bool burning = false;
    /// Where the skeleton wrapper sits while standing (px below the centre).
    float renderY = RENDER_Y;

    static std::shared_ptr<const spine::SkeletonData> spinejsonData;

private:
    void build(const char* skeletonName, std::shared_ptr<const spine::SkeletonData>& cache);
    void wrap(std::shared_ptr<const spine::SkeletonData> data);
};
