// The snow monster: a heavy walker that hops about, slaps a hero within
// arm's reach and throws volleys of ice knives. Stomping on it never hurts
// it but makes its next close attack an upward one.
#pragma once

#include <memory>
#include <string>

#include "Classes/enemies/Enemy.h"

class NodeRTT;
namespace spine {
class SkeletonAnimation;
class SkeletonData;
}  // namespace spine

class Enemy8 : public Enemy {
public:
    static constexpr int MSG_SNOW_MONSTER_ICE_KNIFE = 1001;
    static constexpr int MSG_SNOW_MONSTER_HAND_HIT = 1003;

    static constexpr float HP = 6;
    static constexpr int COINS = 4;
    static constexpr float BODY_WIDTH = 40;
    static constexpr float BODY_HEIGHT = 130;
    static constexpr float BODY_SLOPE = 35;
    static constexpr float HP_BAR_OFFSET_Y = 60;
    static constexpr int RENDER_SIZE = 256;
    static constexpr float RENDER_Y = -6;
    static constexpr float HOP_VX = 400;
    static constexpr float HOP_VY = 500;
    /// A slap reaches a hero whose feet are less than this above its own (px) ...
    static constexpr float SLAP_UP = 128;
    /// ... and no more than this below them (px) ...
    static constexpr float SLAP_DOWN = 0.1f;
    /// ... and nearer than this sideways (px).
    static constexpr float SLAP_X = 120;
    /// How often the slap test repeats while it fails, and the pause after a slap (s).
    static constexpr float SLAP_RETRY = 0.1f;
    static constexpr float SLAP_REST = 2;
    static constexpr float SLAP_HOP_REST = 1;
    static constexpr float ICE_MIN = 3;
    static constexpr float ICE_MAX = 4;
    static constexpr float SOUND_MIN = 5;
    static constexpr float SOUND_MAX = 9;
    /// Hero checks while it is in view (s).
    static constexpr float IN_VIEW_CHECK = 0.1f;

    Enemy8();

    int getKnivesCount() const { return knivesCount; }

    void onLanding(Entity* s) override;
    void onAnimIdle() override;
    void onAnimJumpUp() override;
    void onAnimJumpDown() override;
    void onAnimLanding() override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    /// Never hurts it; the next close attack is the upward one.
    bool stompedBy(Entity* stomper) override;
    /// A grey tint, no harm.
    void burn(bool on) override;
    void onAnimAttacked() override;
    void onAnimCloseAttack() override;
    void onAnimDying() override;
    void updateLife(float dt) override;
    float getCheckHeroTime() override;

    /// A hop, or an ice volley when one is due and a hero is known.
    void jump();
    /// The walking character's jump at a vertical speed stays reachable.
    using WalkEntity::jump;
    /// The take-off of a hop.
    void jump2();
    /// The ice volley: faces the hero and plays "attack3", whose events throw.
    void doSpAttack();
    /// The slap of a hero within arm's reach.
    void handAttack();

    bool isBurning() const { return burning; }
    Entity* getStomper() const { return stomper; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
    float getHopTimer() const { return hopTimer; }
    void setHopTimer(float seconds) { hopTimer = seconds; }
    float getIceTimer() const { return iceTimer; }
    void setIceTimer(float seconds) { iceTimer = seconds; }
    float getSlapTimer() const { return slapTimer; }
    void setSlapTimer(float seconds) { slapTimer = seconds; }

protected:
    const char* activationSound() const override { return "enemy8"; }
    const char* deathSound() const override { return "enemy8_die"; }
    void playAnimation(const char* name, bool loop);
    void onAnimationEvent(const std::string& value);
    void onAnimationCompleted(const std::string& name);
    /// The hop countdown drawn by aggressivity (s).
    float drawHopTime() const;

    int knivesCount = 0;
    spine::SkeletonAnimation* skeleton = nullptr;
    NodeRTT* skeletonWrapper = nullptr;
    float hopTimer = 0;
    /// The last entity that stomped on it; compared, never followed.
    Entity* stomper = nullptr;
    float iceTimer = 0;
    float slapTimer = 0;
    float soundTimer = 0;
    bool burning = false;

    static std::shared_ptr<const spine::SkeletonData> spinejsonData;
};
