// A flying piece of a broken robot ghost: spins until it touches a static,
// then takes itself out of the world.
#pragma once

#include <string>

#include "framework/physics/Entity.h"

class Enemy1RobotDebris : public Entity {
public:
    static constexpr float SIZE = 50;
    static constexpr float SPIN = 200;
    static constexpr float RESTITUTION = 0.4f;

    /// The picture file and its offset from the robot (px).
    Enemy1RobotDebris(const std::string& picture, float x, float y);
    const engine::Vec2& getOffset() const { return offset; }
    /// True once the piece has been in a running scene (a world took it).
    bool wasThrown() const { return thrown; }
    void onEnter() override;
    /// Any static it touches ends it.
    void onHitStatic(Entity* s) override;

private:
    void vanish();

    engine::Vec2 offset;
    bool gone = false;
    bool thrown = false;
};
