/*
 * Copies plain values out of live entities into records the snapshot owns, so it holds no pointer
 * to an entity once a setter returns. Coins, enemies and items share one fill and one scan by id;
 * checkpoints have their own loop because their records carry more fields. Readers get raw
 * pointers through `getData`, and these die with the next setter call for that kind or with the
 * snapshot itself.
 */
#include "Classes/level/LevelState.h"

#include "Classes/objects/CheckPoint.h"
#include "framework/physics/Entity.h"

LevelState::LevelState(const std::string& tmx) : tmx_(tmx) {}

LevelState::~LevelState() = default;

void LevelState::fill(Records& records, const std::vector<Entity*>& entities) {
    records.clear();
    for (Entity* e : entities) {
        auto record = std::make_unique<Record>();
        record->tid = e->getTID();
        records.push_back(std::move(record));
    }
}

// Scans from the front, so an id stored twice is found at its first record and an empty list
// answers false.
bool LevelState::contains(const Records& records, int tid) {
    for (const auto& record : records) {
        if (record->tid == tid) return true;
    }
    return false;
}

void LevelState::setCoins(const std::vector<Entity*>& coins) { fill(coins_, coins); }

void LevelState::setEnemies(const std::vector<Entity*>& enemies) { fill(enemies_, enemies); }

void LevelState::setItems(const std::vector<Entity*>& items) { fill(items_, items); }

void LevelState::setCPs(const std::vector<CheckPoint*>& checkPoints) {
    checkPoints_.clear();
    for (CheckPoint* cp : checkPoints) {
        auto record = std::make_unique<CPRecord>();
        record->tid = cp->getTID();
        record->activated = cp->isActivated();
        record->x = cp->getPositionX();
        record->bottom = cp->getBottom();
        checkPoints_.push_back(std::move(record));
    }
}

void LevelState::setData(const std::vector<Entity*>& coins, const std::vector<Entity*>& enemies,
                         const std::vector<Entity*>& items, const std::vector<CheckPoint*>& checkPoints) {
    setCoins(coins);
    setEnemies(enemies);
    setItems(items);
    setCPs(checkPoints);
}

void LevelState::getData(std::vector<const Record*>& coins, std::vector<const Record*>& enemies,
                         std::vector<const Record*>& items, std::vector<const CPRecord*>& checkPoints) const {
    // Emptied first, so a vector the caller reuses never mixes the records of two snapshots.
    coins.clear();
    enemies.clear();
    items.clear();
    checkPoints.clear();
    for (const auto& r : coins_) coins.push_back(r.get());
    for (const auto& r : enemies_) enemies.push_back(r.get());
    for (const auto& r : items_) items.push_back(r.get());
    for (const auto& r : checkPoints_) checkPoints.push_back(r.get());
}

LevelState* LevelState::getState(const List& states, const std::string& tmx) {
    for (const auto& state : states) {
        if (state->getTMX() == tmx) return state.get();
    }
    return nullptr;
}

LevelState* LevelState::createState(List& states, const std::string& tmx) {
    // A second call for the same map returns the first object with its old records and flags still
    // in it.
    if (LevelState* existing = getState(states, tmx)) return existing;
    states.push_back(std::make_unique<LevelState>(tmx));
    // Stays valid when the list grows later: the vector moves the owning pointers, not the
    // snapshots.
    return states.back().get();
}
