// The boss stages' gate: a sliding gate with its own foot, the bar drawn
// above the foot.
#pragma once

#include "Classes/objects/Gate.h"

class Gate2 : public Gate {
public:
    /// Height in px; `id` is what its switches open.
    Gate2(float height, int id);
};
