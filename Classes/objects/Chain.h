// A still chain hanging from a pivot: a pendulum whose ball is hidden and
// touches nothing, and which never swings.
#pragma once

#include "Classes/objects/Pendulum.h"

class Chain : public Pendulum {
public:
    /// `ball` is not owned; `chainLength` in px.
    Chain(Entity* ball, float chainLength);

    void update(float dt) override;
};
