// The world map as the application builds it: the places enabled,
// labelled and blinking by story phase, the road layer, the phase advance
// on a completed stage, the map's missions, the clicks on the places and
// what the application does with them, the back key, and the colosseum's
// rise once per save.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Classes/map/GameMapDust.h"
#include "Classes/map/GameMapEvent.h"
#include "Classes/map/GameMapFixture.h"
#include "Classes/map/LevelStage.h"
#include "Classes/map/MissionData.h"
#include "Classes/map/StageScreenEvent.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Button.h"

namespace {

using Ids = std::set<int>;

// Builds the world map through the fixture, drives it with taps, back presses and stepped frames,
// and checks what it shows, reports, logs and saves. Two helpers swap the content folder under the
// shared file utilities. The static readers condense a map, a log or the mission list into a set,
// a count or a flag that a single expectation can compare. A content swap first records the
// original root and search paths, and TearDown puts them back, so a filled `root_` doubles as the
// sign that a swap took place. The table-driven tests keep one save across their rows, so the
// order of rows can matter.
class GameMapTest : public GameMapFixture {
protected:
    // The file utilities are a singleton, so a swapped root would outlast this test and reach
    // later ones in the same process. The paths go back before the fixture's own teardown runs; a
    // test that swapped nothing skips this.
    void TearDown() override {
        if (!root_.empty()) {
            engine::FileUtils* files = engine::FileUtils::getInstance();
            files->setDefaultResourceRootPath(root_);
            files->setSearchPaths(searchPaths_);
            files->purgeCachedEntries();
        }
        GameMapFixture::TearDown();
    }
    /// Stand-in map files named `maps` (a bare map: only that it reads
    /// counts here), looked up before the sample content when `alongside`,
    /// else in place of it.
    void contentWith(const std::vector<std::string>& maps, bool alongside) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // Only the first swap of a test records the paths. A second one would otherwise take the
        // temporary folder for the original, and TearDown would restore that.
        if (root_.empty()) {
            root_ = files->getDefaultResourceRootPath();
            searchPaths_ = files->getSearchPaths();
        }
        // A folder of the test's own: tests of this file run side by side.
        const std::string folder = testing::TempDir() + "place_maps_" +
                                   testing::UnitTest::GetInstance()->current_test_info()->name() +
                                   (alongside ? "/" : "_alone/");
        // Clears what an earlier run or an earlier call in the same test left behind, so that the
        // folder holds exactly the files in `maps`.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder + "tiled");
        for (const std::string& name : maps)
            std::ofstream(folder + "tiled/" + name) << R"(<map width="1" height="1" tilewidth="64" tileheight="64"/>)";
        folder_ = folder;
        if (alongside) {
            // Starts from the recorded paths, not the current ones, so repeated calls do not stack
            // folders. The new folder goes first and therefore wins over a sample file of the same
            // name.
            std::vector<std::string> paths = searchPaths_;
            paths.insert(paths.begin(), folder);
            files->setSearchPaths(paths);
        } else {
            // Root and search paths are both replaced, so a name absent from the folder cannot be
            // found in the sample content after all.
            files->setDefaultResourceRootPath(folder);
            files->setSearchPaths({});
        }
        files->purgeCachedEntries();
    }

