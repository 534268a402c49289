// A thrown bomb: bounces when it lands and explodes on a wall or when told.
#pragma once

#include "framework/physics/Entity.h"

class HeroBomb : public Entity {
public:
    static constexpr float SIZE = 18;
    /// Share of the falling speed kept by a bounce.
    static constexpr float BOUNCE = 0.5f;
    /// Slower landings (px/s) do not bounce.
    static constexpr float MIN_BOUNCE_SPEED = 60;

    HeroBomb();

    /// Once: message 1 to the callback, then out of the world.
    void explode();
    bool isExploded() const { return exploded_; }
    /// True for bombs thrown by a boss.
    bool isEnemySide() const { return enemySide_; }
    void setEnemySide(bool enemySide) { enemySide_ = enemySide; }

    void onHitWall(Entity* s) override;
    void onLanding(Entity* s) override;

private:
    bool exploded_ = false;
    bool enemySide_ = false;
};
