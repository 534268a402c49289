/*
 * Checks how a level's contents are carried outside it: as a snapshot sorted by kind, as a list of
 * snapshots found by map name, and as the record one level hands to the next. The snapshot case
 * puts entities into the world, saves, and reads the records back by TID, then removes a coin and
 * saves again into the same state. The last case fills a level's fields, takes its record and
 * compares what the next level holds.
 */
#include "Classes/level/LevelState.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/level/LevelPhase.h"
#include "Classes/objects/CheckPoint.h"
#include "framework/physics/EntityType.h"
#include "tests/Classes/level/LevelFixture.h"

namespace {

using LevelStateTest = LevelFixture;

Entity* addKind(Level* level, int kind, int tid) {
    auto* e = new Entity();
    e->setType(kind);
    e->_setTID(tid);
    level->addEntity(e);
    return e;
}

// Keeps the order of the records, so comparing the result with a literal list checks the order of
// entry as well as the content.
std::vector<int> tids(const std::vector<const LevelState::Record*>& records) {
    std::vector<int> out;
    for (const LevelState::Record* r : records) out.push_back(r->tid);
    return out;
}

TEST_F(LevelStateTest, SnapshotRecordsWhatIsStillInTheWorld) {
    addKind(level, EntityType::COIN, 11);
    addKind(level, EntityType::ENEMY, 21);
    addKind(level, EntityType::COIN, 12);
    addKind(level, EntityType::PICKABLE, 31);
    addKind(level, EntityType::SIGN, 41);
    auto* cp = new CheckPoint(CheckPoint::KIND_NORMAL);
    cp->_setTID(51);
    cp->setPosition(engine::Vec2(300, 164));
    EXPECT_TRUE(cp->hitHero());
    // The first hit activates the checkpoint and returns true; a repeat returns false and leaves
    // it activated, which the record shows below.
    EXPECT_FALSE(cp->hitHero());
    level->addEntity(cp);

    LevelState state("level01.tmx");
    level->saveState(&state);

    std::vector<const LevelState::Record*> coins, enemies, items;
    std::vector<const LevelState::CPRecord*> cps;
    state.getData(coins, enemies, items, cps);
    EXPECT_EQ(tids(coins), (std::vector<int>{11, 12}));
    EXPECT_EQ(tids(enemies), (std::vector<int>{21}));
    EXPECT_EQ(tids(items), (std::vector<int>{31}));
    ASSERT_EQ(cps.size(), 1u);
    EXPECT_EQ(cps[0]->tid, 51);
    EXPECT_TRUE(cps[0]->activated);
    EXPECT_FLOAT_EQ(cps[0]->x, 300);
    // The record keeps the lower edge, not the centre: 164 less half the height, 64, gives 100.
    EXPECT_FLOAT_EQ(cps[0]->bottom, 100);
    EXPECT_TRUE(state.hasCoin(12));
    EXPECT_FALSE(state.hasCoin(41));

    // Taken again after a coin went: the old records are replaced, not added to.
    level->phase = LevelPhase::PLAYING;  // removals are carried out by the world step
    level->removeEntity(level->getEntityByTID(11), true);
    driver.step();
    level->saveState(&state);
    state.getData(coins, enemies, items, cps);
    EXPECT_EQ(tids(coins), (std::vector<int>{12}));
    EXPECT_EQ(cps.size(), 1u);
}

TEST(LevelStateList, OneSnapshotPerMapReusedOnEveryVisit) {
    LevelState::List states;
    EXPECT_EQ(LevelState::getState(states, "a.tmx"), nullptr);
    LevelState* a = LevelState::createState(states, "a.tmx");
    LevelState* b = LevelState::createState(states, "b.tmx");
    // Asking again for a known name hands back the same object, so the list stays at two entries
    // after four calls.
    EXPECT_EQ(LevelState::createState(states, "a.tmx"), a);
    EXPECT_EQ(LevelState::createState(states, "b.tmx"), b);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]->getTMX(), "a.tmx");
    EXPECT_EQ(states[1]->getTMX(), "b.tmx");
    // Names match whole: neither a prefix nor a name with a trailing space finds a.tmx.
    EXPECT_EQ(LevelState::getState(states, "a.tm"), nullptr);
    EXPECT_EQ(LevelState::getState(states, "a.tmx "), nullptr);

    a->flags.push_back(1);
    a->flags.push_back(7);
    // The lookup reaches the object changed through the first pointer, not a copy of it.
    EXPECT_EQ(LevelState::getState(states, "a.tmx")->flags, (std::vector<int32_t>{1, 7}));
}

}  // namespace

TEST_F(LevelFixture, CarriedRecordTakenFromOneLevelIsTakenOverByTheNext) {
    level->coinBalance = 140;
    level->levelCoins = 6;
    level->bulletType = 3;
    level->bagItems = {PickableData(11), PickableData(12)};
    InterLevel record = level->getInterLevel();
    EXPECT_EQ(record.coins, 140);
    EXPECT_EQ(record.coinsCollected, 6);
    EXPECT_EQ(record.bulletType, 3);
    ASSERT_EQ(record.items.size(), 2u);

    auto* next = new ProbeLevel(LevelConfig{"level01b.tmx"});
    app->changeScene(next);
    next->setInterlevel(record);
    EXPECT_EQ(next->coinBalance, 140);
    EXPECT_EQ(next->levelCoins, 6);
    EXPECT_EQ(next->bulletType, 3);
    ASSERT_EQ(next->bagItems.size(), 2u);
    EXPECT_EQ(next->bagItems[1].id, 12);
}
