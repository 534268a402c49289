// The zombie, a big walking corpse. It walks along its facing (every hero
// check turns it toward a seen hero), swings its hand at a hero in reach,
// and from farther than 192 px throws balls of glue every 5 s. Steered by a
// boss stage it also holds its throws while glue lies on the ground
// (`getGlueCount`) and jumps over or ducks under the hero's shots
// (`avoidBullet`). A stomp counts, but not again for 3 s.
//
// Its hand is a plain entity the level makes and takes out of the world
// with it; the zombie keeps it 80 px in front and holds a reference to it.
#pragma once

#include "Classes/enemies/Enemy.h"

class NodeRTT;
namespace spine {
class SkeletonAnimation;
}

class EnemyZombie : public Enemy {
public:
    static constexpr int STATE_ZOMBIE_HAND = 1001;
    static constexpr int STATE_ZOMBIE_THROW = 1004;
    static constexpr int STATE_ZOMBIE_DODGE = 1005;

    static constexpr int MSG_ZOMBIE_HAND = 1001;
    static constexpr int MSG_ZOMBIE_GLUE_1 = 1002;
    static constexpr int MSG_ZOMBIE_GLUE_2 = 1003;
    static constexpr int MSG_ZOMBIE_GLUE_3 = 1004;
    static constexpr int MSG_ZOMBIE_GLUE_SOON = 1005;
    static constexpr int MSG_ZOMBIE_CHECK = 1006;
    static constexpr int MSG_ZOMBIE_HIT = 1007;

    /// The skeleton is drawn a little larger than its file.
    static constexpr float ZOMBIE_SCALE = 1.1f;
    static constexpr float FULL_HP = 70;
    static constexpr float BODY_WIDTH = 80;
    static constexpr float BODY_HEIGHT = 225;
    static constexpr float DODGE_HEIGHT = 120;
    static constexpr float FOOT_SLOPE = 45;
    static constexpr float WALK_SPEED = 200;
    static constexpr int COINS = 7;
    static constexpr float HAND_WIDTH = 80;
    static constexpr float HAND_HEIGHT = 100;
    static constexpr float HAND_AHEAD = 80;
    static constexpr int RENDER_SIZE = 256;
    static constexpr float RENDER_Y = 0;
    static constexpr float DODGE_RENDER_Y = 52;
    static constexpr float CHECK_HERO_TIME = 0.1f;
    static constexpr float GLUE_TIME = 5;
    static constexpr float GLUE_SOON = 1;
    /// No glue at a hero this near or nearer (px).
    static constexpr float GLUE_MIN_RANGE = 192;
    static constexpr float SHOT_CHECK = 0.1f;
    static constexpr float STOMP_COOLDOWN = 3;
    static constexpr float SHELL_DAMAGE = 3;
    /// Shots lower than this above the zombie's centre are jumped (px).
    static constexpr float DODGE_LOW = 40;
    static constexpr float DODGE_JUMP = 700;
    static constexpr float CLOSE_ATTACK_ABOVE = 20;
    static constexpr float DIE_SCALE = 0.5f;
    static constexpr float FRICTION = 0.5f;
    static constexpr int DEAD_Z = 10;

    explicit EnemyZombie(Entity* hand);
    ~EnemyZombie() override;

    Entity* getHand() const { return hand; }
    /// A boss stage's pick of the nearest shot flying at the zombie.
    void avoidBullet(Entity* shot);
    /// A boss stage's count of glue puddles (up to 2): above 0 holds the throw.
    void getGlueCount(int count);
    /// An attackable target hero overlaps the hand (edges included).
    bool isHeroHitHandEnt() const;
    void throwGlue();
    void dodge();
    void checkPoison();
    void setStandH();
    void setDodgeH();
    float getGlueTimer() const { return glueTimer; }
    void setGlueTimer(float seconds) { glueTimer = seconds; }
    float getStompCooldown() const { return stompCooldown; }
    bool isHalfHPReported() const { return halfHP; }
    void onAnimationEvent(const std::string& value);
    void onAnimationCompleted(const std::string& name);
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }

    // --- redefined enemy operations -------------------------------------------
    void updateLife(float dt) override;
    using Enemy::onSeeHero;
    void onSeeHero() override;
    void onUnSeeHero() override;
    void closeAttack(engine::Node* target) override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    bool stompedBy(Entity* stomper) override;
    void burn(bool on) override;
    float getCheckHeroTime() override;
    void onLanding(Entity* s) override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    void onAnimIdle() override;
    void onAnimRun() override;
    void onAnimJumpUp() override;
    void onAnimJumpDown() override;
    void onAnimLanding() override;
    void onAnimAttacked() override;
    void onAnimCloseAttack() override;
    void onAnimDying() override;

protected:
    const char* activationSound() const override { return "abs-boss-z"; }
    void setBodyHeight(float height, float renderY);

    NodeRTT* wrapper = nullptr;
    spine::SkeletonAnimation* skeleton = nullptr;
    engine::Node* closeTarget = nullptr;
    Entity* hand = nullptr;
    float stompCooldown = 0;
    float glueTimer = GLUE_TIME;
    float shotTimer = 0;
    bool halfHP = false;
    bool ducking = false;
};
