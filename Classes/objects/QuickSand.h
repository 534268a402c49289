// A quicksand pit. Coins, items, bombs, enemies and the hero that drop into
// it are caught (their gravity is taken and remembered), sink 20 px/s while
// the pit is in view, and the one whose top goes under is reported
// (message 1) for the level to take. A held entity pushed out of the pit is
// let go with its gravity back.
//
// The pit is tested by the level itself (its entity collision is off). Its
// collision rectangle is (w - 64) x (h - 8): 4 px under the area's top and
// 32 px inside each side, where the level puts solid walls.
//
// Held entities are not owned. They get their gravity back only through
// `removeEntity` (the level calls it for every entity that leaves the
// world); the destructor touches none of them, because at teardown they may
// already be gone.
#pragma once

#include <vector>

#include "framework/physics/Entity.h"

class QuickSand : public Entity {
public:
    static constexpr int MSG_SWALLOWED = 1;
    static constexpr float TILE = 64;
    /// The collision rectangle lies this far (px) inside the area's sides and top.
    static constexpr float SIDE_INSET = 32;
    static constexpr float TOP_INSET = 4;
    /// Sinking speed of what is held, px/s.
    static constexpr float SINK_SPEED = 20;
    /// Caught entities are set this far (px) under the surface at most.
    static constexpr float CATCH_DEPTH = 10;
    /// An entity falling faster than this (px/s) is set at the catch depth.
    static constexpr float FAST_FALL = 400;
    /// The surface waves run down from h/2 - 12 to h/2 - 72 at 20 px/s.
    static constexpr float WAVE_START = 12;
    static constexpr float WAVE_END = 72;
    static constexpr float WAVE_GAP = 20;
    static constexpr float WAVE_SPEED = 20;
    static constexpr float WAVE_FADE_ABOVE_END = 16;
    static constexpr float WAVE_FADE_TIME = 0.3f;
    static constexpr int WAVES = 3;
    /// The drawing is bounded for an area of any size (tiles each way).
    static constexpr int MAX_COLUMNS = 256;
    static constexpr int MAX_ROWS = 64;

    /// A pit over an area of w x h px centred on its position.
    QuickSand(float w, float h);

    /// Catches `e` when it may sink here (see the top of the file); true when caught.
    bool addEntity(Entity* e);
    /// Lets `e` go with the gravity it had when caught; true when it was held.
    bool removeEntity(Entity* e);
    /// The entity that went under in the last step, or null.
    Entity* getDrownEntity() const { return drowned_; }
    bool isHolding(const Entity* e) const;
    size_t getHeldCount() const { return caught_.size(); }
    const std::vector<engine::Node*>& getWaves() const { return waves_; }

    void update(float dt) override;

protected:
    static bool isCatchable(int kind);
    bool liesWithin(const Entity* e) const;
    void stepWaves(float dt);
    void stepSinking(float dt);

    struct Caught {
        Entity* entity;
        float gravity;
    };
    std::vector<Caught> caught_;
    Entity* drowned_ = nullptr;
    std::vector<engine::Node*> waves_;
    float waveStart_;
    float waveEnd_;
};
