/*
 * Checks how missions are opened, removed, saved and loaded against a small catalogue written for
 * the test. The catalogue decides which missions exist, GData holds the completed set and the
 * saved lists, and MissionData keeps the open entries between the two. Both are singletons, so
 * they are destroyed before and after each test. A test serves its catalogue first and only then
 * asks for the MissionData instance, because the rows are read when that instance is made.
 */
#include "Classes/map/MissionData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

class MissionDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        MissionData::destroyInstance();
    }
    void TearDown() override {
        MissionData::destroyInstance();
        GData::destroyInstance();
    }

    /// Serves `text` as "miss.csv" from the driver's temp folder.
    void useCatalogue(const std::string& text) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // ASSERT needs a function that returns void, and a failure ends this helper, not the test
        // that called it.
        ASSERT_TRUE(files->writeStringToFile(text, driver.getTempDir() + MissionData::FILE_NAME));
        files->addSearchPath(driver.getTempDir(), true);
    }

    std::vector<int> openIds() const {
        std::vector<int> ids;
        for (const MissionDataEntry* entry : MissionData::getInstance()->getEntries()) ids.push_back(entry->id);
        return ids;
    }

    engine::HeadlessDriver driver;
};

// The columns are number, title, second-language title, detail and second-language detail. The
// rows cover a quoted comma, a short row, a repeated number and a number that cannot be read; row
// 7 stands behind the broken one to show that reading goes on.
const char* const CATALOGUE =
    "2,Two,Dua,Detail two,Detil dua\n"
    "4,Four,Empat\n"
    "5,\"Five, quoted\",Lima,,\n"
    "5,Second five,Lima lagi\n"
    "seven,Broken,Rusak\n"
    "7,Seven,Tujuh,d7,\n";

TEST_F(MissionDataTest, AddOpensFromTheCatalogueOnceAndNeverACompletedOne) {
    useCatalogue(CATALOGUE);
    MissionData* missions = MissionData::getInstance();
    EXPECT_TRUE(missions->getEntries().empty());

    MissionDataEntry* two = missions->add(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->title, "Two");
    EXPECT_EQ(two->getTitle(1), "Dua");
    EXPECT_EQ(two->getDetail(0), "Detail two");
    EXPECT_EQ(two->progress, 0);
    // Adding an open mission again hands back the same entry and does not lengthen the list.
    EXPECT_EQ(missions->add(2), two);
    EXPECT_EQ(missions->getEntries().size(), 1u);

    // The first row of an id wins; missing columns read empty.
    MissionDataEntry* five = missions->add(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->title, "Five, quoted");
    EXPECT_EQ(missions->add(4)->detailId, "");

    EXPECT_EQ(missions->add(99), nullptr);
    GData::getInstance()->addMissionCompleted(7);
    EXPECT_EQ(missions->add(7), nullptr);
    // An open mission stays open even when written into the completed set.
    GData::getInstance()->addMissionCompleted(2);
    EXPECT_EQ(missions->add(2), two);
    // The order is that of opening, not that of the catalogue.
    EXPECT_EQ(openIds(), (std::vector<int>{2, 5, 4}));
}

TEST_F(MissionDataTest, RemoveKeepsTheOrderAndTheEntryStaysValid) {
    useCatalogue(CATALOGUE);
    MissionData* missions = MissionData::getInstance();
    missions->add(2);
    MissionDataEntry* five = missions->add(5);
    missions->add(4);
    missions->remove(5);
    EXPECT_EQ(openIds(), (std::vector<int>{2, 4}));
    EXPECT_EQ(missions->get(5), nullptr);
    // The pointer taken before the removal is still read here, so removing an entry must not free
    // it. Removing the same id twice changes nothing.
    EXPECT_EQ(five->title, "Five, quoted");
    missions->remove(5);
    EXPECT_EQ(openIds(), (std::vector<int>{2, 4}));
}

TEST_F(MissionDataTest, SaveAndLoadRoundTripIdsAndProgress) {
    useCatalogue(CATALOGUE);
    GData* data = GData::getInstance();
    struct Row {
        std::vector<int> ids, progress, completed;
        std::vector<int> openIds, openProgress;
    };
    // Progress belongs to a position in the id list: when the unknown 99 is dropped its 8 goes
    // with it and mission 2 keeps 6. A missing progress reads as 0. In the third row 7 is left out
    // as completed and 4 ends with 3.
    const Row rows[] = {
        {{2, 5}, {3, 9}, {}, {2, 5}, {3, 9}},
        {{2, 5}, {3}, {}, {2, 5}, {3, 0}},
        // A repeated id takes the progress of its last position.
        {{4, 7, 4}, {1, 2, 3}, {7}, {4}, {3}},
        {{99, 2}, {8, 6}, {}, {2}, {6}},
        {{}, {}, {}, {}, {}},
    };
    for (const Row& row : rows) {
        data->resetMissions();
        for (int id : row.completed) data->addMissionCompleted(id);
        data->saveOpenMissionsId(row.ids);
        data->saveOpenMissionsProgress(row.progress);
        MissionData* missions = MissionData::getInstance();
        // load() replaces what the row before left open; it does not add to it.
        missions->load();
        EXPECT_EQ(openIds(), row.openIds);
        std::vector<int> progress;
        for (const MissionDataEntry* entry : missions->getEntries()) progress.push_back(entry->progress);
        EXPECT_EQ(progress, row.openProgress);
        missions->save();
        // Saving writes the cleaned list back, without unknown, completed or repeated ids.
        EXPECT_EQ(data->loadOpenMissionsId(), row.openIds);
        EXPECT_EQ(data->loadOpenMissionsProgress(), row.openProgress);
    }
}

TEST_F(MissionDataTest, ARowWithoutAMissionNumberIsSkippedWithALoggedLine) {
    // Comes before the catalogue is read, so that a line logged once by an earlier test can be
    // logged again.
    engine::Log::getInstance()->resetOnce();
    useCatalogue(CATALOGUE);
    MissionData* missions = MissionData::getInstance();
    EXPECT_TRUE(driver.logContains("skipped miss.csv row \"seven\""));
    EXPECT_TRUE(missions->isInCatalogue(7));
    // The unreadable number must not slip in as mission 0.
    EXPECT_FALSE(missions->isInCatalogue(0));
}

TEST_F(MissionDataTest, WithoutACatalogueNothingOpens) {
    useCatalogue("");
    EXPECT_EQ(MissionData::getInstance()->add(2), nullptr);
    EXPECT_TRUE(MissionData::getInstance()->getEntries().empty());
}

}  // namespace
