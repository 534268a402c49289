#include "Classes/map/MissionData.h"

#include <memory>

#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "engine/platform/FileUtils.h"
#include "framework/data/CSVParser.h"

namespace {

std::unique_ptr<MissionData>& holder() {
    static std::unique_ptr<MissionData> instance;
    return instance;
}

}  // namespace

MissionData* MissionData::getInstance() {
    if (!holder()) holder().reset(new MissionData());
    return holder().get();
}

void MissionData::destroyInstance() { holder().reset(); }

MissionData::MissionData() {
    CSVParser parser;
    parser.load(engine::FileUtils::getInstance()->getStringFromFile(FILE_NAME));
    for (int row = 0; row < parser.getNumRows(); ++row) {
        const int id = Util::parseInt(parser.getText(row, 0));
        if (id > 0) catalogue_.insert(id);
    }
}

void MissionData::load() {
    GData* data = GData::getInstance();
    const std::vector<int> ids = data->loadOpenMissionsId();
    const std::vector<int> progress = data->loadOpenMissionsProgress();
    entries_.clear();
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!isInCatalogue(ids[i])) continue;
        entries_.push_back({ids[i], i < progress.size() ? progress[i] : 0});
    }
}

void MissionData::add(int id) {
    if (!isInCatalogue(id) || GData::getInstance()->isMissionAlreadyCompleted(id)) return;
    for (const MissionEntry& entry : entries_) {
        if (entry.id == id) return;
    }
    entries_.push_back({id, 0});
}

void MissionData::save() {
    std::vector<int> ids, progress;
    for (const MissionEntry& entry : entries_) {
        ids.push_back(entry.id);
        progress.push_back(entry.progress);
    }
    GData* data = GData::getInstance();
    data->saveOpenMissionsId(ids);
    data->saveOpenMissionsProgress(progress);
}
