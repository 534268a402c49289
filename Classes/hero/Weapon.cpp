/*
 * Describes a weapon by its kind and two numbers, and converts it to and from comma-separated
 * text. All constructors pass through init(), which looks up title and icons by kind. fromRecord
 * is the strict reader for saves; the text constructor is lenient.
 */
#include "Classes/hero/Weapon.h"

#include <array>
#include <vector>

#include "Classes/app/Util.h"
#include "Classes/data/Lang.h"
#include "Classes/data/RecordField.h"
#include "engine/base/Log.h"

namespace {

struct WeaponKind {
    const char* icon;
    const char* iconBig;
    // Text id, resolved in init() with the language current at that time.
    int title;
};

// Indexed by kind - 1.
constexpr std::array<WeaponKind, 6> KINDS = {{
    {"images/items_weapon1.png", "images/items_weapon1_big.png", 4},
    {"images/items_water_gun.png", "images/items_water_gun_big.png", 5},
    {"images/racket.png", "images/racket_big.png", 31},
    {"images/items_weapon_pipe.png", "images/items_weapon_pipe_big.png", 81},
    {"images/items_weapon_spear.png", "images/items_weapon_spear_big.png", 88},
    {"images/items_weapon_sword.png", "images/items_weapon_sword_big.png", 96},
}};
// Relies on SWORD being the highest kind; a new kind needs its row at the matching place.
static_assert(KINDS.size() == Weapon::SWORD, "one row per weapon kind");

void logSkipped(const std::string& record, const char* why) {
    engine::Log::getInstance()->writeOnce("weapon|" + record, "skipped saved weapon record \"" + record + "\": " + why);
}

}  // namespace

Weapon::Weapon(int type, float value, float value2) { init(type, value, value2); }

// Missing fields count as 0, and an unknown kind is kept without title or icons.
Weapon::Weapon(const std::string& text) {
    std::vector<std::string> fields = Util::split(text, ",");
    int type = fields.empty() ? 0 : Util::parseInt(fields[0]);
    float value = fields.size() > 1 ? Util::parseFloat(fields[1]) : 0;
    float value2 = fields.size() > 2 ? Util::parseFloat(fields[2]) : 0;
    init(type, value, value2);
}

std::optional<Weapon> Weapon::fromRecord(const std::string& text) {
    const std::vector<std::string> fields = Util::split(text, ",");
    if (fields.size() < 2) {
        logSkipped(text, "fewer than two fields");
        return std::nullopt;
    }
    int type = 0;
    float value = 0;
    float value2 = 0;
    // The third field is optional: "2,40" passes with value2 at 0, while "2,40,x" is rejected.
    if (!RecordField::readInt(fields[0], &type) || !RecordField::readFloat(fields[1], &value) ||
        (fields.size() > 2 && !RecordField::readFloat(fields[2], &value2))) {
        logSkipped(text, "a field is not a number");
        return std::nullopt;
    }
    if (!isKnownType(type)) {
        logSkipped(text, "unknown weapon");
        return std::nullopt;
    }
    return Weapon(type, value, value2);
}

void Weapon::init(int type, float value, float value2) {
    type_ = type;
    value_ = value;
    value2_ = value2;
    // Keeps the index below inside the table. Kinds start at 1, so the racket, kind 3, reads
    // KINDS[2].
    if (!isKnownType(type)) return;
    const WeaponKind& kind = KINDS[static_cast<size_t>(type - 1)];
    title_ = Lang::getInstance()->getText(kind.title);
    icon_ = kind.icon;
    iconBig_ = kind.iconBig;
}

std::string Weapon::toString() const {
    return Util::to_string(type_) + "," + Util::to_string(value_) + "," + Util::to_string(value2_);
}
