// The coin thief (tuyul): waits for the hero at a middle distance, runs
// straight at him, steals a bag item or coins at the first touch and runs on
// with the loot until it leaves the screen or vanishes into a wall. The
// hero's own attacks never hurt it.
#pragma once

#include <memory>

#include "Classes/enemies/Enemy.h"
#include "Classes/hero/PickableData.h"

namespace engine {
class Sprite;
}
namespace spine {
class SkeletonAnimation;
class SkeletonData;
}  // namespace spine

class Enemy10 : public Enemy {
public:
    static constexpr int MSG_TUYUL_STEAL = 1001;
    static constexpr int MSG_TUYUL_HIT = 1002;
    static constexpr float BODY_WIDTH = 40;
    static constexpr float BODY_HEIGHT = 60;
    static constexpr float BODY_SLOPE = 35;
    static constexpr float HP = 1;
    static constexpr float WALK_SPEED = 500;
    static constexpr float ACTIVATED_DIST = 260;
    static constexpr float ACTIVATED_MIN_DIST = 128;
    static constexpr float ACTIVATED_Y_PLUS = 32;
    static constexpr float ACTIVATED_Y_MIN = -1;
    static constexpr float RENDER_Y = -6;
    static constexpr float LOOT_X = 30;
    static constexpr float LOOT_IMAGE_SCALE = 0.7f;
    static constexpr float WALL_FADE = 0.1f;

    Enemy10();

    /// The level took this bag item for it: it keeps the record and carries
    /// the item's in-map picture (else its icon image). A record naming
    /// neither is not kept and shows nothing.
    virtual void onStoleItem(const PickableData& item);
    /// The level took coins for it: it carries a coin sack.
    virtual void onStoleCoins();
    int getStolenID() const { return stolenItem.id; }
    /// The record of the bag item it took (id 0 before any).
    const PickableData& getStolenItem() const { return stolenItem; }
    bool isHasStolen() const { return hasStolen; }
    engine::Sprite* getLoot() const { return loot; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
    bool isBurning() const { return burning; }

    bool activate() override;
    using Enemy::activate;
    using Enemy::onSeeHero;
    /// Runs at the hero it sees, once.
    void onSeeHero() override;
    void updateLife(float dt) override;
    void closeAttack(engine::Node* target) override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    bool stompedBy(Entity* stomper) override;
    void onHitWall(Entity* s) override;
    bool allowFlip() override;
    bool isAllowStateChange(int state) override;
    void burn(bool on) override;
    void onAnimIdle() override;
    void onAnimRun() override;
    void onAnimAttacked() override;
    void onAnimDying() override;

protected:
    const char* activationSound() const override { return "enemy10"; }
    void setLoot(engine::Sprite* picture);
    void play(const char* name, float timeScale, bool loop);
    /// Out of the world at once, with clean-up: a thief that got away leaves no coins and no death.
    void runAway();

    spine::SkeletonAnimation* skeleton = nullptr;
    float removeCountdown = 0;
    bool hasStolen = false;
    PickableData stolenItem;
    engine::Sprite* loot = nullptr;
    bool burning = false;
    bool gone = false;

    static std::shared_ptr<const spine::SkeletonData> spinejsonData;
};
