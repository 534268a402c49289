// A soul freed from a vase in the green pool: it follows a zigzag route
// upwards with its particles and leaves when out of view or after 5 s.
#pragma once

#include <vector>

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystem;
}

class LevelGreenPoolSoul : public Entity {
public:
    static constexpr float ROUTE_HEIGHT = 500;
    static constexpr float SWAY = 100;
    static constexpr float RISE_MIN = 180;
    static constexpr float RISE_MAX = 210;
    static constexpr float PULL = 900;
    static constexpr float MAX_SPEED = 300;
    static constexpr float REACHED = 40;
    static constexpr float LIFE_TIME = 5;

    /// The route is drawn from the shared random engine; `particles` (may be
    /// null) belong to the world layer and follow the soul.
    LevelGreenPoolSoul(engine::ParticleSystem* particles, const engine::Vec2& start);

    void update(float dt) override;
    void removeThis();
    const std::vector<engine::Vec2>& getRoute() const { return route; }
    bool isGone() const { return gone; }

private:
    engine::ParticleSystem* particles = nullptr;
    std::vector<engine::Vec2> route;
    size_t routeIndex = 0;
    float maxSpeed = MAX_SPEED;
    float lifeTime = LIFE_TIME;
    bool gone = false;
};
