// The Kuyang: a flying head that patrols a box below where it woke.
#pragma once

#include "Classes/enemies/Enemy.h"

class PlatformerWorld;

class Enemy6 : public Enemy {
public:
    explicit Enemy6(PlatformerWorld* world);
    static constexpr float TILE = 64;
    /// dx, dy in tiles: patrol half-width and depth.
    void setPatrol(float dx, float dy);
    float getPatrolWidth() const { return patrolWidth; }
    float getPatrolDepth() const { return patrolDepth; }
    void burn(bool on) override;
    bool isBurning() const { return burning; }

protected:
    const char* activationSound() const override { return "enemy6"; }
    PlatformerWorld* world = nullptr;
    float patrolWidth = 0;
    float patrolDepth = 0;
    bool burning = false;
};
