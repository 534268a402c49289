// A ball of glue thrown by the zombie: flies under gravity and reports
// 1001 where it lands (off a wall it slides down and lands); the level lays
// the glue patch.
#pragma once

#include "framework/physics/Entity.h"

class GlueBullet : public Entity {
public:
    static constexpr int MSG_SPLAT = 1001;
    static constexpr float SIZE = 25;

    GlueBullet();

    void onLanding(Entity* s) override;

private:
    void splat();

    bool splatted_ = false;
};
