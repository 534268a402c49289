/*
 * Checks the list-shaped facts of a save by writing them through GData, dropping the instances and
 * reading them back from the file, and by changing the stored text behind GData's back to see what
 * it reports. A table that pairs store keys with a setter and a getter lets one loop drive the
 * four checksummed lists; later tests cover single records, missions and drop items. A write has
 * to be flushed before freshStore, and GData fetched again after it, because the old instance is
 * gone.
 */
#include "Classes/data/GData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/data/GameData.h"
#include "tests/Classes/data/GDataFixture.h"

namespace {

using GDataCollectionsTest = GDataFixture;

// The setter and getter take the GData as an argument instead of capturing it, since a captured
// pointer would dangle once freshStore destroys the instance.
struct ListRow {
    const char* name;
    const char* textKey;
    const char* sumKey;
    std::function<void(GData*, const std::string&)> set;
    std::function<std::string(GData*)> get;
    /// Whether an empty stored text is checked against a stale checksum.
    bool checksEmpty;
};

const std::vector<ListRow>& listRows() {
    static const std::vector<ListRow> rows = {
        {"items", "immnttdttsstr", "itmmsdttsmn", [](GData* d, const std::string& t) { d->saveItemData(t); },
         [](GData* d) { return d->getItemData(); }, true},
        {"deposit", "deitmmsdttsmsn", "deitmmsdttsmn", [](GData* d, const std::string& t) { d->setDepositItems(t); },
         [](GData* d) { return d->getDepositItems(); }, true},
        {"equipment", "ixxmmnttdttsstr", "itmmsdttsmxnx", [](GData* d, const std::string& t) { d->setEquipment(t); },
         [](GData* d) { return d->getEquipments(); }, false},
        {"weapons", "ixxmmnammrrsstr", "itmarmsdttsmxnx", [](GData* d, const std::string& t) { d->setWeaponStr(t); },
         [](GData* d) { return d->getWeaponStr(); }, false},
    };
    return rows;
}

TEST_F(GDataCollectionsTest, EveryListRoundTripsWithItsChecksumThroughAFreshStore) {
    for (const ListRow& row : listRows()) EXPECT_EQ(row.get(data()), "") << row.name;
    const std::string text = "11,0,-1|13,25,-1";
    for (const ListRow& row : listRows()) row.set(data(), text);
    data()->flush();
    freshStore();
    for (const ListRow& row : listRows()) {
        EXPECT_EQ(store()->getStringForKey(row.textKey), text) << row.name;
        // The checksum is read straight from the store as an unscaled integer under a key of its
        // own.
        EXPECT_EQ(store()->getIntegerForKey(row.sumKey), GData::sumString(text)) << row.name;
        EXPECT_EQ(row.get(data()), text) << row.name;
    }
    EXPECT_EQ(tamperReports(), 0);
}

TEST_F(GDataCollectionsTest, AnEditedListReadsEmptyReportsAndMovesTheStoreFileAside) {
    for (const ListRow& row : listRows()) {
        SCOPED_TRACE(row.name);
        // Events pile up over the whole test, so they are cleared for the counts below to start at
        // zero for each list.
        events.clear();
        row.set(data(), "1,0,0|2,37,1");
        data()->flush();
        ASSERT_TRUE(storeFileExists());
        // Only the text changes, from 37 to 38, and it goes past GData, so the saved checksum
        // still belongs to the old text.
        store()->setStringForKey(row.textKey, "1,0,0|2,38,1");
        store()->flush();
        freshStore();

        EXPECT_EQ(row.get(data()), "");
        EXPECT_EQ(tamperReports(), 1);
        EXPECT_FALSE(storeFileExists());
        EXPECT_FALSE(asideFiles().empty()) << "the old save is kept beside";
        // Until the list is written again every read reports again.
        EXPECT_EQ(row.get(data()), "");
        EXPECT_EQ(tamperReports(), 2);
        row.set(data(), "3,0,-1");
        EXPECT_EQ(row.get(data()), "3,0,-1");
        EXPECT_EQ(tamperReports(), 2);
        // Gives the next list new instances, so nothing held in memory carries over.
        freshStore();
    }
}

TEST_F(GDataCollectionsTest, AnEmptiedListWithAStaleChecksumIsCheckedOnlyForBagAndDeposit) {
    for (const ListRow& row : listRows()) {
        events.clear();
        row.set(data(), "4,50");
        data()->flush();
        // The text is emptied while the checksum of "4,50" stays behind. Rows with checksEmpty set
        // report the mismatch; the others take an empty text as an empty list and stay silent.
        store()->setStringForKey(row.textKey, "");
        store()->flush();
        freshStore();
        EXPECT_EQ(row.get(data()), "") << row.name;
        EXPECT_EQ(tamperReports(), row.checksEmpty ? 1 : 0) << row.name;
        freshStore();
    }
}

TEST_F(GDataCollectionsTest, BagItemsAppendUntilTheBagIsFull) {
    GData* d = data();
    d->addItem(11);
    EXPECT_EQ(d->getItemData(), "11,0,-1");
    d->addItem(13);
    EXPECT_EQ(d->getItemData(), "11,0,-1|13,0,-1");
    // Two records plus thirteen make 15, one short of full. The sixteenth fills the bag, and the
    // add after that leaves the text unchanged.
    for (int i = 0; i < 13; ++i) d->addItem(1);
    EXPECT_FALSE(d->isItemFull()) << "15 records";
    d->addItem(2);
    EXPECT_TRUE(d->isItemFull());
    const std::string full = d->getItemData();
    d->addItem(3);
    EXPECT_EQ(d->getItemData(), full);
}

TEST_F(GDataCollectionsTest, WeaponsAndEquipmentByKind) {
    GData* d = data();
    d->setWeaponStr("1,0,0");
    d->addWeapon(2);
    EXPECT_EQ(d->getWeaponStr(), "1,0,0|2,0");
    // addWeapon does not look for an existing record, so adding 2 again appends a second "2,0".
    d->addWeapon(2);
    EXPECT_EQ(d->getWeaponStr(), "1,0,0|2,0|2,0");

    d->setWeaponStr("1,0,0|2,37.5,1|junk,3");
    EXPECT_TRUE(d->haveWeapon(2));
    // Only the first field identifies a record: 3 stands second in "junk,3" and is not found.
    EXPECT_FALSE(d->haveWeapon(3));
    EXPECT_TRUE(d->haveWeapon(0)) << "a field that is not a number reads 0";

    // Kept records are rebuilt from their first two fields; a record with
    // no fields at all is dropped.
    d->setWeaponStr("1,0,0|2,37.5,1|,,|1,5|4");
    // Both records that start with 1 go, not just the first. "2,37.5,1" loses its third field and
    // the lone "4" gains a 0, which leaves "2,37.5|4,0".
    d->removeWeapon(1);
    EXPECT_EQ(d->getWeaponStr(), "2,37.5|4,0");
    d->addEquipment(3);
    d->addEquipment(8);
    d->removeEquipment(3);
    EXPECT_EQ(d->getEquipments(), "8,0");
}

TEST_F(GDataCollectionsTest, MissionListsAndDropItemsRoundTrip) {
    GData* d = data();
    d->saveOpenMissionsId({4, 9});
    d->saveOpenMissionsProgress({0, 3});
    d->addMissionCompleted(5);
    // A repeated id and a negative one are both accepted and must read as completed later.
    d->addMissionCompleted(5);
    d->addMissionCompleted(-2);
    // Two adds under one map name extend a single flat list, four numbers per item, in the order
    // added.
    d->addDropItem("village.tmx", 1, 2, 3, 4);
    d->addDropItem("village.tmx", 5, 6, 7, 8);
    d->saveItemString("11,0,-1");
    d->flush();
    freshStore();

    // The pointer from before freshStore is dangling, so it is fetched again.
    d = data();
    EXPECT_EQ(store()->getStringForKey("sopeeenmssn" + std::string(GameData::VALUE_SUFFIX)), "4|9");
    EXPECT_EQ(store()->getStringForKey("sopeeenmssn101" + std::string(GameData::DELIMITER_SUFFIX)), "|");
    EXPECT_EQ(store()->getStringForKey("wwwwttisnqq"), "11,0,-1");
    // Unlike the text, this checksum goes through GameData, under the text's key followed by 4.
    EXPECT_EQ(d->getGameData()->getInt("wwwwttisnqq4", 0), GData::sumString("11,0,-1"));
    EXPECT_EQ(d->loadOpenMissionsId(), (std::vector<int>{4, 9}));
    EXPECT_EQ(d->loadOpenMissionsProgress(), (std::vector<int>{0, 3}));
    EXPECT_TRUE(d->isMissionAlreadyCompleted(5));
    EXPECT_TRUE(d->isMissionAlreadyCompleted(-2));
    EXPECT_FALSE(d->isMissionAlreadyCompleted(4));
    EXPECT_EQ(d->getDropItems("village.tmx"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(store()->getStringForKey("dddrrommtvillage.tmx222" + std::string(GameData::DELIMITER_SUFFIX)), ",");

    // The reset must reach the file too: after a reload both open lists and the completed mark are
    // gone, and clearing them leaves no mismatch to report.
    d->resetMissions();
    d->flush();
    freshStore();
    EXPECT_TRUE(data()->loadOpenMissionsId().empty());
    EXPECT_TRUE(data()->loadOpenMissionsProgress().empty());
    EXPECT_FALSE(data()->isMissionAlreadyCompleted(5));
    EXPECT_EQ(tamperReports(), 0);
}

}  // namespace