    /// The sample content, linked file by file into a folder of the test's
    /// own, with the map `name` left out, or `bytes` in its place when given.
    void contentWithMapAs(const std::string& name, const std::optional<std::string>& bytes) {
        namespace fs = std::filesystem;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        if (root_.empty()) {
            root_ = files->getDefaultResourceRootPath();
            searchPaths_ = files->getSearchPaths();
        }
        // Taken from `root_` and not from the current root, which on a second call is already the
        // folder being rebuilt.
        const fs::path sample(root_);
        const fs::path folder =
            testing::TempDir() + "stage_content_" + testing::UnitTest::GetInstance()->current_test_info()->name();
        // Removes the links of an earlier call without following them, so the sample files they
        // point to stay untouched.
        fs::remove_all(folder);
        fs::create_directories(folder / "tiled");
        for (const fs::directory_entry& entry : fs::directory_iterator(sample)) {
            // "tiled" is left out because it must be a real folder here: a link to the sample's
            // folder would bring the omitted map back, and writing into it would change the
            // sample.
            if (entry.path().filename() != "tiled") fs::create_symlink(entry.path(), folder / entry.path().filename());
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(sample / "tiled")) {
            if (entry.path().filename() != name)
                fs::create_symlink(entry.path(), folder / "tiled" / entry.path().filename());
        }
        // No link was made for `name`, so this creates a new file instead of writing through a
        // link into the sample. An empty optional leaves the map missing, while a given string,
        // even one of length zero, creates the file.
        if (bytes) std::ofstream(folder / "tiled" / name, std::ios::binary) << *bytes;
        folder_ = folder.string() + "/";
        files->setDefaultResourceRootPath(folder_);
        files->setSearchPaths({});
        files->purgeCachedEntries();
    }
    static int logLinesWith(const std::string& text) {
        const auto& lines = engine::Log::getInstance()->lines();
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    static Ids enabledPlaces(const GameMap* map) {
        Ids ids;
        for (const GameMapButton* button : map->getButtons()) {
            if (button->isButtonEnabled()) ids.insert(button->getID());
        }
        return ids;
    }
    // A place counts only when its highlight flag is set and its glow is visible, so a flag with a
    // hidden glow does not pass for a highlight.
    static Ids highlightedPlaces(const GameMap* map) {
        Ids ids;
        for (const GameMapButton* button : map->getButtons()) {
            if (button->isHilited() && button->getHighlight()->isVisible()) ids.insert(button->getID());
        }
        return ids;
    }
    static Ids labelledPlaces(const GameMap* map) {
        Ids ids;
        // Labels are looked up by place id and not gathered from the node tree, so a stray second
        // label would go unnoticed here; the colosseum test counts the nodes themselves for that
        // reason.
        for (int id = 0; id < GameMap::PLACE_COUNT; ++id) {
            if (map->getLabel(id)) ids.insert(id);
        }
        return ids;
    }
    /// The names of the visible tile layers that begin with "road".
    static std::vector<std::string> visibleRoads(const GameMap* map) {
        std::vector<std::string> roads;
        for (engine::Node* child : map->getTileMap()->getChildren()) {
            auto* layer = dynamic_cast<engine::TMXLayer*>(child);
            // With a start position of 0, `rfind` can match only at the beginning of the name,
            // which makes it a prefix test.
            if (layer && layer->getLayerName().rfind("road", 0) == 0 && layer->isVisible())
                roads.push_back(layer->getLayerName());
        }
        return roads;
    }
    // A layer the map does not have reads as not visible, so a false result does not prove that
    // the layer exists.
    static bool layerVisible(const GameMap* map, const char* name) {
        const engine::TMXLayer* layer = map->getTileMap()->getLayer(name);
        return layer && layer->isVisible();
    }
    // Counts by prefix: "sounds/button" matches each played file whose path begins that way,
    // whatever follows.
    static int countSounds(const std::string& file) {
        const auto& log = engine::AudioEngine::getCallLog();
        return static_cast<int>(std::count_if(
            log.begin(), log.end(), [&](const std::string& line) { return line.rfind("play2d " + file, 0) == 0; }));
    }
    static bool open(int mission) { return MissionData::getInstance()->get(mission) != nullptr; }

    // The resource root before the first swap; empty as long as the test has not swapped its
    // content.
    std::string root_;
    std::vector<std::string> searchPaths_;
    /// The folder of the last `contentWith`.
    std::string folder_;
};

TEST_F(GameMapTest, TheTileMapGivesEveryPlaceOneButtonAndHidesTheBuildings) {
    GameMap* map = openMapAtPhase(0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(runningName(), "GameMap");
    Ids ids;
    for (const GameMapButton* button : map->getButtons()) ids.insert(button->getID());
    // The set drops repeated ids, so its size is the number of distinct places that have a button.
    EXPECT_EQ(ids.size(), static_cast<size_t>(GameMap::PLACE_COUNT));
    EXPECT_FALSE(layerVisible(map, "buildings"));
    // The places the tile layers draw are touch areas; the others pictures.
    for (const GameMapButton* button : map->getButtons()) {
        const bool drawnByTiles = button->getID() == 9 || button->getID() == 15;
        EXPECT_EQ(button->getTouchArea() != nullptr, drawnByTiles) << button->getID();
        EXPECT_EQ(button->getPictureButton() != nullptr, !drawnByTiles) << button->getID();
    }
}

// What the map must show at one story phase. The sets are compared whole, so a place too many
// fails just like a missing one; `road` names the single road layer that may be visible.
struct PhaseRow {
    int phase;
    Ids enabled;
    Ids highlighted;
    Ids labelled;
    const char* road;
};

TEST_F(GameMapTest, EachPhaseEnablesLabelsAndHighlightsItsPlacesAndShowsItsRoad) {
    // Phase 12 and above with the rise already seen (it switches highlights off while it plays).
    data()->setQuickInt(GameMap::COLOSSEUM_KEY, GameMap::COLOSSEUM_SHOWN);
    const Ids upTo3 = {0, 1, 2, 3, 4, 5, 16};
    const Ids labels3 = {0, 2, 5};
    // The three sets differ on purpose: phase 5 enables and highlights both 6 and 8 but adds a
    // label only for 8. Phase 12 still shows "road11", and phase 20 checks that values beyond 13
    // look the same as 13.
    const PhaseRow rows[] = {
        {0, {0}, {0}, {0}, "road0"},
        {1, {0, 1}, {0, 1}, {0}, "road1"},
        {2, {0, 1, 2}, {2}, {0, 2}, "road2"},
        {3, upTo3, {4, 5}, labels3, "road3"},
        {4, {0, 1, 2, 3, 4, 5, 7, 16}, {7}, labels3, "road4"},
        {5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 16}, {6, 8}, {0, 2, 5, 8}, "road5"},
        {6, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16}, {9}, {0, 2, 5, 8, 9}, "road6"},
        {8, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16}, {11}, {0, 2, 5, 8, 9, 10}, "road8"},
        {9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16}, {12}, {0, 2, 5, 8, 9, 10, 12}, "road9"},
        {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}, {13}, {0, 2, 5, 8, 9, 10, 12, 13}, "road10"},
        {11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}, {14}, {0, 2, 5, 8, 9, 10, 12, 13, 14}, "road11"},
        {12,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {15},
         {0, 2, 5, 8, 9, 10, 12, 13, 14, 15},
         "road11"},
        {13,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {},
         {0, 2, 5, 8, 9, 10, 12, 13, 14, 15},
         "road13"},
        {20,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {},
         {0, 2, 5, 8, 9, 10, 12, 13, 14, 15},
         "road13"},
    };
    for (const PhaseRow& row : rows) {
        SCOPED_TRACE("phase " + std::to_string(row.phase));
        GameMap* map = openMapAtPhase(row.phase);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(data()->getPhase(), row.phase) << "no stage is complete: the phase stays";
        EXPECT_EQ(enabledPlaces(map), row.enabled);
        EXPECT_EQ(highlightedPlaces(map), row.highlighted);
        EXPECT_EQ(labelledPlaces(map), row.labelled);
        // Comparing with a list of one name checks two things at once: the right road is visible
        // and no other road layer is.
        EXPECT_EQ(visibleRoads(map), std::vector<std::string>{row.road});
        // Enabled and visible are separate states: from phase 10 on, place 11 is hidden although
        // the rows still list it as enabled.
        EXPECT_EQ(map->getButton(11)->isVisible(), row.phase < 10) << "tower 3 goes with the raft";
        EXPECT_EQ(layerVisible(map, "colo"), row.phase >= 12);
        EXPECT_EQ(map->isColosseumOpen(), row.phase >= 12);
        EXPECT_EQ(map->getComingSoonButton()->isVisible(), row.phase >= 13);
    }
}

