// A puff of dust (or snow) that drifts with its velocity for a short drawn
// life. Puffs come from the run-wide `Dust::pool`; the pool owns each puff's
// creation reference, so a world takes puffs out without clean-up. A
// finished puff sends MSG_FINISHED at every step until it is gone; the
// callback `create` installs asks the world to remove it, and the world's
// removal hook gives it back to the pool (a repeated request or free changes
// nothing).
#pragma once

#include "Classes/objects/DustPool.h"
#include "framework/physics/Entity.h"

class Dust : public Entity {
public:
    static constexpr int LOOK_DUST = 0;
    static constexpr int LOOK_SNOW = 1;
    static constexpr int MSG_FINISHED = 0;
    static constexpr float SIZE = 16;
    static constexpr int OPACITY_MIN = 20;
    static constexpr int OPACITY_MAX = 200;
    static constexpr float ROTATION_MAX = 360;
    static constexpr float GRAVITY_RATIO_MAX = 0.3f;
    /// Seconds a puff lasts: drawn in [LIFE_MIN, LIFE_MAX).
    static constexpr float LIFE_MIN = 0.1f;
    static constexpr float LIFE_MAX = 0.4f;
    /// Puffs the level prepares each time it builds a map.
    static constexpr int PREPARED = 25;

    static DustPool pool;

    /// A puff from the pool, reset, with its removal callback installed.
    static Dust* create();
    /// Fills the pool to at least n free puffs.
    static void prepare(int n);

    Dust();

    /// Hides both looks, then shows 0 "dust.png" or 1 "dust_snow.png"; any
    /// other value leaves the puff invisible.
    void setDustType(int look);
    int getDustType() const { return look_; }
    /// Draws a new opacity, rotation, gravity ratio and life; velocity 0.
    void reset();
    bool isFinished() const { return finished_; }
    float getLife() const { return life_; }
    void update(float dt) override;

private:
    engine::Node* dust_ = nullptr;
    engine::Node* snow_ = nullptr;
    int look_ = -1;
    float life_ = 0;
    bool finished_ = false;
};
