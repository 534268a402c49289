// The HUD mission button's badge with the number of open missions.
#pragma once

#include "engine/scene/Node.h"

class MissionIcon : public engine::Node {
public:
    static MissionIcon* create();

    void setCount(int count) { count_ = count; }
    int getCount() const { return count_; }

private:
    MissionIcon() = default;
    int count_ = 0;
};