TEST_F(GameMapTest, TheStageLabelOfStage4StandsHigherThanTheOthers) {
    // Both labels must exist, or the lookups below would give null: the phase table has place 8
    // labelled from phase 5 and place 9 from phase 6.
    GameMap* map = openMapAtPhase(6);
    const GameMapButton* cave = map->getButton(9);
    const GameMapButton* stage3 = map->getButton(8);
    // A label hangs below its place by half the button's height plus LABEL_BELOW. Place 8 is
    // measured with the height of place 9 as well, so the check relies on both having the same
    // height.
    const float below = cave->getContentSize().height / 2 + GameMap::LABEL_BELOW;
    EXPECT_FLOAT_EQ(map->getLabel(9)->getPositionY(), cave->getPositionY() - below + GameMap::STAGE_4_LABEL_OFFSET);
    EXPECT_FLOAT_EQ(map->getLabel(8)->getPositionY(), stage3->getPositionY() - below);
    EXPECT_FLOAT_EQ(map->getLabel(8)->getPositionX(), stage3->getPositionX());
}

TEST_F(GameMapTest, AHighlightedPlaceBlinksAndAPlainOneDoesNot) {
    GameMap* map = openMapAtPhase(0);
    const engine::Sprite* glow = map->getButton(0)->getHighlight();
    // Out over 0.3 s from the first frame, back in from 0.4 s.
    run(0.35f);
    EXPECT_EQ(glow->getOpacity(), 0);
    run(0.4f);
    EXPECT_EQ(glow->getOpacity(), 255);
    run(0.45f);
    EXPECT_EQ(glow->getOpacity(), 0);
    EXPECT_FALSE(map->getButton(1)->getHighlight()->isVisible());
    map->unHiliteAllButtons();
    EXPECT_FALSE(glow->isVisible());
    EXPECT_TRUE(map->getButton(0)->isButtonEnabled()) << "switching the highlight off keeps the place enabled";
}

