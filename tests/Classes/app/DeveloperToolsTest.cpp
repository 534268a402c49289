// The developer entry points of the application: building every map of the
// route-grid folder once, and filling the save from "dummy.xml".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/app/AppFixture.h"
#include "Classes/data/GData.h"
#include "Classes/level/Level.h"
#include "engine/platform/FileUtils.h"
#include "framework/data/GameData.h"

namespace {

// Runs the application with the test's temporary folder as an extra place to look for resources,
// so each test decides which maps and save files exist.
class DeveloperToolsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(driver_->getTempDir());
        GData::getInstance()->setLanguage(0);
        game = launch();
        step();
    }
    void TearDown() override {
        // The file utilities are shared by the whole process, so the folder is taken out again.
        // This comes before the base class tears down because the path is read from driver_.
        engine::FileUtils::getInstance()->removeSearchPath(driver_->getTempDir());
        AppFixture::TearDown();
    }
    /// A file under the test's own resource folder.
    void write(const std::string& name, const std::string& text = "") {
        // The name is appended as it is, so the folder path has to bring its own closing
        // separator.
        const std::filesystem::path path = driver_->getTempDir() + name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary: it is closed at the end of this statement, and the text is on
        // disk before the application looks for it.
        std::ofstream(path, std::ios::binary) << text;
    }

    App* game = nullptr;
};

TEST_F(DeveloperToolsTest, BuildsEveryMapOfTheFolderButTestMapsAndDescriptions) {
    write("tiled_as/level01.tmx");
    write("tiled_as/test_star.tmx");
    write("tiled_as/level01.tmx.xml");
    write("tiled_as/level01b.tmx");
    game->generateAllAStarMap();
    std::vector<std::string> maps = game->getAStarMaps();
    // Only this copy is sorted, so the check does not depend on the order in which the folder was
    // listed. The last map built is compared with the application's own unsorted list further
    // down.
    std::sort(maps.begin(), maps.end());
    EXPECT_EQ(maps, (std::vector<std::string>{"level01.tmx", "level01b.tmx"}));

    run(2);
    // The index has moved past both entries, 0 and 1, so no map is left to build.
    EXPECT_EQ(game->getAStarIndex(), 2);
    // The last map built stays on screen.
    ASSERT_NE(game->getLevel(), nullptr);
    EXPECT_EQ(game->getLevel()->getTMX(), game->getAStarMaps().back());
    EXPECT_TRUE(game->getLevel()->isBuildComplete());
    EXPECT_EQ(game->getLevel()->getStageId(), 1);
}

TEST_F(DeveloperToolsTest, AnEmptyOrMissingFolderBuildsNothing) {
    game->generateAllAStarMap();
    EXPECT_TRUE(game->getAStarMaps().empty());
    // Now the folder exists but holds only a description, which must give the same empty list as
    // no folder at all.
    write("tiled_as/level01.tmx.xml");
    game->generateAllAStarMap();
    EXPECT_TRUE(game->getAStarMaps().empty());
    EXPECT_EQ(game->getLevel(), nullptr);
}

TEST_F(DeveloperToolsTest, TheSaveXmlFillsTheStoreOnlyBeforeTheStoryStarts) {
    write("dummy.xml", "<userDefaultRoot><alpha>12</alpha><beta>text</beta></userDefaultRoot>");
    GameData* store = GData::getInstance()->getGameData();

    // The refused case has to come first: once the store is filled, a later refusal could not be
    // told from a load. "none" is the fallback returned for a key that is not stored.
    GData::getInstance()->setPhase(3);
    game->debugSkipIntroPlay();
    EXPECT_EQ(store->getString("alpha", "none"), "none");

    GData::getInstance()->setPhase(0);
    game->debugSkipIntroPlay();
    EXPECT_EQ(store->getString("alpha", "none"), "12");
    EXPECT_EQ(store->getString("beta", "none"), "text");
}

}  // namespace
