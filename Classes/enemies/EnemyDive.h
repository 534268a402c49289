// Sub-base of the swimming kinds: patrols a box in water.
#pragma once

#include "Classes/enemies/Enemy.h"

class WaterDeep;

class EnemyDive : public Enemy {
public:
    EnemyDive();
    static constexpr float DEFAULT_PATROL = 256;
    static constexpr float TILE = 64;
    /// Half-ranges in tiles; (0, 0) keeps the default 256 x 256 px.
    void setPatrolDist(int px, int py);
    float getPatrolX() const { return patrolX; }
    float getPatrolY() const { return patrolY; }
    void setInDeepWater(WaterDeep* water) { deepWater = water; }
    WaterDeep* getDeepWater() const { return deepWater; }

protected:
    float patrolX = DEFAULT_PATROL;
    float patrolY = DEFAULT_PATROL;
    WaterDeep* deepWater = nullptr;
};