// One step of the story: with `stage` complete, a build at `phase` moves on to `next`. An
// `opensMission` of 0 means that the row checks no mission.
struct AdvanceRow {
    int phase;
    int stage;
    int next;
    int opensMission;
};

TEST_F(GameMapTest, ACompletedStageAdvancesItsPhaseByOneStepPerBuild) {
    const AdvanceRow rows[] = {
        {2, 1, 3, 8}, {3, 2, 4, 0}, {5, 3, 6, 10}, {6, 4, 7, 12}, {7, 5, 8, 0}, {10, 6, 11, 16}, {11, 7, 12, 0},
    };
    // Completed stages stay complete from row to row, so the rows go up by stage. The first check
    // of each row needs its own stage still open: the row for phase 3 runs with stage 1 complete,
    // which must not move it, and goes to 4 only after stage 2.
    for (const AdvanceRow& row : rows) {
        SCOPED_TRACE("phase " + std::to_string(row.phase));
        data()->setPhase(row.phase);
        openMap();
        EXPECT_EQ(data()->getPhase(), row.phase) << "stage " << row.stage << " is not complete yet";
        completeStage(row.stage);
        GameMap* map = openMap();
        EXPECT_EQ(data()->getPhase(), row.next);
        // The build already shows the new phase.
        EXPECT_TRUE(map->getButton(row.next == 12 ? 15 : row.next == 8 ? 11 : 0)->isButtonEnabled());
        if (row.opensMission != 0) {
            EXPECT_TRUE(open(row.opensMission));
        }
    }
    // Phases that wait for no stage stay, whatever is complete.
    for (int phase : {0, 1, 4, 8, 9, 12, 13}) {
        data()->setPhase(phase);
        openMap();
        EXPECT_EQ(data()->getPhase(), phase);
    }
}

// Both stages are complete before the first build, yet phase 2 goes to 3 and needs a second build
// to reach 4.
TEST_F(GameMapTest, TwoCompletedStagesStillAdvanceOnlyOneStepPerBuild) {
    completeStage(1);
    completeStage(2);
    openMapAtPhase(2);
    EXPECT_EQ(data()->getPhase(), 3);
    openMap();
    EXPECT_EQ(data()->getPhase(), 4);
}

