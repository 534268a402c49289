// The record of one bag item: what the bag, the depot, the dialogs and the
// carried record pass around. A plain value type.
#pragma once

#include <string>

class PickableData {
public:
    /// The empty record (id 0).
    PickableData();
    /// The record of an item id; value 0, no source map object.
    explicit PickableData(int id);

    int id = 0;
    /// The item's number (a battery's charge, otherwise 0).
    float value = 0;
    /// Map object id (TID) of the map item it was picked from; -1 for none.
    int sourceTid = -1;
    /// Map file where it was picked up.
    std::string sourceMap;
    std::string frame;
    std::string icon;
    std::string iconBig;
    std::string title;
    std::string useLabel;
    std::string description;
    bool usableInAir = true;
    bool droppable = true;
    std::string confirmText;
};
