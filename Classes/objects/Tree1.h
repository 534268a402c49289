// An attacking tree (128 x 192 px); it reports its moves to the level by
// message codes.
#pragma once

#include "framework/physics/Entity.h"

class Tree1 : public Entity {
public:
    static constexpr float WIDTH = 128;
    static constexpr float HEIGHT = 192;

    Tree1();
};
