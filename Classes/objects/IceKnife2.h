// The colosseum's large icicle: a 50 px box with its picture centred, turned
// along any flight; it reports only the statics it meets, never leaving the
// view.
#pragma once

#include "Classes/objects/IceKnife.h"

class IceKnife2 : public IceKnife {
public:
    static constexpr float SIZE = 50;

    IceKnife2();

    /// Sets the velocity (px/s) and turns the picture along the flight.
    void throwV(const engine::Vec2& velocity) override;
    /// Only the entity's own step.
    void update(float dt) override;
};
