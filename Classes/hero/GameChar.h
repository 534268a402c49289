// A character of a level that has health: the base of the hero. It knows
// the world it walks in, counts its hit points and the water zones it is in.
#pragma once

#include <vector>

#include "framework/physics/WalkEntity.h"

class PlatformerWorld;

class GameChar : public WalkEntity {
public:
    explicit GameChar(PlatformerWorld* world);

    PlatformerWorld* getWorld() const { return world_; }
    /// Health in hit points (the stored hundredths / 100).
    float getHP() const { return hp_ / 100.0f; }
    /// Health as stored: hundredths of a hit point, 0 to full x 100.
    int getHP100() const { return hp_; }
    float getMaxHP() const { return maxHp_; }
    /// Health as a fraction of the maximum, 0 to 1.
    float getHPValue() const;
    /// Sets the health from a fraction, held between 0 and 1.
    void setHPValue(float fraction);

    /// A death that skips the dying animation (swallowed by quicksand).
    virtual void instantDie() = 0;

    /// The water zones report entering, leaving and staying every frame.
    void addWater(Entity* water);
    void removeWater(Entity* water);
    void setWater(Entity* water) { currentWater_ = water; }
    Entity* getWater() const { return currentWater_; }
    bool isInWater() const { return !waters_.empty(); }

protected:
    PlatformerWorld* world_;
    /// Hundredths of a hit point, so that damage is counted without drift.
    int hp_ = 0;
    /// Full health in hit points.
    float maxHp_ = 0;

private:
    Entity* currentWater_ = nullptr;
    std::vector<Entity*> waters_;
};
