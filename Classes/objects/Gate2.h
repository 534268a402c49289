// The boss stages' gate: a sliding gate placed from the map object "gate2".
#pragma once

#include "Classes/objects/Gate.h"

class Gate2 : public Gate {
public:
    /// Height in px; `id` is what the level opens and closes it by.
    Gate2(float height, int id);
};
