// Saved records on arbitrary text, as they may arrive from a cloud save or
// the host: the input's first four lines are a bag list, a weapon list, an
// equipment list and a checked integer list, the rest the list's delimiter.
// Reading must never fail; every record that reads must write a text that
// reads back the same; the lists keep their checksums through the save
// object; the repair and removal of repeated kinds leave none behind.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/data/SaveRepair.h"
#include "Classes/hero/PickableData.h"
#include "Classes/hero/Weapon.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "framework/data/GameData.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

std::vector<std::string> parts(const std::string& text, size_t count) {
    std::vector<std::string> out;
    size_t start = 0;
    while (out.size() + 1 < count) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    out.push_back(start <= text.size() ? text.substr(start) : std::string());
    while (out.size() < count) out.emplace_back();
    return out;
}

void bagRecords(GData* data, const std::string& list) {
    for (const std::string& text : Util::split(list, "|")) {
        std::optional<PickableData> item = PickableData::fromRecord(text);
        if (!item) continue;
        check(PickableData::isKnownId(item->id));
        std::optional<PickableData> back = PickableData::fromRecord(item->toRecord());
        check(back.has_value());
        check(back->id == item->id && back->sourceTid == PickableData::WRITTEN_SOURCE_TID);
        check(back->toRecord() == item->toRecord());
    }
    data->saveItemData(list);
    check(data->getItemData() == list);
    data->isItemFull();
    data->addItem(PickableData(11).id);
}

void weaponRecords(GData* data, const std::string& list) {
    for (const std::string& text : Util::split(list, "|")) {
        const Weapon loose(text);
        (void)loose.toString();
        std::optional<Weapon> weapon = Weapon::fromRecord(text);
        if (!weapon) continue;
        check(Weapon::isKnownType(weapon->getType()));
        std::optional<Weapon> back = Weapon::fromRecord(weapon->toString());
        check(back.has_value() && back->toString() == weapon->toString());
    }
    data->setWeaponStr(list);
    check(data->getWeaponStr() == list);
    const std::vector<std::string> records = Util::split(list, "|");
    if (!records.empty()) {
        const std::vector<std::string> fields = Util::split(records[0], ",");
        const int kind = fields.empty() ? 0 : Util::parseInt(fields[0]);
        data->removeWeapon(kind);
        check(!data->haveWeapon(kind));
        data->addWeapon(kind);
        check(data->haveWeapon(kind));
    }
}

void equipmentRecords(GData* data, const std::string& list) {
    bool changed = false;
    const std::string kept = SaveRepair::dropRepeatedKinds(list, &changed);
    std::vector<int> kinds;
    for (const std::string& record : Util::split(kept, "|")) {
        const std::vector<std::string> fields = Util::split(record, ",");
        const int kind = fields.empty() ? 0 : Util::parseInt(fields[0]);
        for (int seen : kinds) check(seen != kind);
        kinds.push_back(kind);
    }
    data->setEquipment(list);
    check(data->getEquipments() == list);
    if (!kinds.empty()) data->removeEquipment(kinds[0]);
}

void checkedList(GData* data, const std::string& text, const std::string& delimiter) {
    GameData* store = data->getGameData();
    engine::UserDefault* raw = engine::UserDefault::getInstance();
    raw->setStringForKey(std::string("fz") + GameData::VALUE_SUFFIX, text);
    raw->setIntegerForKey(std::string("fz") + GameData::TIME_SUFFIX, static_cast<int>(text.size()) + 1);
    raw->setStringForKey(std::string("fz") + GameData::CHECK_SUFFIX, delimiter);
    raw->setStringForKey(std::string("fz") + GameData::DELIMITER_SUFFIX, delimiter);
    const std::vector<int> values = store->getArrayInt2("fz");
    // Whatever was read is stored again, signed, and must read back.
    store->saveArrayInt2("fy", values, GameData::DEFAULT_DELIMITER);
    data->clearCache();
    check(store->getArrayInt2("fy") == values);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::getInstance()->setEcho(false);
    // A store that is never flushed: nothing reaches the disk.
    engine::UserDefault::setFilePath("/tmp/murvel-fuzz-saved-records-" + std::to_string(getpid()) + "/save.sqlite");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::vector<std::string> input = parts(std::string(reinterpret_cast<const char*>(bytes), size), 5);
    GData* data = GData::getInstance();
    bagRecords(data, input[0]);
    weaponRecords(data, input[1]);
    equipmentRecords(data, input[2]);
    checkedList(data, input[3], input[4]);
    // The next input starts from an empty save; the log keeps no lines.
    data->clearCache();
    engine::UserDefault::getInstance()->deleteStoreFile();
    engine::Log::getInstance()->clear();
    engine::Log::getInstance()->resetOnce();
    return 0;
}
