// The sword Kunti: a long-haired ghost that lunges with a sword hit box
// carried by a bone of its skeleton instead of throwing knives. It keeps the
// Kunti's decisions, teleports and hit filters but never sharpens and has no
// specials; ordinary melee hits reach it only from behind, in a short window
// after a lunge.
//
// It holds a reference on its hit box, and clears the box's owner when it
// lets the box go, so neither ever points at a freed object.
#pragma once

#include <memory>
#include <string>

#include "Classes/enemies/Enemy3.h"

class Enemy3SwordObj;
class PlatformerWorld;
namespace spine {
class Bone;
}

class Enemy3Sword : public Enemy3 {
public:
    static constexpr int STATE_KUNTI_SWORD = 4001;

    static constexpr float FULL_HP = 4;
    static constexpr int COINS = 5;
    /// Reach of the lunge: feet difference strictly between these (px) and
    /// less than REACH_X across.
    static constexpr float REACH_Y_MIN = -0.1f;
    static constexpr float REACH_Y_MAX = 192;
    static constexpr float REACH_X = 420;
    /// Seconds between two lunges, and while it keeps its facing after one.
    static constexpr float SWORD_COOLDOWN = 2;
    /// The back is open between these seconds after a lunge started.
    static constexpr float BACK_OPEN_MIN = 1;
    static constexpr float BACK_OPEN_MAX = 1.8f;
    static constexpr float LUNGE_SPEED = 1200;
    static constexpr float LUNGE_FRICTION = 0.03f;
    static constexpr float BRAKE_FRICTION = 0.5f;
    /// The hit box sits this far along the blade from the sword bone (px).
    static constexpr float BLADE_REACH = 50;
    static constexpr float BOX_Y = -14;

    /// A null sword is allowed: the lunge then hurts nothing.
    Enemy3Sword(PlatformerWorld* world, Enemy3SwordObj* sword);
    ~Enemy3Sword() override;

    /// Keeps the hit box (weightless, no collisions until a blade event)
    /// and becomes its owner; null lets the current box go.
    void setSwordEntity(Enemy3SwordObj* sword);
    Enemy3SwordObj* getSwordEntity() const { return swordEntity; }
    Enemy3SwordObj* getSword() const { return swordEntity; }
    spine::Bone* getSwordBone() const { return swordBone; }
    float getSwordTimer() const { return swordTimer; }
    void setSwordTimer(float seconds) { swordTimer = seconds; }

    /// A melee hit by the hero himself counts from behind between 1 and
    /// 1.8 s after a lunge started; otherwise the Kunti's rule.
    bool onRegularHit(Entity* attacker) override;
    /// A lunge at a hero within reach, or a teleport when he is out of it.
    void attackKnife() override;
    void sharpenKnife() override;
    /// Nothing during a lunge.
    void startTeleport() override;
    void setSpesials(const std::string& special) override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    bool allowFlip() override;
    void updateLife(float dt) override;

protected:
    void onAnimationEvent(const std::string& name) override;
    void onAnimationCompleted(const std::string& name) override;
    void setBladeLive(bool live);
    /// Puts the hit box on the blade.
    void placeSword();

    spine::Bone* swordBone = nullptr;
    Enemy3SwordObj* swordEntity = nullptr;
    float swordTimer = 100;

    static std::shared_ptr<const spine::SkeletonData> spinejsonData;
};
