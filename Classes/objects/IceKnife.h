// The snow monster's ice knife: thrown straight, it reports the static it
// meets (1 wall, 2 floor, 3 ceiling) and the level shatters it.
#pragma once

#include "framework/physics/Entity.h"

class IceKnife : public Entity {
public:
    static constexpr int MSG_WALL = 1;
    static constexpr int MSG_FLOOR = 2;
    static constexpr int MSG_CEILING = 3;
    static constexpr float WIDTH = 56;
    static constexpr float HEIGHT = 16;

    IceKnife();

    /// Flies at `velocity` (px/s), without gravity, facing its way.
    void throwV(const engine::Vec2& velocity);

    void onHitWall(Entity* s) override;
    void onLanding(Entity* s) override;
    void onHitCeilling(Entity* s) override;

private:
    /// Reports once: a shattered knife stays silent until it is gone.
    void report(int code);

    bool reported_ = false;
};
