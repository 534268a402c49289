// The in-memory snapshot of one map left through a door: which coins,
// enemies and items were still there and the state of its checkpoints, plus
// the flags reported for the map while the hero was elsewhere. Never saved.
//
// The application keeps at most one snapshot per map file in a `List`, in
// the order the maps were first left; `getState` and `createState` are its
// lookups.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CheckPoint;
class Entity;

class LevelState {
public:
    /// A coin, enemy or item by its map object id.
    struct Record {
        int tid = -1;
    };
    struct CPRecord {
        int tid = -1;
        bool activated = false;
        float x = 0;
        float bottom = 0;
    };
    using List = std::vector<std::unique_ptr<LevelState>>;

    explicit LevelState(const std::string& tmx);
    ~LevelState();
    LevelState(const LevelState&) = delete;
    LevelState& operator=(const LevelState&) = delete;

    const std::string& getTMX() const { return tmx_; }

    /// Each replaces the kind's records by one per entity, in the order given.
    void setCoins(const std::vector<Entity*>& coins);
    void setEnemies(const std::vector<Entity*>& enemies);
    void setItems(const std::vector<Entity*>& items);
    void setCPs(const std::vector<CheckPoint*>& checkPoints);
    void setData(const std::vector<Entity*>& coins, const std::vector<Entity*>& enemies,
                 const std::vector<Entity*>& items, const std::vector<CheckPoint*>& checkPoints);
    /// Copies the record pointers; the snapshot keeps owning the records.
    void getData(std::vector<const Record*>& coins, std::vector<const Record*>& enemies,
                 std::vector<const Record*>& items, std::vector<const CPRecord*>& checkPoints) const;

    bool hasCoin(int tid) const { return contains(coins_, tid); }
    bool hasEnemy(int tid) const { return contains(enemies_, tid); }
    bool hasItem(int tid) const { return contains(items_, tid); }

    /// The first snapshot of that map file (exact bytes), or null.
    static LevelState* getState(const List& states, const std::string& tmx);
    /// The existing snapshot of that map, or a new one appended to the list.
    static LevelState* createState(List& states, const std::string& tmx);

    /// Flags reported for this map while it was not shown, in order; the
    /// application appends and empties it.
    std::vector<int32_t> flags;

private:
    using Records = std::vector<std::unique_ptr<Record>>;
    static void fill(Records& records, const std::vector<Entity*>& entities);
    static bool contains(const Records& records, int tid);

    std::string tmx_;
    Records coins_;
    Records enemies_;
    Records items_;
    std::vector<std::unique_ptr<CPRecord>> checkPoints_;
};