TEST_F(GameMapTest, LeavingACompletedStageScreenForTheMapAdvancesThePhase) {
    data()->setPhase(2);
    // Completing the stage is not enough here, because opening its screen replaces the stored
    // level count. Progress 12 lies beyond the 11 levels, so the stage still counts as complete
    // when the map is built on the way back.
    completeStage(1);
    // The stage screen stores the level count of its map (11 on stage 1).
    data()->setStageProgress(1, 12);
    game->showStage(1);
    step();
    report(StageScreenEvent::BACK);
    ASSERT_EQ(runningName(), "GameMap");
    EXPECT_EQ(data()->getPhase(), 3);
    GameMap* map = game->getGameMap();
    EXPECT_TRUE(map->getButton(4)->isHilited());
    EXPECT_TRUE(open(8)) << "the shop's mission opens with phase 3";
}

TEST_F(GameMapTest, AStageWhoseMapCannotBeReadIsNotOpenedAndTheStoryStaysWhereItWas) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Read while the sample content is still in place, since the loop below swaps it. The size
    // check makes sure that 200 bytes really cut the file short.
    const std::string stageMap = files->getStringFromFile("tiled/stage1.tmx");
    ASSERT_GT(stageMap.size(), 200u);
    struct Row {
        const char* what;
        std::optional<std::string> bytes;
    };
    const Row rows[] = {{"missing", std::nullopt}, {"cut to 200 bytes", stageMap.substr(0, 200)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        contentWithMapAs("stage1.tmx", row.bytes);
        engine::Log::getInstance()->clear();
        // Clearing the lines does not forget which messages were already logged once. Without this
        // reset the second row would find no line about the map.
        engine::Log::getInstance()->resetOnce();
        GameMap* map = openMapAtPhase(2);
        ASSERT_NE(map, nullptr);
        // Stage 1 from the world map: the map stays, with its coming-soon notice.
        tapNode(map->getButton(2));
        EXPECT_EQ(runningName(), "GameMap");
        EXPECT_EQ(game->getStage(), nullptr);
        EXPECT_NE(map->getComingSoon(), nullptr);
        pressBack();
        // Back from a level of the stage: the world map and its notice instead.
        game->setCurrentStage(1);
        game->showGameMap();
        step();
        EXPECT_EQ(runningName(), "GameMap");
        EXPECT_EQ(game->getCurrentStage(), 0);
        ASSERT_NE(game->getGameMap(), nullptr);
        EXPECT_NE(game->getGameMap()->getComingSoon(), nullptr);
        // The screen built on its own (freed with the frame's pool) has no
        // map and counts no levels.
        LevelStage* screen = new LevelStage(1);
        screen->build();
        EXPECT_EQ(screen->getMap(), nullptr);
        EXPECT_EQ(screen->getNumLevels(), 0);

        openMap();
        EXPECT_EQ(data()->getPhase(), 2);
        EXPECT_EQ(data()->getStageNumLevels(1), 1) << "nothing stored: a fresh save's count";
        // The tap, the way back from a level, the screen built alone and the last map build all
        // met the same broken file, but it is logged a single time per row.
        EXPECT_EQ(logLinesWith("stage1.tmx"), 1);
    }
    // The map back in place: the stage opens, counts its 11 levels and
    // leaves the story where it was.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(root_);
    engine::FileUtils::getInstance()->purgeCachedEntries();
    tapNode(openMap()->getButton(2));
    ASSERT_EQ(runningName(), "LevelStage1");
    report(StageScreenEvent::BACK);
    // Opening the screen stored the real count over the 1 of a fresh save. With 11 levels and no
    // progress the stage is not complete, so phase 2 stays.
    EXPECT_EQ(data()->getStageNumLevels(1), 11);
    EXPECT_EQ(data()->getPhase(), 2);
}

