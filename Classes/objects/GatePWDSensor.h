// The touch zone in front of a code gate (192 x 64 px); it knows its gate.
#pragma once

#include "framework/physics/Entity.h"

class GatePWD;

class GatePWDSensor : public Entity {
public:
    static constexpr float WIDTH = 192;
    static constexpr float HEIGHT = 64;

    GatePWDSensor();

    GatePWD* getOwner() const { return owner_; }
    void setOwner(GatePWD* gate) { owner_ = gate; }

protected:
    GatePWD* owner_ = nullptr;
};
