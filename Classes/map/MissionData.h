// The mission catalogue ("miss.csv": a row per mission, its number in the
// first field) and the list of open missions with their progress, kept in
// the game state by id. The one catalogue is created on first use.
#pragma once

#include <set>
#include <vector>

struct MissionEntry {
    int id = 0;
    int progress = 0;
};

class MissionData {
public:
    static constexpr const char* FILE_NAME = "miss.csv";

    static MissionData* getInstance();
    /// Drops the catalogue (tests: the next `getInstance` reads the file again).
    static void destroyInstance();

    /// Rebuilds the open missions from the ids and progress in the save.
    void load();
    /// Leaves the open missions as they are.
    void reset() {}
    /// Opens the mission unless it is completed, already open or not in the catalogue.
    void add(int id);
    /// Stores the open missions' ids and progress.
    void save();
    const std::vector<MissionEntry>& getEntries() const { return entries_; }
    bool isInCatalogue(int id) const { return catalogue_.count(id) != 0; }

private:
    MissionData();

    std::set<int> catalogue_;
    std::vector<MissionEntry> entries_;
};
