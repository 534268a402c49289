// A plant on the bottom of deep water (64 x 64 px) that lets bubbles rise
// (message 1).
#pragma once

#include "framework/physics/Entity.h"

class Plupuk : public Entity {
public:
    static constexpr float SIZE = 64;
    static constexpr int MSG_BUBBLE = 1;

    Plupuk();
};