TEST_F(GameMapTest, TheMapOpensItsMissionsOnceAndCompletesTheDoneOnes) {
    MissionData* missions = MissionData::getInstance();
    // Phase 7 opens mission 12; once completed elsewhere it never comes back.
    openMapAtPhase(7);
    ASSERT_TRUE(open(12));
    // Does what finishing the mission elsewhere would leave behind: recorded as completed and gone
    // from the open list. If the map looked only at the open list, the next build at phase 7 would
    // open it again.
    data()->addMissionCompleted(12);
    missions->remove(12);
    missions->save();
    openMap();
    EXPECT_FALSE(open(12));

    // Phase 11 completes an open mission 15 and opens 16; phase 12 completes 16.
    missions->add(15);
    missions->save();
    openMapAtPhase(11);
    EXPECT_FALSE(open(15));
    EXPECT_TRUE(data()->isMissionAlreadyCompleted(15));
    EXPECT_TRUE(open(16));
    openMapAtPhase(12);
    EXPECT_FALSE(open(16));
    EXPECT_TRUE(data()->isMissionAlreadyCompleted(16));
    // Saved: a fresh store reads the same open list.
    MissionData::destroyInstance();
    MissionData::getInstance()->load();
    EXPECT_EQ(MissionData::getInstance()->get(16), nullptr);
}

// The report expected from a place. `param` is the stage number for STAGE and -1 otherwise; an
// empty `map` means that the click selects no map file to check.
struct ClickRow {
    int id;
    int code;
    int param;
    const char* map;
};

TEST_F(GameMapTest, AClickOnAPlaceReportsItsMapOrItsCode) {
    data()->setQuickInt(GameMap::COLOSSEUM_KEY, GameMap::COLOSSEUM_SHOWN);
    // Place 11 has no row because it is hidden at phase 12, where the clicks are made.
    const ClickRow rows[] = {
        {0, GameMapEvent::PLAY_MAP, -1, "village.tmx"},
        {1, GameMapEvent::PLAY_MAP, -1, "south_house.tmx"},
        {2, GameMapEvent::STAGE, 1, ""},
        {3, GameMapEvent::MARKET, -1, ""},
        {4, GameMapEvent::PLAY_MAP, -1, "tower1.tmx"},
        {5, GameMapEvent::STAGE, 2, ""},
        {6, GameMapEvent::PLAY_MAP, -1, "tower2.tmx"},
        {7, GameMapEvent::PLAY_MAP, -1, "north_village_dr.tmx"},
        {8, GameMapEvent::STAGE, 3, ""},
        {9, GameMapEvent::STAGE, 4, ""},
        {10, GameMapEvent::STAGE, 5, ""},
        {12, GameMapEvent::PLAY_MAP, -1, "mysterious_forrest.tmx"},
        {13, GameMapEvent::STAGE, 6, ""},
        {14, GameMapEvent::STAGE, 7, ""},
        {15, GameMapEvent::PLAY_MAP, -1, "colosseum.tmx"},
        {16, GameMapEvent::MINIGAMES, -1, ""},
    };
    // The click table is the map's own: every place's map is made present.
    std::vector<std::string> maps;
    for (const ClickRow& row : rows)
        if (row.map[0] != '\0') maps.push_back(row.map);
    // The folder is added alongside the sample, because the world map opened next still needs its
    // own files from there.
    contentWith(maps, true);
    GameMap* map = openMapAtPhase(12);
    recordReports(map);
    for (const ClickRow& row : rows) {
        SCOPED_TRACE("place " + std::to_string(row.id));
        reports.clear();
        tapNode(map->getButton(row.id));
        // Stops the test before `reports[0]` is read from an empty list.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], std::make_pair(row.code, row.param));
        if (row.map[0] != '\0') {
            // The report for a playable map carries only the code and -1, so the file name has to
            // be read from the map itself.
            EXPECT_EQ(map->getSelectedTMX(), row.map);
        }
        EXPECT_EQ(GameMap::lastButtonId, row.id);
    }
}

TEST_F(GameMapTest, APlaceWhoseMapTheContentLacksShowsTheComingSoonNotice) {
    data()->setQuickInt(GameMap::COLOSSEUM_KEY, GameMap::COLOSSEUM_SHOWN);
    // Opened before the content is swapped, since the replacement folder holds nothing but the
    // village's map.
    GameMap* map = openMapAtPhase(12);
    recordReports(map);
    // Content that holds the village's map and no other.
    contentWith({"village.tmx"}, false);
    tapNode(map->getButton(1));
    EXPECT_TRUE(reports.empty()) << "the south house does not open";
    ASSERT_NE(map->getComingSoon(), nullptr);
    pressBack();
    EXPECT_EQ(map->getComingSoon(), nullptr);
    // The second tap is refused like the first, yet the count below still expects one log line:
    // the missing file is named once, not per click.
    tapNode(map->getButton(1));
    EXPECT_TRUE(reports.empty());
    const auto& lines = engine::Log::getInstance()->lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("south_house.tmx") != std::string::npos; }),
              1);
    pressBack();
    tapNode(map->getButton(0));
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{GameMapEvent::PLAY_MAP, -1}}));
    EXPECT_EQ(map->getComingSoon(), nullptr);
}

