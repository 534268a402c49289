// Sub-base of the swimming kinds. A swimmer floats without gravity, steers
// toward random wander points around where it is, swims after the hero once
// he dives, never rises above the surface of its deep-water zone (which it
// asks its level for by MSG_MURVEL_DIVE_WATER), releases bubbles while in
// view, and sinks to the bottom when it dies.
//
// The walking states 0 to 4 are never entered: the guard refuses them, so a
// forced change to one leaves the state at none (-1).
#pragma once

#include "Classes/enemies/Enemy.h"

class WaterDeep;

class EnemyDive : public Enemy {
public:
    static constexpr int STATE_DIVE_WANDER = 201;
    static constexpr int STATE_DIVE_CHASE = 202;
    static constexpr int MSG_MURVEL_DIVE_WATER = 12001;

    static constexpr float DEFAULT_PATROL = 256;
    static constexpr float TILE = 64;
    static constexpr float MAX_FALL_SPEED = 80;
    static constexpr float RANGE_X = 256;
    static constexpr float RANGE_Y = 192;
    static constexpr float BUBBLE_MIN = 0.1f;
    static constexpr float BUBBLE_MAX = 1.0f;
    static constexpr float WANDER_TIME = 10;
    /// A wander point nearer than this (px) counts as reached.
    static constexpr float WANDER_REACHED = 100;
    /// Steering (px/s²) and top swimming speed (px/s).
    static constexpr float STEER_ACCELERATION = 200;
    static constexpr float SWIM_SPEED = 100;
    /// Below this horizontal speed (px/s) the swimmer keeps its facing.
    static constexpr float FACE_SPEED = 0.1f;
    static constexpr float WATER_REFRESH = 0.5f;
    /// Every hit only nudges the swimmer sideways (px/s).
    static constexpr float HIT_PUSH = 200;
    static constexpr float HIT_RECOVERY = 0.5f;
    static constexpr float SINK_GRAVITY = 0.4f;
    static constexpr float REMOVE_AFTER_BOTTOM = 0.5f;

    EnemyDive();

    /// Half-ranges of the wander box in tiles; (0, 0) keeps 256 x 256 px.
    void setPatrolDist(int px, int py);
    float getPatrolX() const { return patrolX; }
    float getPatrolY() const { return patrolY; }
    /// The level's answer to MSG_MURVEL_DIVE_WATER (may be none); the next
    /// question comes 0.5 s later.
    void setInDeepWater(WaterDeep* water);
    WaterDeep* getDeepWater() const { return deepWater; }
    /// Picks the next wander point within the half-ranges around the
    /// swimmer's current position; 10 s to reach it.
    void getPatrolPos();
    const engine::Vec2& getWanderPoint() const { return wanderPoint; }
    float getWanderTimer() const { return wanderTimer; }
    void setWanderTimer(float seconds) { wanderTimer = seconds; }
    float getWaterRefreshTimer() const { return waterRefreshTimer; }

    // --- redefined enemy operations -------------------------------------------
    bool activate() override;
    using Enemy::activate;
    /// Pushes only sideways (200 px/s); a dead swimmer starts sinking and
    /// reports its death at once.
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    void updateLife(float dt) override;
    using Enemy::onSeeHero;
    void onSeeHero() override;
    void onUnSeeHero() override;
    bool isAllowStateChange(int state) override;
    /// Alive: nothing. Dead: blinks and leaves the world 0.5 s later.
    void onLanding(Entity* s) override;
    void onHitStatic(Entity* s) override;
    void reset() override;

protected:
    /// One steering step toward `direction` (any length; zero steers nowhere).
    void steer(const engine::Vec2& direction, float dt);
    void keepBelowSurface();

    float bubbleTimer = 0;
    engine::Vec2 wanderPoint;
    float wanderTimer = 0;
    float patrolX = DEFAULT_PATROL;
    float patrolY = DEFAULT_PATROL;
    float waterRefreshTimer = 0;
    WaterDeep* deepWater = nullptr;
    bool sunk = false;
};
