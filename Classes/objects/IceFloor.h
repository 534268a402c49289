// An icy floor zone: walkers that run onto it fast or land on it slide,
// pushed on at 400 px/s when they land, until they leave the floor or slow
// below 100 px/s. The level hands it every hero or enemy touch.
#pragma once

#include <vector>

#include "framework/physics/Entity.h"

class IceFloor : public Entity {
public:
    /// A walker faster than this (px/s) starts sliding.
    static constexpr float START_SPEED = 150;
    /// A slider slower than this (px/s) stops.
    static constexpr float STOP_SPEED = 100;
    /// Only walkers falling or rising slower than this (px/s) are taken.
    static constexpr float MAX_VERTICAL_SPEED = 100;
    /// The push a landing walker gets (px/s).
    static constexpr float LANDING_PUSH = 400;
    /// How long each step keeps the hero slipping (s).
    static constexpr float HERO_SLIP = 0.3f;

    /// Size in px.
    IceFloor(float width, float height);

    /// A walker on the floor: taken when fast enough or landing.
    void addEntity(Entity* e);
    void removeEntity(Entity* e);
    bool isHolding(const Entity* e) const;
    void update(float dt) override;

protected:
    std::vector<Entity*> entities_;
};
