/*
 * Removes repeated kinds from the weapon and equipment lists that GData holds. checkDoubledData
 * passes each list through dropRepeatedKinds, writes back a changed one and flushes once for both.
 * A list is records joined by "|", each with comma-separated fields.
 */
#include "Classes/data/SaveRepair.h"

#include <algorithm>
#include <vector>

#include "Classes/app/Util.h"
#include "Classes/data/GData.h"

std::string SaveRepair::dropRepeatedKinds(const std::string& list, bool* changed) {
    std::vector<int> seen;
    std::string kept;
    *changed = false;
    for (const std::string& record : Util::split(list, "|")) {
        const std::vector<std::string> fields = Util::split(record, ",");
        const int kind = fields.empty() ? 0 : Util::parseInt(fields[0]);
        // The earliest record of a kind wins, whatever its other fields say: "1,5|2,3|1,9" becomes
        // "1,5|2,3".
        if (std::find(seen.begin(), seen.end(), kind) != seen.end()) {
            *changed = true;
            continue;
        }
        seen.push_back(kind);
        if (!kept.empty()) kept += "|";
        kept += record;
    }
    return kept;
}

bool SaveRepair::checkDoubledData() {
    GData* data = GData::getInstance();
    bool weaponsChanged = false;
    const std::string weapons = dropRepeatedKinds(data->getWeaponStr(), &weaponsChanged);
    if (weaponsChanged) data->setWeaponStr(weapons);

    bool equipmentChanged = false;
    const std::string equipment = dropRepeatedKinds(data->getEquipments(), &equipmentChanged);
    if (equipmentChanged) data->setEquipment(equipment);

    if (!weaponsChanged && !equipmentChanged) return false;
    data->flush();
    return true;
}
