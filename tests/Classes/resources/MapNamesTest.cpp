// Every map a player can open is in the bundled content: each icon and place
// of the seven stage screens (through the real application, so the names are
// the ones it plays), each place of the world map, and every map that an
// object of a bundled map names (doors, boss, extra and bonus icons).
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/data/GData.h"
#include "Classes/level/Level.h"
#include "Classes/map/GameMap.h"
#include "Classes/map/GameMapEvent.h"
#include "Classes/map/LevelStage.h"
#include "Classes/map/LevelStage7.h"
#include "Classes/map/LevelStageIcon.h"
#include "Classes/ui/ScreenFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/ui/InvButton.h"

namespace {

bool bundled(const std::string& map) { return engine::FileUtils::getInstance()->isFileExist("tiled/" + map); }

class MapNamesTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        game_ = start(0);
        GData* data = GData::getInstance();
        // Everything open: every icon past its level, every bonus icon shown,
        // the stage-7 green pool and sword reachable.
        for (int stage = 1; stage <= 7; ++stage) data->setStageProgress(stage, 12);
        data->setCurrentStage(8);
        data->setStage7MiniBossCompleted(1);
    }

    /// The stage screen shown afresh, reporting to the application.
    LevelStage* showStage(int id) {
        if (game_->getLevel()) game_->hideLevel();
        game_->showStage(id);
        step();
        return game_->getStage();
    }

    /// The clickable places of a stage screen, each as a click on a fresh screen.
    std::vector<std::pair<std::string, std::function<void(LevelStage*)>>> places(int id) {
        std::vector<std::pair<std::string, std::function<void(LevelStage*)>>> out;
        LevelStage* stage = showStage(id);
        int index = 0;
        for (engine::Node* child : stage->getMap()->getChildren()) {
            if (auto* icon = dynamic_cast<LevelStageIcon*>(child)) {
                const int nth = index++;
                out.push_back({"icon " + std::to_string(icon->getID()), [this, nth](LevelStage* s) {
                                   // A touch that began here: the click is no drag's end.
                                   tap(480, 470);
                                   int seen = 0;
                                   for (engine::Node* c : s->getMap()->getChildren())
                                       if (auto* i = dynamic_cast<LevelStageIcon*>(c); i && seen++ == nth)
                                           i->call(0, i->getID());
                               }});
            }
        }
        if (id == 7) {
            out.push_back(
                {"green pool", [this](LevelStage* s) { tapNode(static_cast<LevelStage7*>(s)->getGreenPool()); }});
            out.push_back({"sword", [this](LevelStage* s) { tapNode(static_cast<LevelStage7*>(s)->getSword()); }});
        }
        return out;
    }

    App* game_ = nullptr;
};

TEST_F(MapNamesTest, EveryMapAStageScreenOpensIsBundled) {
    for (int id = 1; id <= 7; ++id) {
        SCOPED_TRACE("stage " + std::to_string(id));
        std::set<std::string> opened;
        for (const auto& [what, click] : places(id)) {
            SCOPED_TRACE(what);
            click(showStage(id));
            step();
            Level* level = game_->getLevel();
            if (!level) continue;  // a coming-soon notice, the shop, or an icon without a map
            opened.insert(level->getTMX());
            EXPECT_TRUE(bundled(level->getTMX())) << level->getTMX();
        }
        // Ten levels, the boss and the bonus level at least.
        EXPECT_GE(opened.size(), 12u);
    }
}

TEST_F(MapNamesTest, EveryPlaceOfTheWorldMapOpensABundledMap) {
    GData* data = GData::getInstance();
    data->setPhase(12);
    data->setQuickInt(GameMap::COLOSSEUM_KEY, GameMap::COLOSSEUM_SHOWN);
    for (bool dreamed : {false, true}) {
        SCOPED_TRACE(dreamed ? "after the dream" : "before the dream");
        if (dreamed) data->setNortHouseDream();
        game_->showGameMap();
        step();
        GameMap* map = game_->getGameMap();
        ASSERT_NE(map, nullptr);
        int code = -1;
        map->setCallback([&code](int event, int) { code = event; });
        int maps = 0;
        for (int id = 0; id < GameMap::PLACE_COUNT; ++id) {
            code = -1;
            map->onButtonClick(id);
            if (code != GameMapEvent::PLAY_MAP) continue;
            ++maps;
            EXPECT_TRUE(bundled(map->getSelectedTMX())) << "place " << id << ": " << map->getSelectedTMX();
        }
        EXPECT_EQ(maps, 8);
    }
}

TEST_F(MapNamesTest, EveryMapThatABundledMapNamesIsBundled) {
    const std::filesystem::path folder =
        std::filesystem::path(engine::FileUtils::getInstance()->fullPathForFilename("tiled/level01.tmx")).parent_path();
    int named = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".tmx") continue;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(entry.path().c_str())) << entry.path();
        for (const pugi::xpath_node& node : doc.select_nodes("//object/properties/property[@name='tmx']")) {
            std::string target = node.node().attribute("value").as_string();
            if (target == "game_map") continue;               // the world map itself
            if (target == "toilet.tmx") target = "maze.tmx";  // the door into the maze game
            ++named;
            EXPECT_TRUE(bundled(target)) << entry.path().filename() << " names " << target;
        }
    }
    EXPECT_GT(named, 20);
}

}  // namespace
