// A map named by a place, an icon or a door opens only when its file is
// there and reads as a map; a damaged one is treated as a missing one.
#include "Classes/app/MapFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "murvel/SourceDir.h"

namespace {

// Checks how MapFile judges map files that the tests write themselves into a temporary content
// folder. SetUp() points the shared FileUtils at that folder and empties the shared Log. The tests
// then write files with writeMap(), ask problem() and isAvailable(), and count log lines with
// linesWith(). FileUtils and Log outlive a test, so TearDown() restores the paths and the echo.
class MapFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The root and search paths are saved before they are replaced below; TearDown() has no
        // other source for them.
        root_ = files->getDefaultResourceRootPath();
        searchPaths_ = files->getSearchPaths();
        // A folder of the test's own: the tests of this file run side by side.
        folder_ = testing::TempDir() + "map_file_content_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        // Clears what a run that ended before TearDown() may have left, so a stale map cannot be
        // found.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ + "tiled");
        files->setDefaultResourceRootPath(folder_);
        // With no search paths left, the bundled content cannot answer for a file the test did not
        // write.
        files->setSearchPaths({});
        engine::Log* log = engine::Log::getInstance();
        log->setEcho(false);
        log->clear();
        // Messages written only once are remembered apart from the lines, so both are reset for
        // the counts of 1 to hold.
        log->resetOnce();
    }
    void TearDown() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(root_);
        files->setSearchPaths(searchPaths_);
        engine::Log::getInstance()->setEcho(true);
        std::filesystem::remove_all(folder_);
    }
    void writeMap(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before MapFile reads it. Binary mode keeps the picture's bytes unchanged.
        std::ofstream(folder_ + "tiled/" + name, std::ios::binary) << bytes;
    }
    static int linesWith(const std::string& text) {
        const auto& lines = engine::Log::getInstance()->lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string folder_;
};

TEST_F(MapFileTest, ADamagedMapIsNotOpenedAndItsNameAndFaultAreLoggedOnce) {
    // Opened by its path in the source tree, since FileUtils now looks only in the test's folder.
    std::ifstream png(MURVEL_SOURCE_DIR "/resources/images/red_off.png", std::ios::binary);
    const std::string picture((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    // An unread picture would give an empty string and merely repeat the "empty.tmx" case.
    ASSERT_FALSE(picture.empty());
    struct Row {
        const char* name;
        // A std::string keeps its length, so zero bytes inside the picture do not cut it short.
        std::string bytes;
        const char* fault;
    };
    const Row rows[] = {
        {"empty.tmx", "", "cannot be read: the map file is empty or unreadable"},
        {"words.tmx", "These are not the lines of a map.\n", "cannot be read: bad XML"},
        {"picture.tmx", picture, "cannot be read: bad XML"},
        {"cut.tmx", "<?xml version=\"1.0\"?>\n<map width=\"4\" height=\"2\" tilewidth=\"64\" tileheight=\"64\">\n <layer",
         "cannot be read: bad XML"},
        {"tileset.tmx", "<tileset name=\"t\"/>", "cannot be read: no <map> element"},
        {"flat.tmx", "<map width=\"0\" height=\"2\" tilewidth=\"64\" tileheight=\"64\"/>",
         "cannot be read: bad map size 0 x 2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeMap(row.name, row.bytes);
        // rfind from position 0 gives 0 only if the text starts with the fault, so further detail
        // may follow it.
        EXPECT_EQ(MapFile::problem(row.name).rfind(row.fault, 0), 0u) << MapFile::problem(row.name);
        EXPECT_FALSE(MapFile::isAvailable(row.name));
        // Asked a second time on purpose: the answer must stay false while the count below stays
        // at 1.
        EXPECT_FALSE(MapFile::isAvailable(row.name));
        EXPECT_EQ(linesWith("map \"" + std::string(row.name) + "\" " + row.fault), 1);
    }
    EXPECT_FALSE(MapFile::isAvailable("nothere.tmx"));
    EXPECT_EQ(linesWith("map \"nothere.tmx\" is not in the content; it is not opened"), 1);
}

TEST_F(MapFileTest, AMapThatReadsOpensWithoutALogLine) {
    // A map of 2 x 1 tiles with two matching layer values; it names no tileset and still reads as
    // a map.
    writeMap("room.tmx", "<map width=\"2\" height=\"1\" tilewidth=\"64\" tileheight=\"64\">\n"
                         " <layer name=\"ground\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,1</data></layer>\n"
                         "</map>\n");
    EXPECT_EQ(MapFile::problem("room.tmx"), "");
    EXPECT_TRUE(MapFile::isAvailable("room.tmx"));
    // No such file was written, so this name is accepted without a look at the content.
    EXPECT_TRUE(MapFile::isAvailable("game_map")) << "the door back to the world map";
    EXPECT_TRUE(engine::Log::getInstance()->lines().empty());
}

}  // namespace
