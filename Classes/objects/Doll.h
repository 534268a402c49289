// A training doll (48 x 96 px) that wobbles and counts the hits it takes.
#pragma once

#include "framework/physics/Entity.h"

class Doll : public Entity {
public:
    static constexpr float WIDTH = 48;
    static constexpr float HEIGHT = 96;

    Doll();

    /// One hit from the left or the right: wobble, count, sound "hit".
    void attacked(bool fromLeft);
    int getHits() const { return hits_; }

protected:
    int hits_ = 0;
};
