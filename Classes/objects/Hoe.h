// A hoe lying on the ground (64 x 16 px): stepping on it swings the handle up.
#pragma once

#include "framework/physics/Entity.h"

class Hoe : public Entity {
public:
    static constexpr float WIDTH = 64;
    static constexpr float HEIGHT = 16;

    Hoe();

    /// Swings the handle; a swung hoe stays disarmed.
    void activate() { armed_ = false; }
    bool isArmed() const { return armed_; }

protected:
    bool armed_ = true;
};
