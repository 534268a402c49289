// One row of the missions dialog: the mission's icon and title on a 548 x 80
// button, with a "Detail" mark when the mission has a detail text. Reports
// 1 when clicked, only when there is a detail to show. The origin is the
// row's top-left corner.
#pragma once

#include "framework/ui/NodeCB.h"

struct MissionDataEntry;

class MissionDialogEntry : public NodeCB {
public:
    static constexpr int CODE_CLICKED = 1;
    static constexpr float WIDTH = 548;
    static constexpr float HEIGHT = 80;

    static MissionDialogEntry* create(MissionDataEntry* entry, int lang);

    MissionDataEntry* getEntry() const { return entry_; }
    bool hasDetail() const { return hasDetail_; }
    /// What a click on the row does.
    void click();

private:
    MissionDialogEntry() = default;

    MissionDataEntry* entry_ = nullptr;
    bool hasDetail_ = false;
};
