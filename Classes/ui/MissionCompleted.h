// The completion panel of an open mission (603 x 252, titled "Completed"):
// icon with a tick, the mission's title and the reward caption. Reports 0
// when closed. Built before the mission leaves the open list.
#pragma once

#include "framework/ui/NodeCB.h"

class MissionCompleted : public NodeCB {
public:
    static constexpr float WIDTH = 603;
    static constexpr float HEIGHT = 252;

    static MissionCompleted* create(int id);

    int getMissionId() const { return id_; }

private:
    MissionCompleted() = default;

    int id_ = 0;
};
