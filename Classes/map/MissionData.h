// The mission catalogue ("miss.csv": one row per mission, no header: id,
// English title, Indonesian title, English detail, Indonesian detail) and
// the ordered list of open missions with their progress, mirrored into the
// game state on `save`. Completed missions live in the game state alone.
//
// The store creates every entry and never destroys one while it lives: an
// entry taken out of the list stays valid, so a dialog row or a caller still
// holding it is never left dangling. The one store is created on first use.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CSVParser;

struct MissionDataEntry {
    std::string title;
    std::string titleId;
    std::string detail;
    std::string detailId;
    int id = 0;
    int progress = 0;

    /// The title of the language (1 Indonesian, otherwise English).
    const std::string& getTitle(int lang) const { return lang == 1 ? titleId : title; }
    const std::string& getDetail(int lang) const { return lang == 1 ? detailId : detail; }
};

class MissionData {
public:
    static constexpr const char* FILE_NAME = "miss.csv";

    static MissionData* getInstance();
    /// Drops the store (tests: the next `getInstance` reads the file again).
    static void destroyInstance();
    ~MissionData();

    /// Rebuilds the open list from the ids and progress in the save; ids that
    /// are completed or not in the catalogue are dropped.
    void load();
    /// Leaves the open missions as they are.
    void reset() {}
    /// The open entry of the id; else, unless completed, a new entry from the
    /// first catalogue row of the id, appended; else null. Does not save.
    MissionDataEntry* add(int id);
    /// The first open entry of the id, or null.
    MissionDataEntry* get(int id) const;
    /// Takes the first open entry of the id out of the list (it stays valid).
    void remove(int id);
    /// Stores the open missions' ids and progress, in list order.
    void save();
    const std::vector<MissionDataEntry*>& getEntries() const { return entries_; }
    bool isInCatalogue(int id) const;

private:
    struct Row {
        int id;
        std::vector<std::string> texts;
    };

    MissionData();

    std::vector<Row> catalogue_;
    std::vector<std::unique_ptr<MissionDataEntry>> owned_;
    std::vector<MissionDataEntry*> entries_;
};
