// The laser ghost variant of the later stages: also keeps its distance from
// a near hero.
#pragma once

#include "Classes/enemies/Enemy1Laser.h"

class PlatformerWorld;

class Enemy1LaserV1 : public Enemy1Laser {
public:
    static constexpr float KEEP_AWAY = 256;
    static constexpr float BACK_SPEED = 200;

    explicit Enemy1LaserV1(PlatformerWorld* world);
    /// The shrouded ghost's hop, then backing away from a hero nearer than 256 px.
    void jump() override;
    using Enemy1Laser::jump;
};