TEST_F(GameMapTest, APlaceWhoseMapCannotBeReadShowsTheComingSoonNoticeAsAMissingOne) {
    data()->setQuickInt(GameMap::COLOSSEUM_KEY, GameMap::COLOSSEUM_SHOWN);
    GameMap* map = openMapAtPhase(12);
    recordReports(map);
    // Must come before the broken file is written, as it empties the folder and sets `folder_`.
    contentWith({"village.tmx"}, false);
    // Cut off in the middle of its first layer.
    std::ofstream(folder_ + "tiled/south_house.tmx") << R"(<map width="4" height="2" tilewidth="64" tileheight="64">
 <layer name="ground" width="4" height="2"><data encoding="csv">1,1,)";
    tapNode(map->getButton(1));
    EXPECT_TRUE(reports.empty()) << "the south house does not open as an empty level";
    ASSERT_NE(map->getComingSoon(), nullptr);
    const auto& lines = engine::Log::getInstance()->lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("\"south_house.tmx\" cannot be read: bad XML") != std::string::npos;
                            }),
              1);
    pressBack();
    tapNode(map->getButton(0));
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{GameMapEvent::PLAY_MAP, -1}}));
}

TEST_F(GameMapTest, TheNorthVillageLeadsToItsDreamUntilTheDreamWasSeen) {
    data()->setPhase(4);
    GameMap* map = openMap();
    recordReports(map);
    tapNode(map->getButton(7));
    EXPECT_EQ(map->getSelectedTMX(), "north_village_dr.tmx");
    data()->setNortHouseDream();
    // The same map answers differently without being rebuilt, so the choice between the two files
    // is made at the click.
    tapNode(map->getButton(7));
    EXPECT_EQ(map->getSelectedTMX(), "north_village.tmx");
}

TEST_F(GameMapTest, DisabledPlacesAndAClickOutsideThemReportNothing) {
    GameMap* map = openMapAtPhase(0);
    recordReports(map);
    tapNode(map->getButton(2));
    tapNode(map->getButton(9));
    EXPECT_TRUE(reports.empty());
    // No button carries this id, so the handler is called directly. It records the id as the last
    // choice even though it sends nothing.
    map->onButtonClick(40);
    EXPECT_TRUE(reports.empty()) << "an id outside the places sends nothing";
    EXPECT_EQ(GameMap::lastButtonId, 40);
}

TEST_F(GameMapTest, TheMarkerStandsOverTheLastChosenPlace) {
    GameMap* map = openMapAtPhase(3);
    // Takes the map as a parameter because the test ends on another map than it began with: the
    // first one is gone once the stage screen shows.
    const auto marked = [](const GameMap* m, int id) {
        return m->getHeroMarker()->getPosition() ==
               m->getButton(id)->getPosition() + engine::Vec2(0, GameMap::MARKER_ABOVE);
    };
    EXPECT_TRUE(marked(map, 0)) << "the village before any choice";
    // A stage button: the application shows the stage screen; back to the map.
    tapNode(map->getButton(5));
    ASSERT_EQ(runningName(), "LevelStage2");
    report(StageScreenEvent::BACK);
    ASSERT_EQ(runningName(), "GameMap");
    // The last choice is a static of the map class, so the newly built map can still put the
    // marker over place 5.
    EXPECT_TRUE(marked(game->getGameMap(), 5));
}

struct FlowRow {
    int id;
    const char* screen;
};

