/*
 * Converts equipment between saved text and records, and fills in the name and pictures that the
 * text does not hold. Reading goes from `listFromString` through `fromRecord`, which checks the
 * fields before the constructor looks up the kind's row; writing goes from `listToString` through
 * `toString`. The sensor switch is a static flag apart from the records and is not written with
 * them.
 */
#include "Classes/ui/Equipment.h"

#include <array>

#include "Classes/app/Util.h"
#include "Classes/data/Lang.h"
#include "Classes/data/RecordField.h"
#include "engine/base/Log.h"

bool Equipment::sensorActive = false;

namespace {

struct EquipmentKind {
    int name;
    const char* icon;
    const char* iconBig;
};

// Indexed by kind - 1; the dictionary's pictures depend on the language.
constexpr std::array<EquipmentKind, 9> KINDS = {{
    {9, "images/items_lantern.png", "images/items_lantern_big.png"},
    {28, "", ""},
    {63, "images/icon_mag.png", "images/icon_mag_big.png"},
    {75, "images/icon_shield.png", "images/icon_shield_big.png"},
    {80, "images/items_key.png", "images/items_key_big.png"},
    {90, "images/items_dict_en.png", "images/items_dict_big_en.png"},
    {2, "images/items_dive.png", "images/items_dive_big.png"},
    {92, "images/items_sensor.png", "images/items_sensor_big.png"},
    {97, "images/icon_shield2.png", "images/icon_shield2_big.png"},
}};
// The constructor indexes the table with kind - 1 up to the last kind, so a new kind needs its row
// here.
static_assert(KINDS.size() == Equipment::TYPE_SHIELD2, "one row per equipment kind");

}  // namespace

Equipment::Equipment() = default;

Equipment::Equipment(int kindValue, float valueValue) : kind(kindValue), value(valueValue) {
    if (kind < TYPE_LANTERN || kind > TYPE_SHIELD2) return;
    const EquipmentKind& row = KINDS[static_cast<size_t>(kind - 1)];
    Lang* lang = Lang::getInstance();
    name = lang->getText(row.name);
    icon = row.icon;
    iconBig = row.iconBig;
    if (kind == TYPE_CAT_DICTIONARY && lang->getLang() == 1) {
        icon = "images/items_dict.png";
        iconBig = "images/items_dict_big.png";
    }
}

std::string Equipment::toString() const {
    // A tampered save may hold any float; the cast must stay in range.
    float whole = value;
    // Written as a negated test so that NaN, which fails every ordered comparison, enters here and
    // becomes 0, while -1e12 becomes -2147483520. The limit is 2^31 - 128, the largest float below
    // 2^31.
    if (!(whole > -2147483520.0f)) whole = value < 0 ? -2147483520.0f : 0;
    if (whole > 2147483520.0f) whole = 2147483520.0f;
    // The cast drops the fraction: kind 4 with 87.9 is written as "4,87".
    return Util::to_string(kind) + "," + Util::to_string(static_cast<int>(whole));
}

std::optional<Equipment> Equipment::fromRecord(const std::string& text) {
    const std::vector<std::string> fields = Util::split(text, ",");
    const char* fault = nullptr;
    int kind = 0;
    float value = 0;
    // Checked first because the next test reads fields[0] and fields[1]; fields after the second
    // are ignored.
    if (fields.size() < 2) {
        fault = "needs a kind and a value";
    } else if (!RecordField::readInt(fields[0], &kind) || !RecordField::readFloat(fields[1], &value)) {
        fault = "a field is not a number";
    } else if (!isKnownKind(kind)) {
        fault = "unknown equipment";
    }
    if (fault) {
        engine::Log::getInstance()->writeOnce("equipment|" + text,
                                              "skipped saved equipment record \"" + text + "\": " + fault);
        return std::nullopt;
    }
    return Equipment(kind, value);
}

std::vector<Equipment> Equipment::listFromString(const std::string& text) {
    std::vector<Equipment> list;
    for (const std::string& record : Util::split(text, "|")) {
        if (std::optional<Equipment> item = fromRecord(record)) list.push_back(*item);
    }
    return list;
}

std::string Equipment::listToString(const std::vector<Equipment>& list) {
    std::string text;
    for (const Equipment& item : list) {
        // A record's text holds at least a comma, so `text` is empty only before the first item.
        if (!text.empty()) text += "|";
        text += item.toString();
    }
    return text;
}
