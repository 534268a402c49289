// The record of one bag item: what the bag, the depot, the dialogs and the
// carried record pass around. A plain value type.
#pragma once

#include <string>

class PickableData {
public:
    /// The empty record (id 0).
    PickableData();
    /// The record of an item id from the item table; value 0, no source
    /// map object. An id outside the table has no pictures.
    explicit PickableData(int id);

    /// Character body of the id's map item: width x height px, foot slope in degrees.
    struct Body {
        float width;
        float height;
        float angle;
    };
    static Body getBody(int id);
    /// Whether the id names an item of the game (1, 9 and 11 to 41).
    static bool isKnownId(int id);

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
