// The record of one bag item: what the bag, the depot, the dialogs and the
// carried record pass around. A plain value type.
//
// Bag-item record text (one item of the saved bag list, records joined by
// "|"): the id, the value cut toward zero and a third field, always -1 when
// written, joined by ",". The source map name is never written.
#pragma once

#include <optional>
#include <string>

class PickableData {
public:
    /// What every bag-item record writes as its third field.
    static constexpr int WRITTEN_SOURCE_TID = -1;

    /// The empty record (id 0).
    PickableData();
    /// The record of an item id from the item table, texts in the current
    /// language; value 0, no source map object. An id outside the table has
    /// empty texts and pictures and both flags true.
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

    /// "id,value,-1", the value cut toward zero (and held inside the int range).
    std::string toRecord() const;
    /// The record of a saved bag-item text: the id's record with `value`
    /// and `sourceTid` from the second and third fields. A text with fewer
    /// than three fields, a field that is not a number or an id the game
    /// does not know gives nothing, with a logged line (once per text).
    static std::optional<PickableData> fromRecord(const std::string& text);

    int id = 0;
    /// The item's number (a battery's charge, otherwise 0).
    float value = 0;
    /// Map object id (TID) of the map item it was picked from; -1 for none.
    int sourceTid = -1;
    /// Map file where it was picked up.
    std::string sourceMap;
    /// Sprite-sheet frame of the item lying in a map; empty for none.
    std::string frame;
    /// Image files of the icon (bag cell, pick-up effect) and the big icon.
    std::string icon;
    std::string iconBig;
    std::string title;
    /// Label of the bag's use button; empty when the bag offers no use.
    std::string useLabel;
    std::string description;
    /// The bag offers to use the item while the hero is in the air.
    bool usableInAir = true;
    /// The bag offers to drop the item.
    bool droppable = true;
    /// Asked before the item is used, when not empty.
    std::string confirmText;
};
