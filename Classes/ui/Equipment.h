// The record of one piece of equipment the hero owns (switched on and off,
// never consumed). A plain value type; a list holds at most one per kind.
#pragma once

#include <optional>
#include <string>
#include <vector>

class Equipment {
public:
    static constexpr int TYPE_LANTERN = 1;
    static constexpr int TYPE_POWER_BANK = 2;
    static constexpr int TYPE_ROBOT_MAGNETA = 3;
    static constexpr int TYPE_SHIELD = 4;
    static constexpr int TYPE_KEY = 5;
    static constexpr int TYPE_CAT_DICTIONARY = 6;
    static constexpr int TYPE_DIVE_TOOL = 7;
    static constexpr int TYPE_SENSOR = 8;
    static constexpr int TYPE_SHIELD2 = 9;

    /// Kind -1, value 0, no texts.
    Equipment();
    /// Kinds 1 to 9 take their name and pictures in the current language.
    Equipment(int kind, float value);

    int getEquipmentType() const { return kind; }
    /// "kind,value" with the value cut to a whole number.
    std::string toString() const;
    /// The record of a saved "kind,value" text (the value whole or with a
    /// fraction). A text without both fields, a field that is not a number
    /// or a kind this game does not have gives nothing, with a logged line
    /// (once per text).
    static std::optional<Equipment> fromRecord(const std::string& text);
    /// A saved list: records joined by "|" (empty pieces skipped), in order;
    /// bad records are left out as `fromRecord` says.
    static std::vector<Equipment> listFromString(const std::string& text);
    /// The records' texts joined by "|"; an empty list is the empty text.
    static std::string listToString(const std::vector<Equipment>& list);
    static bool isKnownKind(int kind) { return kind >= TYPE_LANTERN && kind <= TYPE_SHIELD2; }

    /// Whether the ghost sensor is switched on (one flag for the whole game).
    static bool isSensorActive() { return sensorActive; }
    static void setSensorAcrive(bool active) { sensorActive = active; }

    std::string name;
    std::string icon;
    std::string iconBig;
    int kind = -1;
    /// Charge or durability in percent for the kinds that have one, else 0.
    float value = 0;

    static bool sensorActive;
};
