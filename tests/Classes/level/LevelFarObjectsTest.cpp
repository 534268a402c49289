// Damaged maps whose objects lie far outside any map: the level builds, names
// each such object once and makes nothing of it. A far hero is as no hero:
// without doors it falls back to x 32.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// Builds levels from deliberately damaged maps and reads the result from three places: the
// driver's log, the level's static list and the hero's position. Each test row writes its map
// file, builds a new level from it in the same running app and checks that the far object is
// reported once and left out while the ground stays.
class LevelFarObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
    }
    void TearDown() override { GData::destroyInstance(); }

    /// A map of 40 x 12 tiles of 64 px in the test's own temp folder: a
    /// ground 2560 px wide (id 1) and the given objects.
    void writeMap(const std::string& name, const std::string& statics, const std::string& objects) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(driver.getTempDir() + "tiled/");
        const std::string map =
            "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"40\" height=\"12\" "
            "tilewidth=\"64\" tileheight=\"64\">\n <objectgroup id=\"1\" name=\"static\">\n"
            "  <object id=\"1\" x=\"0\" y=\"640\" width=\"2560\" height=\"128\"/>\n" +
            statics + " </objectgroup>\n <objectgroup id=\"2\" name=\"object\">\n" + objects +
            " </objectgroup>\n</map>\n";
        // A failed ASSERT in a helper leaves only the helper; the calling test would go on.
        ASSERT_TRUE(files->writeStringToFile(map, driver.getTempDir() + "tiled/" + name));
        files->addSearchPath(driver.getTempDir(), true);
        files->purgeCachedEntries();
    }
    // Replaces the scene with a level made from the given map, so level points to the newest one
    // after each call. Both the file and its search path must be in place first, which writeMap
    // sees to.
    void build(const std::string& map) {
        level = new Level(LevelConfig{map});
        app->changeScene(level);
        level->initLevel(false);
        driver.run(0.1f);
    }
    // Looks a static up by its TID, which for these maps is the object's id in the file.
    bool hasStatic(int tid) const {
        const auto& statics = level->getStaticList();
        return std::any_of(statics.begin(), statics.end(), [tid](const Entity* s) { return s->getTID() == tid; });
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    Level* level = nullptr;
};

// Each row damages one coordinate or size: the hero's y, a floor's x, a wall's y, a block's
// height, and one corner of a polygon whose points count from the object's own position. Four of
// the five maps have no hero at all and must end up like the one with a far hero.
TEST_F(LevelFarObjectsTest, ObjectsFarOutsideTheMapAreNamedOnceAndSkipped) {
    struct Row {
        const char* map;
        const char* statics;
        const char* objects;
    };
    // Object 9 is the damaged one in each map.
    const Row rows[] = {
        {"far-hero-y.tmx", "", "  <object id=\"9\" name=\"hero\" x=\"160\" y=\"1e9\" width=\"40\" height=\"64\"/>\n"},
        {"far-floor-x.tmx", "  <object id=\"9\" x=\"-2147483648\" y=\"640\" width=\"256\" height=\"128\"/>\n", ""},
        {"far-wall-y.tmx", "  <object id=\"9\" x=\"0\" y=\"2147483647\" width=\"64\" height=\"768\"/>\n", ""},
        {"far-height.tmx", "  <object id=\"9\" x=\"0\" y=\"640\" width=\"64\" height=\"4294967295\"/>\n", ""},
        {"far-corner.tmx",
         "  <object id=\"9\" x=\"256\" y=\"640\"><polygon points=\"0,0 128,0 128,-2147483648\"/></object>\n", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.map);
        writeMap(row.map, row.statics, row.objects);
        // The log keeps growing over the rows, so the count below starts at the lines this build
        // added.
        const size_t linesBefore = driver.logLines().size();
        build(row.map);
        ASSERT_TRUE(level->isBuildComplete());
        // The space after the 9 keeps a longer id such as 90 from matching.
        const std::string named = "map " + std::string(row.map) + ": object 9 ";
        const auto& lines = driver.logLines();
        // Exactly one line: none would mean the object was dropped silently, two that it was
        // reported again.
        EXPECT_EQ(std::count_if(lines.begin() + static_cast<long>(linesBefore), lines.end(),
                                [&](const std::string& line) { return line.find(named) != std::string::npos; }),
                  1);
        EXPECT_FALSE(hasStatic(9));
        EXPECT_TRUE(hasStatic(1)) << "the ground stays";
        ASSERT_NE(level->getHero(), nullptr);
        // The far hero's box has its middle at 160 + 20 = 180, so 32 shows that even its sound x
        // was not used.
        EXPECT_FLOAT_EQ(level->getHero()->getPositionX(), 32);
    }
}

}  // namespace
