// A ball of glue thrown by the zombie: flies under gravity and reports
// 1001 where it lands or hits a wall; the level lays the glue patch.
#pragma once

#include "framework/physics/Entity.h"

class GlueBullet : public Entity {
public:
    static constexpr int MSG_SPLAT = 1001;
    static constexpr float SIZE = 24;

    GlueBullet();

    void onHitWall(Entity* s) override;
    void onLanding(Entity* s) override;
    void onHitCeilling(Entity* s) override;

private:
    void splat();

    bool splatted_ = false;
};
