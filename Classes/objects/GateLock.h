// A locked gate: a gate (id 0) with its own foot that the key opens.
#pragma once

#include "Classes/objects/Gate.h"

class GateLock : public Gate {
public:
    /// Height in px.
    explicit GateLock(float height);
};
