// The air gauge shown above a diving hero.
#pragma once

#include "engine/scene/Node.h"

class O2Indicator : public engine::Node {
public:
    static O2Indicator* create();

    /// Breath left, 0 to 1.
    void setValue(float fraction) { value_ = fraction; }
    float getValue() const { return value_; }

private:
    float value_ = 1;
};
