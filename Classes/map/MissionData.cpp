/*
 * Keeps the list of open missions, joining a catalogue read from a CSV file with the ids and
 * progress saved in GData. The constructor reads the catalogue, then load rebuilds the open list
 * through add, which turns away completed and unknown missions. Entries are owned by one list and
 * merely pointed to by the open list, so closing a mission or reloading leaves pointers held by
 * callers valid. Changes stay in memory until save writes them back.
 */
#include "Classes/map/MissionData.h"

#include <cctype>
#include <charconv>

#include "Classes/data/GData.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "framework/data/CSVParser.h"

namespace {

constexpr int TEXT_COLUMNS = 4;

// A static inside a function is constructed at first use, so it doesn't depend on the
// initialisation order of other files.
std::unique_ptr<MissionData>& holder() {
    static std::unique_ptr<MissionData> instance;
    return instance;
}

/// The leading decimal number of a field (blanks before it allowed).
bool leadingNumber(const std::string& field, int* out) {
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand. "
    // +12abc" gives 12; an empty field, "abc" or a number too large for int gives false.
    size_t start = 0;
    while (start < field.size() && std::isspace(static_cast<unsigned char>(field[start]))) ++start;
    const char* first = field.data() + start;
    const char* last = field.data() + field.size();
    if (first != last && *first == '+') ++first;
    return std::from_chars(first, last, *out).ec == std::errc();
}

}  // namespace

MissionData* MissionData::getInstance() {
    if (!holder()) {
        // Stored before load runs, so a getInstance call made during loading gets this object and
        // doesn't start a second one.
        holder().reset(new MissionData());
        holder()->load();
    }
    return holder().get();
}

// Frees every entry too, so pointers obtained from get or add must not be used afterwards. The
// next getInstance reads everything again.
void MissionData::destroyInstance() { holder().reset(); }

MissionData::~MissionData() = default;

MissionData::MissionData() {
    CSVParser parser;
    parser.load(engine::FileUtils::getInstance()->getStringFromFile(FILE_NAME));
    for (int row = 0; row < parser.getNumRows(); ++row) {
        const std::string& first = parser.getText(row, 0);
        int id = 0;
        if (!leadingNumber(first, &id)) {
            engine::Log::getInstance()->writeOnce(
                std::string(FILE_NAME) + "|" + first,
                std::string("skipped ") + FILE_NAME + " row \"" + first + "\": no mission number");
            continue;
        }
        Row entry{id, {}};
        // Always pushes four texts, which is what lets add index 0 to 3 without a check.
        for (int col = 1; col <= TEXT_COLUMNS; ++col) entry.texts.push_back(parser.getText(row, col));
        catalogue_.push_back(std::move(entry));
    }
}

bool MissionData::isInCatalogue(int id) const {
    for (const Row& row : catalogue_) {
        if (row.id == id) return true;
    }
    return false;
}

void MissionData::load() {
    GData* data = GData::getInstance();
    const std::vector<int> ids = data->loadOpenMissionsId();
    const std::vector<int> progress = data->loadOpenMissionsProgress();
    // Empties only the open list; owned_ keeps the entries so that add can use them again.
    entries_.clear();
    for (size_t i = 0; i < ids.size(); ++i) {
        MissionDataEntry* entry = add(ids[i]);
        // The two saved lists are matched by position: ids 3 and 5 with progress {2} give mission
        // 3 a progress of 2 and mission 5 a progress of 0. A rejected id still uses up its
        // position, so later ones stay aligned.
        if (entry != nullptr) entry->progress = i < progress.size() ? progress[i] : 0;
    }
}

MissionDataEntry* MissionData::get(int id) const {
    for (MissionDataEntry* entry : entries_) {
        if (entry->id == id) return entry;
    }
    return nullptr;
}

// Opening a mission that is already open returns it with its progress kept. Null means it is
// completed or not in the catalogue. If the catalogue repeats an id, the first row counts.
MissionDataEntry* MissionData::add(int id) {
    if (MissionDataEntry* open = get(id)) return open;
    if (GData::getInstance()->isMissionAlreadyCompleted(id)) return nullptr;
    for (const Row& row : catalogue_) {
        if (row.id != id) continue;
        // An entry of this id made before is used again: it may still be
        // held by a caller, and every level build reloads the list.
        MissionDataEntry* entry = nullptr;
        for (const std::unique_ptr<MissionDataEntry>& made : owned_) {
            if (made->id == id) entry = made.get();
        }
        if (entry == nullptr) {
            owned_.push_back(std::make_unique<MissionDataEntry>());
            entry = owned_.back().get();
        }
        entry->title = row.texts[0];
        entry->titleId = row.texts[1];
        entry->detail = row.texts[2];
        entry->detailId = row.texts[3];
        entry->id = id;
        // A reused entry starts over as well, and anyone still holding it sees the reset; load
        // puts the saved progress back afterwards.
        entry->progress = 0;
        entries_.push_back(entry);
        return entry;
    }
    return nullptr;
}

// Takes the entry off the open list only; it stays in owned_, so the pointer remains usable. An id
// that isn't open is ignored.
void MissionData::remove(int id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->id == id) {
            entries_.erase(it);
            return;
        }
    }
}

// Writes both lists in the same order, since load pairs them by position.
void MissionData::save() {
    std::vector<int> ids, progress;
    for (const MissionDataEntry* entry : entries_) {
        ids.push_back(entry->id);
        progress.push_back(entry->progress);
    }
    GData* data = GData::getInstance();
    data->saveOpenMissionsId(ids);
    data->saveOpenMissionsProgress(progress);
}