TEST_F(GameMapTest, TheApplicationActsOnThePlacesAndTheBackKey) {
    const FlowRow rows[] = {{2, "LevelStage1"}, {3, "Market"}, {16, "DingDong"}};
    for (const FlowRow& row : rows) {
        SCOPED_TRACE(row.screen);
        // Each tap leaves the world map, and the application then holds none, so every row needs a
        // new one.
        GameMap* map = openMapAtPhase(3);
        tapNode(map->getButton(row.id));
        EXPECT_EQ(runningName(), row.screen);
        EXPECT_EQ(game->getGameMap(), nullptr);
    }
    openMapAtPhase(3);
    pressBack();
    EXPECT_EQ(runningName(), "Intro");
    GameMap* map = openMap();
    tapCentre(map->getBackButton());
    EXPECT_EQ(runningName(), "Intro");
}

TEST_F(GameMapTest, TheColosseumRisesOncePerSave) {
    // Unlike the other tests at this phase, this one leaves the colosseum key unset, which is what
    // lets the rise play.
    GameMap* map = openMapAtPhase(12);
    ASSERT_TRUE(map->isColoAnimRunning());
    // The key is stored as soon as the rise begins, not when it ends.
    EXPECT_EQ(data()->getQuickInt(GameMap::COLOSSEUM_KEY), GameMap::COLOSSEUM_SHOWN);
    EXPECT_TRUE(highlightedPlaces(map).empty());
    EXPECT_FALSE(layerVisible(map, "colo"));

    // While it rises no place answers, not even with the click sound.
    recordReports(map);
    const int buttonSounds = countSounds("sounds/button");
    tapNode(map->getButton(0));
    EXPECT_TRUE(reports.empty());
    // Still at -1, which shows that the tap did not even reach the click handling that records the
    // id.
    EXPECT_EQ(GameMap::lastButtonId, -1);
    EXPECT_EQ(countSounds("sounds/button"), buttonSounds);

    // It shakes within 2 px of its line and throws up short-lived dust.
    float farthest = 0;
    size_t mostDust = 0;
    // Stepped frame by frame so that the peak offset, the largest number of puffs and each puff's
    // life are sampled all through the shaking and not just at its end.
    for (int frame = 0; frame < 300; ++frame) {
        step();
        farthest = std::max(farthest, std::abs(map->getColosseumPicture()->getPositionX()));
        mostDust = std::max(mostDust, map->getDust().size());
        for (const GameMapDust* puff : map->getDust()) ASSERT_LE(puff->life, GameMap::DUST_LIFE);
    }
    EXPECT_LE(farthest, GameMap::SHAKE_REACH);
    // The lower bound matters too: a picture that never moved would pass the limit above.
    EXPECT_GT(farthest, 0);
    EXPECT_GT(mostDust, 0u);
    run(1.1f);
    EXPECT_FALSE(map->isColoAnimRunning());
    EXPECT_EQ(countSounds("sounds/abs-rumbling2"), 3);
    EXPECT_EQ(map->getColosseumPicture()->getPosition(), engine::Vec2(0, 0));
    EXPECT_TRUE(layerVisible(map, "colo"));
    EXPECT_TRUE(map->getButton(15)->isHilited());
    EXPECT_NE(map->getLabel(15), nullptr);
    int labels = 0;
    // Walks the child nodes instead of asking for the label of place 15, so a second label left
    // over from the rise would be counted.
    for (engine::Node* child : map->getStage()->getChildren()) {
        const auto* label = dynamic_cast<engine::Label*>(child);
        labels += label && label->getString() == "Colosseum";
    }
    EXPECT_EQ(labels, 1) << "one label under the colosseum";
    run(0.7f);
    EXPECT_TRUE(map->getDust().empty()) << "the last puffs live 0.6 s";
    tapNode(map->getButton(15));
    EXPECT_EQ(map->getSelectedTMX(), "colosseum.tmx");

    // The next build shows it standing at once.
    GameMap* again = openMap();
    // The key stored by the first build is what makes this one skip the rise.
    EXPECT_FALSE(again->isColoAnimRunning());
    EXPECT_TRUE(again->isColosseumOpen());
    EXPECT_TRUE(layerVisible(again, "colo"));
    EXPECT_TRUE(again->getButton(15)->isButtonEnabled());
}

}  // namespace
