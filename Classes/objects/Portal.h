// A turning teleport portal (a circle of 32 px); a boss stage pairs two.
#pragma once

#include "framework/physics/Entity.h"

class Portal : public Entity {
public:
    static constexpr float RADIUS = 32;
    static constexpr float PICTURE_SCALE = 1.4f;
    /// Degrees per second, turning anticlockwise in the picture's terms.
    static constexpr float SPIN = 180;

    Portal();
    void setPair(Portal* pair) { pair_ = pair; }
    Portal* getPair() const { return pair_; }

    void update(float dt) override;

private:
    Portal* pair_ = nullptr;
};
