/*
 * Keeps the fixed properties of the items in one table and builds records from it. A saved record
 * holds only numbers: toRecord writes them, and fromRecord checks them, then lets the id
 * constructor refill texts, pictures and flags from the table. Rejected text is logged and yields
 * nothing, so a caller can skip one bad item and keep the others.
 */
#include "Classes/hero/PickableData.h"

#include <array>
#include <vector>

#include "Classes/app/Util.h"
#include "Classes/data/Lang.h"
#include "Classes/data/RecordField.h"
#include "engine/base/Log.h"

namespace {

/// One row of the item table; text ids of "lang.csv", 0 for no text.
struct ItemRow {
    // The same numbers as the PickableItem constants; saves store them, so an existing row must
    // keep its id.
    int id;
    // Empty for 13 and 17; PickableItem::createPicture then names the box after the id, for
    // example "item 13".
    const char* frame;
    const char* icon;
    // Empty for the battery (12), which has just the small icon.
    const char* iconBig;
    int title;
    // 0 leaves the label empty, and with it the bag offers no use.
    int useLabel;
    int description;
    // Set for id 41 alone; the other rows ask nothing before use.
    int confirmText;
    // False for id 17 alone.
    bool usableInAir;
    // False for id 17 and for the vases, 32 to 37.
    bool droppable;
    PickableData::Body body;
};

// Width, height and foot slope for rows without special measures, and the fallback in getBody for
// ids without a row, such as the coin.
constexpr PickableData::Body DEFAULT_BODY{35, 32, 45};

// Id 1 (coin) has no row: no pictures, no texts. The dive tool (9) has no
// texts; it wears the dive kit's frame and its equipment record's pictures.
// clang-format off
constexpr std::array<ItemRow, 32> ITEMS = {{
    {9, "dive_tools.png", "images/items_dive.png", "images/items_dive_big.png", 0, 0, 0, 0, true, true, DEFAULT_BODY},
    {11, "food.png", "images/items_food.png", "images/items_food_big.png", 10, 11, 41, 0, true, true, {35, 24, 45}},
    {12, "battery.png", "images/items_battery.png", "", 0, 0, 0, 0, true, true, {35, 24, 45}},
    {13, "", "images/items_kame.png", "images/items_kame_big.png", 29, 25, 42, 0, true, true, DEFAULT_BODY},
    {14, "battery_green.png", "images/items_battery_green.png", "images/items_battery_green_big.png", 40, 25, 43, 0, true, true, DEFAULT_BODY},
    {15, "water.png", "images/items_water.png", "images/items_water_big.png", 44, 30, 45, 0, true, true, DEFAULT_BODY},
    {16, "cemi.png", "images/items_cemi.png", "images/items_cemi_big.png", 47, 49, 48, 0, true, true, DEFAULT_BODY},
    {17, "", "images/items_cp.png", "images/items_cp_big.png", 50, 52, 51, 0, false, false, DEFAULT_BODY},
    {18, "wire.png", "images/items_wire.png", "images/items_wire_big.png", 60, 0, 0, 0, true, true, DEFAULT_BODY},
    {19, "useless1.png", "images/items_useless1.png", "images/items_useless1_big.png", 56, 0, 0, 0, true, true, {35, 16, 20}},
    {20, "useless2.png", "images/items_useless2.png", "images/items_useless2_big.png", 57, 0, 0, 0, true, true, {35, 16, 20}},
    {21, "useless3.png", "images/items_useless3.png", "images/items_useless3_big.png", 58, 0, 0, 0, true, true, {35, 16, 20}},
    {22, "useless4.png", "images/items_useless4.png", "images/items_useless4_big.png", 59, 0, 0, 0, true, true, DEFAULT_BODY},
    {23, "battery_robot.png", "images/items_battery_robot.png", "images/items_battery_robot_big.png", 68, 0, 0, 0, true, true, {40, 55, 20}},
    {24, "gem0.png", "images/items_gem0.png", "images/items_gem0_big.png", 72, 0, 0, 0, true, true, {35, 24, 45}},
    {25, "gem1.png", "images/items_gem1.png", "images/items_gem1_big.png", 72, 0, 0, 0, true, true, {35, 24, 45}},
    {26, "gem2.png", "images/items_gem2.png", "images/items_gem2_big.png", 72, 0, 0, 0, true, true, {35, 24, 45}},
    {27, "gem3.png", "images/items_gem3.png", "images/items_gem3_big.png", 72, 0, 0, 0, true, true, {35, 24, 45}},
    {28, "bomb.png", "images/items_bomb.png", "images/items_bomb_big.png", 73, 25, 74, 0, true, true, {20, 15, 45}},
    {29, "poison.png", "images/items_poison.png", "images/items_poison_big.png", 78, 49, 79, 0, true, true, DEFAULT_BODY},
    {30, "wood.png", "images/items_wood.png", "images/items_wood_big.png", 84, 0, 0, 0, true, true, {20, 5, 2}},
    {31, "cloth.png", "images/items_cloth.png", "images/items_cloth_big.png", 85, 0, 0, 0, true, true, {20, 20, 20}},
    {32, "vase1.png", "images/items_vase1.png", "images/items_vase1_big.png", 89, 0, 0, 0, true, false, {40, 40, 20}},
    {33, "vase2.png", "images/items_vase2.png", "images/items_vase2_big.png", 89, 0, 0, 0, true, false, {40, 40, 20}},
    {34, "vase3.png", "images/items_vase3.png", "images/items_vase3_big.png", 89, 0, 0, 0, true, false, {40, 40, 20}},
    {35, "vase4.png", "images/items_vase4.png", "images/items_vase4_big.png", 89, 0, 0, 0, true, false, {40, 40, 20}},
    {36, "vase5.png", "images/items_vase5.png", "images/items_vase5_big.png", 89, 0, 0, 0, true, false, {40, 35, 20}},
    {37, "vase6.png", "images/items_vase6.png", "images/items_vase6_big.png", 89, 0, 0, 0, true, false, {40, 45, 20}},
    {38, "pwd.png", "images/items_pwd.png", "images/items_pwd_big.png", 98, 0, 0, 0, true, true, DEFAULT_BODY},
    {39, "time.png", "images/time.png", "images/time.png", 0, 0, 0, 0, true, true, DEFAULT_BODY},
    {40, "kooli.png", "images/items_kooli.png", "images/items_kooli_big.png", 105, 49, 106, 0, true, true, DEFAULT_BODY},
    {41, "pass.png", "images/items_pass.png", "images/items_pass_big.png", 115, 0, 116, 117, true, true, DEFAULT_BODY},
}};
// clang-format on
static_assert(ITEMS.size() == 1 + 41 - 11 + 1, "one row for the dive tool and one per id from 11 to 41");

// A linear search, since the ids have a gap between 9 and 11 and cannot index the table directly.
// Null means no row, which is normal for the coin, so callers have to test for it.
const ItemRow* findRow(int id) {
    for (const ItemRow& row : ITEMS) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

// Id 0 stands for "no text" in the table and is answered here without asking Lang. Texts are
// copied into the record, so one built before a language change keeps the old wording.
std::string text(int id) { return id == 0 ? std::string() : Lang::getInstance()->getText(id); }

void logSkipped(const std::string& record, const char* why) {
    // The whole record is part of the key, so the same bad text is reported once however often it
    // is read. The "bag|" prefix keeps it apart from an equal text in the weapon list.
    engine::Log::getInstance()->writeOnce("bag|" + record, "skipped saved bag record \"" + record + "\": " + why);
}

}  // namespace

PickableData::PickableData() = default;

PickableData::PickableData(int itemId) : id(itemId) {
    const ItemRow* row = findRow(itemId);
    // The id is already stored, so PickableData(1) is a coin with id 1, empty texts and both flags
    // at their default of true.
    if (row == nullptr) return;
    frame = row->frame;
    icon = row->icon;
    iconBig = row->iconBig;
    title = text(row->title);
    useLabel = text(row->useLabel);
    description = text(row->description);
    confirmText = text(row->confirmText);
    usableInAir = row->usableInAir;
    droppable = row->droppable;
}

PickableData::Body PickableData::getBody(int id) {
    const ItemRow* row = findRow(id);
    return row != nullptr ? row->body : DEFAULT_BODY;
}

// Has to stay in step with ITEMS: a new id 42 needs a row, a higher bound here and a new count in
// the assertion below the table. The coin is accepted although it has no row; 2 to 8 and 10 are
// refused.
bool PickableData::isKnownId(int id) { return id == 1 || id == 9 || (id >= 11 && id <= 41); }

std::string PickableData::toRecord() const {
    // A battery with charge 57.9 becomes "12,57,-1": the fraction is lost, and reading the text
    // back gives 57.
    return Util::to_string(id) + "," + Util::to_string(RecordField::truncate(value)) + "," +
           Util::to_string(WRITTEN_SOURCE_TID);
}

std::optional<PickableData> PickableData::fromRecord(const std::string& record) {
    const std::vector<std::string> fields = Util::split(record, ",");
    // Guards the indexing of fields 0 to 2 below. Fields after the third are ignored.
    if (fields.size() < 3) {
        logSkipped(record, "fewer than three fields");
        return std::nullopt;
    }
    int itemId = 0;
    float itemValue = 0;
    int tid = 0;
    // One unreadable field rejects the whole record, even the third, so no item is built from
    // partly read numbers.
    if (!RecordField::readInt(fields[0], &itemId) || !RecordField::readFloat(fields[1], &itemValue) ||
        !RecordField::readInt(fields[2], &tid)) {
        logSkipped(record, "a field is not a number");
        return std::nullopt;
    }
    // Needed before construction, because the constructor takes an unknown id without complaint
    // and would give an item with no name or picture.
    if (!isKnownId(itemId)) {
        logSkipped(record, "unknown item");
        return std::nullopt;
    }
    PickableData data(itemId);
    data.value = itemValue;
    // Kept as read, yet toRecord writes -1 again, so a different number does not survive the next
    // save.
    data.sourceTid = tid;
    return data;
}
