// The long-haired ghost (Kunti): teleports away from ordinary hits.
#pragma once

#include "Classes/enemies/Enemy.h"

class PlatformerWorld;

class Enemy3 : public Enemy {
public:
    explicit Enemy3(PlatformerWorld* world);
    /// True when an ordinary hit lands; otherwise the ghost dodges away.
    virtual bool onRegularHit(Entity* attacker);
    void hitByMurvelFly();
    /// Bounds (world px) of the teleport target's x; 0 leaves a bound open.
    void setTeleportRange(float min, float max);
    float getTeleportMinX() const { return teleportMinX; }
    float getTeleportMaxX() const { return teleportMaxX; }
    /// Seconds during which ordinary hits land instead of making it teleport.
    void setDodgeBlockTime(float seconds) { dodgeBlockTime = seconds; }
    float getDodgeBlockTime() const { return dodgeBlockTime; }
    void burn(bool on) override;
    bool isBurning() const { return burning; }

protected:
    const char* activationSound() const override { return "enemy3"; }
    const char* deathSound() const override { return "enemy3_die"; }
    PlatformerWorld* world = nullptr;
    float teleportMinX = 0;
    float teleportMaxX = 0;
    float dodgeBlockTime = 0;
    bool burning = false;
};
