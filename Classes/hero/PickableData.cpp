#include "Classes/hero/PickableData.h"

#include <array>

namespace {

struct ItemRow {
    int id;
    const char* frame;
    /// Icons are "images/items_" + stem + ".png" and + "_big.png".
    const char* iconStem;
    bool hasBigIcon;
    bool droppable;
    PickableData::Body body;
};

constexpr PickableData::Body DEFAULT_BODY{35, 32, 45};

constexpr std::array<ItemRow, 20> ITEMS = {{
    {9, "", "", false, true, DEFAULT_BODY},
    {11, "food.png", "food", true, true, {35, 24, 45}},
    {12, "battery.png", "battery", false, true, {35, 24, 45}},
    {13, "", "kame", true, true, DEFAULT_BODY},
    {24, "gem0.png", "gem0", true, true, {35, 24, 45}},
    {25, "gem1.png", "gem1", true, true, {35, 24, 45}},
    {26, "gem2.png", "gem2", true, true, {35, 24, 45}},
    {27, "gem3.png", "gem3", true, true, {35, 24, 45}},
    {28, "bomb.png", "bomb", true, true, {20, 15, 45}},
    {30, "wood.png", "wood", true, true, {20, 5, 2}},
    {31, "cloth.png", "cloth", true, true, {20, 20, 20}},
    {32, "vase1.png", "vase1", true, false, {40, 40, 20}},
    {33, "vase2.png", "vase2", true, false, {40, 40, 20}},
    {34, "vase3.png", "vase3", true, false, {40, 40, 20}},
    {35, "vase4.png", "vase4", true, false, {40, 40, 20}},
    {36, "vase5.png", "vase5", true, false, {40, 35, 20}},
    {37, "vase6.png", "vase6", true, false, {40, 45, 20}},
    {38, "pwd.png", "pwd", true, true, DEFAULT_BODY},
    {40, "kooli.png", "kooli", true, true, DEFAULT_BODY},
    {1, "", "", false, true, DEFAULT_BODY},
}};

const ItemRow* findRow(int id) {
    for (const ItemRow& row : ITEMS) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

}  // namespace

PickableData::PickableData() = default;

PickableData::PickableData(int itemId) : id(itemId) {
    const ItemRow* row = findRow(itemId);
    if (row == nullptr) return;
    frame = row->frame;
    std::string stem = row->iconStem;
    if (!stem.empty()) {
        icon = "images/items_" + stem + ".png";
        if (row->hasBigIcon) iconBig = "images/items_" + stem + "_big.png";
    }
    droppable = row->droppable;
}

PickableData::Body PickableData::getBody(int id) {
    const ItemRow* row = findRow(id);
    return row != nullptr ? row->body : DEFAULT_BODY;
}

bool PickableData::isKnownId(int id) { return id == 1 || id == 9 || (id >= 11 && id <= 41); }
