/*
 * Checks that repeated weapon and equipment records are removed from the save, and that the store
 * is written only when something was removed. The table test puts lists into GData, runs the
 * repair and reads them back through a fresh store; the other calls the list function directly on
 * strings.
 */
#include "Classes/data/SaveRepair.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/data/GData.h"
#include "tests/Classes/data/GDataFixture.h"

namespace {

using SaveRepairTest = GDataFixture;

const char* const WEAPONS_KEY = "ixxmmnammrrsstr";
const char* const EQUIPMENT_KEY = "ixxmmnttdttsstr";

TEST_F(SaveRepairTest, DropsLaterRepeatsAndFlushesOnlyWhenSomethingWasDropped) {
    // A kind that is not a number counts as 0, so "x,1" makes the later "0,5" a repeat. Empty
    // records between bars vanish too.
    const struct {
        const char* weapons;
        const char* equipment;
        const char* repairedWeapons;
        const char* repairedEquipment;
        bool dropped;
    } rows[] = {
        {"1,0,0|2,0,0|1,50,1", "", "1,0,0|2,0,0", "", true},
        {"1,100,2|3,0,0", "4,10|4,90|2,50", "1,100,2|3,0,0", "4,10|2,50", true},
        {"|1,0||1,3|", "", "1,0", "", true},
        {"x,1|0,5|2,0", "", "x,1|2,0", "", true},
        {"1,0,0|2,37,1", "3,0|8,100", "1,0,0|2,37,1", "3,0|8,100", false},
        {"", "", "", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.weapons) + " / " + row.equipment);
        data()->setWeaponStr(row.weapons);
        data()->setEquipment(row.equipment);

        EXPECT_EQ(SaveRepair::checkDoubledData(), row.dropped);
        // The setters alone write no key, so a key in the store proves the repair flushed. Both
        // keys appear even if one list was untouched.
        EXPECT_EQ(store()->hasKey(WEAPONS_KEY), row.dropped) << "flushed";
        EXPECT_EQ(store()->hasKey(EQUIPMENT_KEY), row.dropped) << "flushed";
        freshStore();
        if (row.dropped) {
            EXPECT_EQ(data()->getWeaponStr(), row.repairedWeapons);
            EXPECT_EQ(data()->getEquipments(), row.repairedEquipment);
        }
        EXPECT_EQ(tamperReports(), 0);

        // Start the next row from an empty store.
        freshStore();
        store()->deleteStoreFile();
        freshStore();
    }
}

TEST(SaveRepairLists, TheFirstRecordOfAKindSurvivesUnchanged) {
    bool changed = false;
    // Kinds are compared as numbers: "02" and "+2" both repeat 2.
    EXPECT_EQ(SaveRepair::dropRepeatedKinds("2,99,1|2,0,0|02,5|+2,7|-1,3|-1", &changed), "2,99,1|-1,3");
    EXPECT_TRUE(changed);
    EXPECT_EQ(SaveRepair::dropRepeatedKinds("5,1|6,2", &changed), "5,1|6,2");
    EXPECT_FALSE(changed);
}

}  // namespace
