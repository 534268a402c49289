// The wall ghost: a long-haired ghost that clings to a wall, floats where the
// map put it (no gravity, passing through walls) and throws volleys of three
// knives at a hero level with it or below it. Ordinary hits only make it fade
// out for a while; only a hit the level applies without asking it first, and
// that counts, kills it. `setLeft` mirrors it once; nothing turns it after.
#pragma once

#include <memory>
#include <string>

#include "Classes/enemies/Enemy.h"

class NodeRTT;
namespace spine {
class SkeletonAnimation;
class SkeletonData;
}  // namespace spine

class Enemy4 : public Enemy {
public:
    static constexpr int MSG_KUNTI_WALL_KNIFE_1 = 4001;
    static constexpr int MSG_KUNTI_WALL_KNIFE_2 = 4002;
    static constexpr int MSG_KUNTI_WALL_KNIFE_3 = 4003;

    static constexpr float WIDTH = 50;
    static constexpr float HEIGHT = 70;
    static constexpr float HP = 1;
    static constexpr int COINS = 3;
    static constexpr float ACTIVATED_Y_MIN = -300.8f;
    static constexpr float HERO_RANGE_X = 600;
    static constexpr float HERO_RANGE_Y_MIN = -384;
    /// With the special "1" it also sees a hero above it (px).
    static constexpr float SPECIAL_RANGE_Y_PLUS = 384;
    static constexpr float SPECIAL_ACTIVATED_Y_PLUS = 300.8f;
    static constexpr int RENDER_SIZE = 256;
    static constexpr float RENDER_Y = -10;
    /// Countdown to the first volley after waking or a hit (s).
    static constexpr float FIRST_VOLLEY_MIN = 2.5f;
    static constexpr float FIRST_VOLLEY_MAX = 3.5f;
    /// A hero within this many degrees of straight up gets no volley.
    static constexpr float ABOVE_ANGLE = 45;
    /// Knives leave only while the ghost is shown at least this much.
    static constexpr int SHOWN_OPACITY = 200;
    static constexpr float HIDE_FADE = 0.3f;
    static constexpr float HIDDEN_TIME = 3;
    static constexpr float SHOW_FADE = 1;
    static constexpr float DEATH_FADE_DELAY = 0.5f;
    static constexpr float DEATH_FADE = 0.5f;
    static constexpr float REMOVE_DELAY = 1;

    Enemy4();

    /// A water-gun shot or an ordinary stick hit: fades out for 3 s instead of being hurt.
    virtual void onRegularHit();
    /// Mirrors the ghost for a wall on the right of the play area.
    void setLeft();
    bool isLeft() const { return left; }
    /// Neither facing rules nor knock-backs turn it.
    void setScaleX(float scaleX) override;

    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    /// Never counts: the ghost fades out.
    bool stompedBy(Entity* stomper) override;
    /// Fire does not scorch it.
    void burn(bool on) override;
    /// A piece "1" lets it see and wake for a hero above it.
    void setSpesials(const std::string& special) override;
    bool activate() override;
    using Enemy::activate;
    void onAnimCloseAttack() override;
    void updateLife(float dt) override;

    bool isHidden() const { return hidden; }
    float getVolleyTimer() const { return volleyTimer; }
    void setVolleyTimer(float seconds) { volleyTimer = seconds; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }

protected:
    const char* activationSound() const override { return "enemy4"; }
    /// Refills the countdown and throws a volley when the hero is not above it.
    void attackKnife();
    void fadeOut();
    /// The countdown drawn by aggressivity; false for a negative one (none drawn).
    bool drawVolleyTime();
    void onAnimationEvent(const std::string& value);
    void onAnimationCompleted(const std::string& name);

    float volleyTimer = 0;
    spine::SkeletonAnimation* skeleton = nullptr;
    NodeRTT* skeletonWrapper = nullptr;
    bool hidden = false;
    bool left = false;

    static std::shared_ptr<const spine::SkeletonData> spinejsonData;
};
