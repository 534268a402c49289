/*
 * Builds levels headlessly, from the sample map or from small maps written to a temp folder, and
 * checks what the build made of them. A Level subclass takes snapshots inside the build hooks,
 * because the order of the steps can't be read from the finished level. The usual path is
 * writeMap, which also makes the folder searchable, then build, which shows the level and runs it
 * briefly, then a lookup by TID, the map object's id plus an optional offset. Map files count y
 * downwards from the top, the world upwards from the bottom, so expected heights are 768 minus the
 * map's y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/level/AmbientSound.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/objects/BulletWaterSplash.h"
#include "Classes/objects/CoinSack.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/Dust.h"
#include "Classes/objects/IcePilar.h"
#include "Classes/objects/WaterEntity.h"
#include "Classes/ui/MiniQuest.h"
#include "Classes/ui/MiniQuestItem.h"
#include "Classes/ui/NPC.h"
#include "Classes/ui/Sign.h"
#include "Classes/ui/Thinker.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/data/GameData.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/Stage.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// A level that notes what exists when each of its build hooks runs.
class BuildLevel : public Level {
public:
    using Level::Level;

    // The base runs first, so the snapshot shows what exists once the HUD is made; checks after
    // the build could not tell that order.
    void createGUI() override {
        Level::createGUI();
        gui.ran = true;
        gui.mapLoaded = tiledMap != nullptr;
        gui.description = levelDoc.child("level") ? true : false;
        gui.darkLayer = darkLayer != nullptr;
        gui.contactKinds = heroContactKinds;
    }
    // Also taken after the base returns: the map's objects exist by then, while the steps that
    // follow loadTMX have not yet changed the layers or the collision mode.
    void loadTMX() override {
        Level::loadTMX();
        tmx.ran = true;
        tmx.guiBefore = gui.ran;
        tmx.topStillInMap = tiledMap && tiledMap->getLayer("top") != nullptr;
        tmx.quadTree = getCollisionMode() == MODE_QUADTREE;
        tmx.pleaseWait = pleaseWaitNode != nullptr;
    }
    void createHero(float x, float bottomY, bool faceLeft) override {
        Level::createHero(x, bottomY, faceLeft);
        // tmx.ran is set only once loadTMX has returned, so false here means the hero was made
        // from a map object during the load, and true means he was made afterwards as a fallback.
        heroCalls.push_back({x, bottomY, faceLeft, tmx.ran});
    }
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override {
        Level::createOtherObject(name, centre, size, values);
        // Collects the names that reach this hook, which lets a test prove that the known names
        // are handled before it.
        others.push_back(name);
    }

    struct {
        // mapLoaded starts as true, the opposite of what the test expects, so a snapshot that was
        // never taken can't pass for a good one.
        bool ran = false, mapLoaded = true, description = false, darkLayer = false;
        std::vector<int> contactKinds;
    } gui;
    struct {
        // quadTree starts as true for the same reason: the expected value is false.
        bool ran = false, guiBefore = false, topStillInMap = false, quadTree = true, pleaseWait = false;
    } tmx;
    struct HeroCall {
        float x, bottom;
        // afterObjects tells a hero placed by the map (false) from one placed by the fallback
        // (true).
        bool faceLeft, afterObjects;
    };
    std::vector<HeroCall> heroCalls;
    std::vector<std::string> others;

    using Level::ambientSounds;
    using Level::autorelease;
    using Level::cameraTarget;
    using Level::cameraZones;
    using Level::coinBalance;
    using Level::darkConfig;
    using Level::darkLayer;
    using Level::finish;
    using Level::glueRecords;
    using Level::heroContactKinds;
    using Level::levelCoins;
    using Level::miniQuest;
    using Level::musicZones;
    using Level::pleaseWaitNode;
    using Level::tiledMap;
};

// Gives each test a fresh GData and a running headless app, but no level: the test writes its map
// first and then calls build.
class LevelBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        // The driver takes ownership just below; this pointer is kept to change scenes and to read
        // the events the app received.
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
    }
    void TearDown() override { GData::destroyInstance(); }

    /// Writes a map of 40 x 12 tiles into the temp folder's "tiled/".
    void writeMap(const std::string& name, const std::string& groups, const std::string& description = "") {
        // 40 x 12 tiles of 64 px make a world 2560 px wide and 768 px high, the numbers behind the
        // expected positions in the tests. `groups` is pasted in as it is, so it must be
        // well-formed XML.
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(driver.getTempDir() + "tiled/");
        std::string map =
            "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"40\" "
            "height=\"12\" tilewidth=\"64\" tileheight=\"64\">\n" +
            groups + "</map>\n";
        ASSERT_TRUE(files->writeStringToFile(map, driver.getTempDir() + "tiled/" + name));
        // The description lies beside the map under the map's full name plus ".xml", so talk.tmx
        // gets talk.tmx.xml. Without one no file is written.
        if (!description.empty()) {
            ASSERT_TRUE(files->writeStringToFile(description, driver.getTempDir() + "tiled/" + name + ".xml"));
        }
        // Empty arguments write no file; the call is made for its second half, which makes the
        // temp folder searchable and clears the lookup cache.
        writeTempFile("", "");
    }
    void writeTempFile(const std::string& path, const std::string& text) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        if (!path.empty()) {
            // Keeps the path up to and including its last slash: "cfg/loss2.txt" gives "cfg/".
            // Without a slash rfind's npos plus 1 wraps to 0, which leaves the temp folder itself.
            files->createDirectory(driver.getTempDir() + path.substr(0, path.rfind('/') + 1));
            ASSERT_TRUE(files->writeStringToFile(text, driver.getTempDir() + path));
        }
        files->addSearchPath(driver.getTempDir(), true);
        // Cached lookups could still hold the answer from before the file was written.
        files->purgeCachedEntries();
    }

    /// Constructs, shows and builds a level; returns what the build printed.
    std::string build(const std::string& map, int tidOffset = 0) {
        // Each call replaces `level`, so a test that builds several maps sees the newest one only.
        level = new BuildLevel(LevelConfig{map});
        // Set before the level is shown, because the build adds the offset to the ids while it
        // makes the entities.
        level->setTiledIdOffset(tidOffset);
        app->changeScene(level);
        level->initLevel(false);
        // Capturing starts only now, so the returned text holds what is printed during the run
        // below and nothing from the set-up.
        testing::internal::CaptureStdout();
        // Long enough for the build, but short of the 0.2 s after which its completion is
        // reported; one test relies on that report still being due.
        driver.run(0.1f);
        return testing::internal::GetCapturedStdout();
    }

    // Returns a list because one map object may give several entities the same TID; an empty list
    // means that nothing was made or that it was removed.
    std::vector<Entity*> entitiesWithTID(int tid) const {
        std::vector<Entity*> found;
        for (Entity* e : level->getEntityList())
            if (e->getTID() == tid) found.push_back(e);
        return found;
    }
    // Statics live in a list of their own, which entitiesWithTID does not search. Null means the
    // shape was rejected.
    Entity* staticWithTID(int tid) const {
        for (Entity* s : level->getStaticList())
            if (s->getTID() == tid) return s;
        return nullptr;
    }

    // x and y are the top left corner in map coordinates, y downwards. An object at y 512 with
    // height 128 ends at 640, exactly on the surface that ground() makes.
    static std::string object(int id, const std::string& name, float x, float y, float w, float h,
                              const std::string& properties = "") {
        std::string text = "  <object id=\"" + std::to_string(id) + "\" name=\"" + name + "\" x=\"" +
                           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
                           "\" height=\"" + std::to_string(h) + "\"";
        // Without properties the element closes itself; otherwise the given property tags are
        // wrapped as raw XML.
        if (properties.empty()) return text + "/>\n";
        return text + ">\n   <properties>" + properties + "</properties>\n  </object>\n";
    }
    // A floor over the full 2560 px whose top, 640 px down, lies at 768 - 640 = 128 in the world.
    // It takes object id 1, so other objects in a test need different ids.
    static std::string ground() {
        return " <objectgroup id=\"1\" name=\"static\">\n" + object(1, "ground", 0, 640, 2560, 128) +
               " </objectgroup>\n";
    }

    // Declared before the raw pointers, which own nothing and are useful only while the driver
    // runs the app.
    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    BuildLevel* level = nullptr;
};

// --- the sample map ------------------------------------------------------------------------------

TEST_F(LevelBuildTest, SampleMapBuildsInItsOrderAndPrintsItsCounts) {
    std::string out = build("level01.tmx");

    EXPECT_NE(out.find("===== Create Level : level01.tmx =====\n"), std::string::npos) << out;
    EXPECT_NE(out.find("total coins = 9\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Enemy 1 = "), std::string::npos);
    EXPECT_NE(out.find("Enemy 6 = "), std::string::npos);
    EXPECT_NE(out.find("Checkpoint = 1\n"), std::string::npos) << out;
    // Compares offsets in the captured text: the title must be printed before the totals.
    EXPECT_LT(out.find("===== Create Level"), out.find("total coins"));

    // Before the HUD: contact kinds, darkness layer and description; the map not yet.
    ASSERT_TRUE(level->gui.ran);
    const std::vector<int> kinds = {EntityType::COIN, EntityType::BAT, EntityType::BATS_TRIGGER, EntityType::DOOR,
                                    EntityType::GLUE, EntityType::HOE, EntityType::ROLLING_STONE};
    // Compares the whole vector, so an extra kind or a changed order fails as well.
    EXPECT_EQ(level->gui.contactKinds, kinds);
    EXPECT_TRUE(level->gui.darkLayer);
    EXPECT_TRUE(level->gui.description);
    EXPECT_FALSE(level->gui.mapLoaded);
    // The map objects after the HUD; tile layers and the quadtree only after the objects.
    ASSERT_TRUE(level->tmx.ran);
    EXPECT_TRUE(level->tmx.guiBefore);
    EXPECT_TRUE(level->tmx.topStillInMap);
    EXPECT_FALSE(level->tmx.quadTree);
    EXPECT_TRUE(level->tmx.pleaseWait);

    // After the build.
    // First from the map's hero object, while the objects are made.
    ASSERT_FALSE(level->heroCalls.empty());
    EXPECT_FLOAT_EQ(level->heroCalls[0].x, 160);
    EXPECT_FLOAT_EQ(level->heroCalls[0].bottom, 192);
    EXPECT_FALSE(level->heroCalls[0].faceLeft);
    // Called while loadTMX was still running, so the map's hero object placed him and not the
    // fallback.
    EXPECT_FALSE(level->heroCalls[0].afterObjects);
    // The same layer was still in the map when loadTMX returned, so it is taken out in a later
    // step of the build.
    EXPECT_EQ(level->tiledMap->getLayer("top"), nullptr);
    // The snapshot showed another mode, so the switch to the quadtree comes after the objects are
    // in place.
    EXPECT_EQ(level->getCollisionMode(), PlatformerWorld::MODE_QUADTREE);
    EXPECT_EQ(level->pleaseWaitNode, nullptr);
    EXPECT_EQ(level->darkLayer, nullptr);  // no "dark" layer, description says false
    ASSERT_NE(level->cameraTarget, nullptr);
    EXPECT_EQ(level->cameraTarget->getParent(), level->getStage());
    ASSERT_NE(level->finish, nullptr);
    EXPECT_EQ(level->getOverlayLayer()->getLocalZOrder(), 2);
    EXPECT_EQ(level->musicZones.size(), 1u);
    EXPECT_TRUE(level->isBuildComplete());

    // The rock and the two ramp pieces are triangles.
    EXPECT_NE(staticWithTID(7), nullptr);
    EXPECT_NE(level->getEntityByTID(36), nullptr);  // the door
    // Side walls 10 px wide just outside the map.
    int walls = 0;
    for (Entity* s : level->getStaticList())
        if (s->getRight() - s->getLeft() == 10 && (s->getRight() == 0 || s->getLeft() == 2560)) ++walls;
    // The left wall reaches from -10 to 0 and the right one from 2560 to 2570; the loop accepts a
    // static by its width and the edge that touches the map.
    EXPECT_EQ(walls, 2);
}

TEST_F(LevelBuildTest, BuildCompleteIsReportedTwoTenthsLaterAlsoDuringPause) {
    build("level01.tmx");
    // Counts afresh on each call, because the app's list of received events keeps growing.
    auto reported = [this] {
        return std::count_if(app->received.begin(), app->received.end(),
                             [](const ReceivedEvent& e) { return e.event == LevelEvent::BUILD_COMPLETE; });
    };
    // build ran for 0.1 s, less than the 0.2 s wait, so the report is still due. The loop below
    // then adds 15/60 = 0.25 s of pause time, enough to cover what is left of it.
    EXPECT_EQ(reported(), 0);
    // Only the pause-time pass advances: the report must be one that runs there.
    for (int i = 0; i < 15; ++i) level->getDelayer()->updateOnPause(1.0f / 60);
    // Less time than the report still had to wait in normal frames.
    driver.step(6);
    EXPECT_EQ(reported(), 1);
}

// --- the map object contract -----------------------------------------------------------------------

struct ContractRow {
    // The object's name in the map, which decides what the build makes of it.
    const char* name;
    /// Kind code of an entity carrying the object's TID; -1 checks only that one exists.
    int kind;
    // Property tags as raw XML, or empty when the name alone is enough.
    const char* properties;
};

// Puts one object per row into a single map and finds the results again by TID. Ids are handed out
// in row order from 100, so rows may be added or moved freely as long as both loops walk the table
// the same way.
TEST_F(LevelBuildTest, EveryObjectNameCreatesWhatItsRowSays) {
    const ContractRow rows[] = {
        {"exit", EntityType::EXIT, ""},
        {"coin", EntityType::COIN, ""},
        {"lantern", EntityType::PICKABLE, ""},
        {"battery", EntityType::PICKABLE, ""},
        {"food", EntityType::PICKABLE, ""},
        {"kooli", EntityType::PICKABLE, ""},
        {"gem_1", EntityType::PICKABLE, ""},
        {"bomb", EntityType::PICKABLE, ""},
        {"wood", EntityType::PICKABLE, ""},
        {"cloth", EntityType::PICKABLE, ""},
        {"pwd", EntityType::PICKABLE, ""},
        {"dive_tool", EntityType::PICKABLE, ""},
        {"vase1", EntityType::PICKABLE, ""},
        {"door", EntityType::DOOR, "<property name=\"tmx\" value=\"b.tmx\"/><property name=\"door_id\" value=\"2\"/>"},
        {"door_pass", EntityType::DOOR, "<property name=\"tmx\" value=\"b.tmx\"/>"},
        {"door_lock", EntityType::DOOR, "<property name=\"tmx\" value=\"b.tmx\"/>"},
        {"enemy_snow", EntityType::ENEMY_SNOW, "<property name=\"agr\" value=\"1\"/>"},
        {"enemy_mole", EntityType::ENEMY_SNOW, ""},
        {"npc", EntityType::NPC, "<property name=\"npc_name\" value=\"pak\"/>"},
        {"cat", EntityType::NPC, "<property name=\"npc_name\" value=\"kitty\"/>"},
        {"owl", EntityType::NPC, "<property name=\"npc_name\" value=\"owl\"/>"},
        {"sign", EntityType::SIGN, "<property name=\"sign_name\" value=\"s1\"/>"},
        {"newspaper", EntityType::SIGN, "<property name=\"paper_name\" value=\"p1\"/>"},
        {"think", EntityType::THINKER, "<property name=\"think_id\" value=\"4\"/>"},
        {"torch", EntityType::TORCH, ""},
        {"torch2", EntityType::TORCH, ""},
        {"torch3", EntityType::TORCH, ""},
        {"torch4", EntityType::TORCH, ""},
        {"gang", EntityType::GANG, ""},
        {"trap1", EntityType::HOE, ""},
        {"trap1_right", EntityType::HOE, ""},
        {"cp", EntityType::CHECKPOINT, ""},
        {"cp2", EntityType::CHECKPOINT, ""},
        {"doll", EntityType::DOLL, ""},
        {"glue", EntityType::GLUE, "<property name=\"time\" type=\"float\" value=\"2\"/>"},
        {"trap_hand", EntityType::GREEN_FIST, ""},
        {"trap_hand_right", EntityType::FIST_SENSOR, ""},
        {"tnt", EntityType::TNT, ""},
        {"crawl", EntityType::CRAWL, ""},
        {"water_drop", -1, ""},
        {"bats_trigger", EntityType::BATS_TRIGGER, "<property name=\"bat_id\" value=\"3\"/>"},
        {"quicksand", EntityType::QUICKSAND, ""},
        {"coin_sack", EntityType::COIN_SACK, "<property name=\"num\" value=\"5\"/>"},
        {"gate_pwd", EntityType::GATE_PWD_SENSOR, ""},
        {"spike", EntityType::SPIKE, ""},
        {"spike_left", EntityType::SPIKE, ""},
        {"spike_right", EntityType::SPIKE, ""},
        {"spike_top", EntityType::SPIKE, ""},
        {"ice", EntityType::ICE_FLOOR, ""},
        {"pit", EntityType::PIT, ""},
        {"tree1", -1, ""},
        {"ice_gate", EntityType::ICE_PILLAR, ""},
        {"chain", -1, ""},
        {"chain2", -1, ""},
        {"pendulum", EntityType::PENDULUM, ""},
        {"pendulum2", EntityType::PENDULUM, ""},
        {"trap_spike", EntityType::TRAP_SPIKE,
         "<property name=\"on\" value=\"1\"/><property name=\"off\" value=\"2\"/>"},
        {"spider", EntityType::SPIDER, ""},
        {"water", EntityType::WATER_DEEP, ""},
        {"plupuk", EntityType::PLUPUK, ""},
        {"clam", EntityType::CLAM, ""},
        {"finish", -1, ""},
        {"enemy1", EntityType::ENEMY, ""},
        {"enemy_zombie", EntityType::ENEMY, ""},
        {"flip", EntityType::ENEMY_FLIP, ""},
        {"flip_left", EntityType::ENEMY_FLIP, ""},
        {"rolling_stone_left", EntityType::ROLLING_STONE, ""},
        {"scorpio", EntityType::SCORPIO, ""},
    };
    // Shows that the offset reaches the entities: the first row has id 100 in the map and must
    // turn up with TID 1100.
    const int offset = 1000;
    std::string objects;
    int id = 100;
    for (const ContractRow& row : rows) {
        // The objects stand 32 px apart, so the row with id 103 starts at x 96. They overlap,
        // which doesn't matter since they are told apart by TID. With y 512 and height 128 they
        // rest on the ground.
        objects += object(id, row.name, 64.0f * static_cast<float>(id - 100) / 2, 512, 64, 128, row.properties);
        ++id;
    }
    // A name outside the table, to show where unknown names end up.
    objects += object(id, "made_up_thing", 100, 512, 64, 64);
    writeMap("contract.tmx", ground() + " <objectgroup id=\"2\" name=\"object\">\n" + objects + " </objectgroup>\n");
    build("contract.tmx", offset);

    // Starts again at the first row's id, so each row meets the entities made from its own object.
    id = 100;
    for (const ContractRow& row : rows) {
        std::vector<Entity*> made = entitiesWithTID(id + offset);
        // One entity of the right kind is enough, since an object may also create helpers of other
        // kinds. A negative kind accepts whatever was made.
        bool kindFound =
            std::any_of(made.begin(), made.end(), [&](Entity* e) { return row.kind < 0 || e->getType() == row.kind; });
        // Names the row and goes on, so one run lists all the rows that fail. any_of is false on
        // an empty list, so an object that made nothing fails too.
        EXPECT_TRUE(!made.empty() && kindFound)
            << row.name << ": " << made.size() << " entities with TID " << id + offset;
        ++id;
    }
    // Exactly one entry: if a name from the table slipped through to the hook for unknown objects,
    // it would show up here.
    EXPECT_EQ(level->others, std::vector<std::string>{"made_up_thing"});
    // The table has a single glue object, and it must leave one record besides its entity.
    EXPECT_EQ(level->glueRecords.size(), 1u);
}

TEST_F(LevelBuildTest, AnIceGateStandsLoweredOnItsBottomAndRisesThrowingSnow) {
    // Ground top at y 128; the gate object stands on it at x 300.
    writeMap("icegate.tmx",
             ground() + " <objectgroup id=\"2\" name=\"object\">\n" +
                 object(5, "ice_gate", 268, 384, 64, 256, "<property name=\"id\" value=\"3\"/>") +
                 " </objectgroup>\n");
    build("icegate.tmx");
    IcePilar* pillar = nullptr;
    for (Entity* e : level->getEntityList())
        if (auto* p = dynamic_cast<IcePilar*>(e)) pillar = p;
    ASSERT_NE(pillar, nullptr);
    Entity* block = pillar->getBlock();
    ASSERT_NE(block, nullptr);
    // The pillar's id is the "id" property, 3, and not the map object's own id, 5.
    EXPECT_EQ(pillar->getId(), 3);
    // The object ends 384 + 256 = 640 px down, which is 768 - 640 = 128 in the world.
    EXPECT_FLOAT_EQ(pillar->getBaseY(), 128);
    EXPECT_FLOAT_EQ(block->getContentSize().height, 0);
    EXPECT_FLOAT_EQ(block->getBottom(), 128);
    // The centre of the object: 268 + 64 / 2.
    EXPECT_FLOAT_EQ(block->getPositionX(), 300);

    auto countSnow = [this] {
        int n = 0;
        for (Entity* e : level->getEntityList())
            if (auto* d = dynamic_cast<Dust*>(e)) n += d->getDustType() == Dust::LOOK_SNOW;
        // The comparison above adds 1 for each dust of the snow look and 0 for the other looks.
        return n;
    };
    // Only the difference is checked, so snow that was already in the level does not count.
    const int before = countSnow();
    pillar->close(false);
    // The snow appears during the call itself; no frame has run in between.
    EXPECT_EQ(countSnow() - before, 20);
    // Time for the pillar to rise to its full height.
    driver.run(0.6f);
    EXPECT_FLOAT_EQ(pillar->getHeight(), IcePilar::FULL_HEIGHT);
    EXPECT_FLOAT_EQ(block->getContentSize().height, IcePilar::RAISED_BLOCK_HEIGHT);
    // The bottom is where it was before the rise: the block grows upwards from the ground.
    EXPECT_FLOAT_EQ(block->getBottom(), 128);
}

TEST_F(LevelBuildTest, StaticsFollowTheirPointCountAndRejectDegenerateShapes) {
    // Object 1 is a plain rectangle, 2 a triangle and 3 a quad, which are kept. Object 4 has five
    // points, 5 names the corner 128,0 twice and 6 is a rectangle without width, which are
    // refused.
    writeMap("statics.tmx",
             " <objectgroup id=\"1\" name=\"static\">\n"
             "  <object id=\"1\" x=\"0\" y=\"640\" width=\"256\" height=\"128\"/>\n"
             "  <object id=\"2\" x=\"256\" y=\"640\"><polygon points=\"0,0 128,0 128,-128\"/></object>\n"
             "  <object id=\"3\" x=\"512\" y=\"640\"><polygon points=\"0,0 128,0 128,-64 0,-64\"/></object>\n"
             "  <object id=\"4\" x=\"768\" y=\"640\"><polygon points=\"0,0 128,0 128,-64 64,-112 0,-64\"/></object>\n"
             "  <object id=\"5\" x=\"1024\" y=\"640\"><polygon points=\"0,0 128,0 128,0 0,-64\"/></object>\n"
             "  <object id=\"6\" x=\"1280\" y=\"640\" width=\"0\" height=\"64\"/>\n"
             " </objectgroup>\n <objectgroup id=\"2\" name=\"object\"/>\n");
    build("statics.tmx");
    EXPECT_NE(staticWithTID(1), nullptr);
    ASSERT_NE(staticWithTID(2), nullptr);
    // The point count carries over: the triangle keeps three corners, the quad below keeps four.
    EXPECT_EQ(staticWithTID(2)->getPoly().size(), 3u);
    ASSERT_NE(staticWithTID(3), nullptr);
    EXPECT_EQ(staticWithTID(3)->getPoly().size(), 4u);
    EXPECT_EQ(staticWithTID(4), nullptr);  // five points
    EXPECT_EQ(staticWithTID(5), nullptr);  // a repeated corner
    EXPECT_EQ(staticWithTID(6), nullptr);  // no width
    // The message gives both numbers: 0,0, 128,0, 128,0 and 0,-64 are four points, but only three
    // different ones.
    EXPECT_TRUE(driver.logContains("static 5 has 4 points (3 distinct); skipped"));
}

TEST_F(LevelBuildTest, SomethingFallingInShallowWaterThrowsFivePooledSplashesUpwards) {
    // The ground stays in the map, but the pond is placed through a "water" group of its own
    // instead of the "object" group.
    writeMap("pond.tmx", ground() + " <objectgroup id=\"3\" name=\"water\">\n" + object(7, "", 100, 400, 200, 64) +
                             " </objectgroup>\n");
    build("pond.tmx");
    WaterEntity* pond = nullptr;
    for (Entity* e : level->getEntityList()) {
        // The type code is checked before the static_cast, which checks nothing itself.
        if (e->getType() == EntityType::WATER) pond = static_cast<WaterEntity*>(e);
    }
    ASSERT_NE(pond, nullptr);
    // Stands in for a falling body. The splashes are counted right after it without a frame in
    // between, so their time and speed are still the starting values.
    pond->sendMessage(1);
    int splashes = 0;
    for (Entity* e : level->getEntityList()) {
        if (e->getType() != EntityType::WATER_SPLASH) continue;
        ++splashes;
        auto* splash = static_cast<BulletWaterSplash*>(e);
        EXPECT_GE(splash->getTime(), 0.4f);
        EXPECT_LT(splash->getTime(), 0.6f);
        // The 0.01 allows for rounding when the length is computed from x and y. The upward check
        // further down uses 0.7, a little under the cosine of 45 degrees, 0.7071, for the same
        // reason.
        EXPECT_GE(splash->getV().length(), 150 - 0.01f);
        EXPECT_LT(splash->getV().length(), 200 + 0.01f);
        // Within 45 degrees of straight up, and the shared splash keeps its own size.
        EXPECT_GE(splash->getV().y, splash->getV().length() * 0.7f);
        // A pooled splash may have been used before, so a scale or rotation left over from earlier
        // use would show here.
        EXPECT_FLOAT_EQ(splash->getScale(), 1);
        EXPECT_FLOAT_EQ(splash->getRotation(), 0);
    }
    EXPECT_EQ(splashes, 5);
}

TEST_F(LevelBuildTest, CoinSacksHoldWhatTheBalanceCanHold) {
    struct Case {
        int tid;
        // Goes into the property tag as it stands, so a case can leave out the type as well as
        // choose the value.
        const char* num;
        int coins;
        bool logged;
    };
    // 2147483647 is the largest 32-bit int and 99999999999 does not fit into one; both end at the
    // cap. A negative number becomes 0, and 7 passes through unchanged.
    const Case cases[] = {
        {100, "type=\"int\" value=\"2147483647\"", CoinSack::MAX_COINS, true},
        {101, "value=\"99999999999\"", CoinSack::MAX_COINS, true},
        {102, "type=\"int\" value=\"-5\"", 0, true},
        {103, "type=\"int\" value=\"7\"", 7, false},
    };
    std::string objects;
    for (const Case& c : cases) {
        // tid - 99 spaces the sacks 64 px apart, from x 64 for sack 100 to x 256 for sack 103.
        objects += object(c.tid, "coin_sack", 64.0f * static_cast<float>(c.tid - 99), 512, 40, 54,
                          std::string("<property name=\"num\" ") + c.num + "/>");
    }
    writeMap("sacks.tmx", ground() + " <objectgroup id=\"2\" name=\"object\">\n" + objects + " </objectgroup>\n");
    build("sacks.tmx");
    for (const Case& c : cases) {
        std::vector<Entity*> made = entitiesWithTID(c.tid);
        // Stops the test unless there is exactly one entity, because made[0] is read next.
        ASSERT_EQ(made.size(), 1u) << c.tid;
        EXPECT_EQ(static_cast<CoinSack*>(made[0])->getNumCoins(), c.coins) << c.num;
        // Checks both ways: a corrected number must be logged, and the good 7 must not be.
        EXPECT_EQ(driver.logContains("coin sack " + std::to_string(c.tid) + " holds"), c.logged) << c.num;
    }

    // The fullest sack onto a balance of 2, twice: the counters saturate.
    level->coinBalance = 2;
    level->levelCoins = 0;
    // The second sack lands on counters the first one has already raised, so a sum that wrapped
    // round instead of stopping would fail the two checks below.
    EXPECT_TRUE(level->onHeroHit(entitiesWithTID(100)[0]));
    EXPECT_TRUE(level->onHeroHit(entitiesWithTID(101)[0]));
    EXPECT_EQ(level->coinBalance, GameData::CHECKED_MAX);
    EXPECT_EQ(level->levelCoins, GameData::CHECKED_MAX);
}

TEST_F(LevelBuildTest, MapWithoutStaticOrObjectGroupBuildsEmptyAndSaysSo) {
    // A map element without groups: the build must get through to its end, count no coins and name
    // both missing groups in the log.
    writeMap("bare.tmx", "");
    std::string out = build("bare.tmx");
    EXPECT_TRUE(level->isBuildComplete());
    EXPECT_NE(out.find("total coins = 0"), std::string::npos);
    EXPECT_TRUE(driver.logContains("has no \"static\" group"));
    EXPECT_TRUE(driver.logContains("has no \"object\" group"));
    // The hero falls back to (32, 0) without doors.
    ASSERT_EQ(level->heroCalls.size(), 1u);
    EXPECT_FLOAT_EQ(level->heroCalls[0].x, 32);
    EXPECT_FLOAT_EQ(level->heroCalls[0].bottom, 0);
}

TEST_F(LevelBuildTest, TwoFinishesGiveOneAndTheHeroFallsBackToTheFirstDoor) {
    writeMap("finish.tmx", ground() + " <objectgroup id=\"2\" name=\"object\">\n" +
                               object(10, "finish", 640, 512, 128, 128) + object(11, "finish", 1280, 512, 128, 128) +
                               object(12, "door", 320, 512, 64, 128, "<property name=\"tmx\" value=\"b.tmx\"/>") +
                               object(13, "door", 960, 512, 64, 128, "<property name=\"tmx\" value=\"c.tmx\"/>") +
                               " </objectgroup>\n");
    build("finish.tmx");
    ASSERT_NE(level->finish, nullptr);
    // The first finish wins: its centre is 640 + 128 / 2 = 704, while the second one would give
    // 1344.
    EXPECT_FLOAT_EQ(level->finish->getPositionX(), 704);
    // The refused finish must leave no entity behind.
    EXPECT_EQ(entitiesWithTID(11).size(), 0u);
    EXPECT_EQ(level->finish->getLocalZOrder(), 3);
    ASSERT_EQ(level->heroCalls.size(), 1u);
    // The doors have to exist before the fallback can choose one, so the hero is made after the
    // load.
    EXPECT_TRUE(level->heroCalls[0].afterObjects);
    // The first door's centre, 320 + 32; the second door would give 992.
    EXPECT_FLOAT_EQ(level->heroCalls[0].x, 352);
    // The door's centre is 512 + 64 = 576 px down, which is 192 in the world.
    EXPECT_FLOAT_EQ(level->heroCalls[0].bottom, 192 + 64);  // door centre + 64
}

TEST_F(LevelBuildTest, CameraZoneWithoutTimeEasesOverOneSecond) {
    // Zone a gives a time of 0, b gives none and c a real one, so a zero and a missing time are
    // both covered.
    writeMap(
        "camera.tmx",
        ground() + " <objectgroup id=\"2\" name=\"object\"/>\n <objectgroup id=\"3\" name=\"camera\">\n" +
            object(20, "a", 0, 0, 512, 768,
                   "<property name=\"oy\" value=\"1\"/><property name=\"time\" value=\"0\"/>") +
            object(21, "b", 512, 0, 512, 768, "<property name=\"ox\" value=\"-2\"/>") +
            object(22, "c", 1024, 0, 512, 768,
                   "<property name=\"time\" value=\"2.5\"/><property name=\"once\" type=\"bool\" value=\"true\"/>") +
            " </objectgroup>\n");
    build("camera.tmx");
    const auto& zones = level->cameraZones.getEntries();
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_FLOAT_EQ(zones[0].time, 1);
    // An axis without a property stays 0: zone a sets oy alone, zone b ox alone.
    EXPECT_EQ(zones[0].offset, engine::Vec2(0, 1));
    EXPECT_FLOAT_EQ(zones[1].time, 1);
    EXPECT_EQ(zones[1].offset, engine::Vec2(-2, 0));
    EXPECT_FLOAT_EQ(zones[2].time, 2.5f);
    // The "once" property arrives as a limit of one use; zone a, without it, has 0.
    EXPECT_EQ(zones[2].useLimit, 1);
    EXPECT_EQ(zones[0].useLimit, 0);
}

// --- description and failure help --------------------------------------------------------------------

TEST_F(LevelBuildTest, DescriptionGivesTextsToCharactersSignsAndThoughts) {
    // "pak" appears twice to show how entries with the same name combine, and his alternative talk
    // sits under id 2. The thinker's second text has no picture.
    const std::string description = R"(<level>
 <music>no_music.ogg</music>
 <dark>true</dark>
 <npc name="pak"><en><text img="a.png">Hello</text><question yes="Y" no="N">Go?</question></en>
   <alt id="2"><en><text>Again</text></en></alt></npc>
 <npc name="pak"><en><text>Second</text></en></npc>
 <sign id="s1"><text><en>Read me</en><id>Baca</id></text><img><en>pic.png</en></img></sign>
 <think id="4"><en><text img="f.png">Hmm</text><text>So</text></en></think>
</level>)";
    writeMap("talk.tmx",
             ground() + " <objectgroup id=\"2\" name=\"object\">\n" +
                 object(30, "npc", 320, 512, 64, 128, "<property name=\"npc_name\" value=\"pak\"/>") +
                 object(31, "sign", 640, 512, 64, 64, "<property name=\"sign_name\" value=\"s1\"/>") +
                 object(32, "think", 960, 512, 64, 64, "<property name=\"think_id\" value=\"4\"/>") +
                 " </objectgroup>\n",
             description);
    build("talk.tmx");

    // at(0) throws if the object made nothing, so the test fails there instead of reading past the
    // end of the list.
    auto* npc = static_cast<NPC*>(entitiesWithTID(30).at(0));
    // The two entries for "pak" are joined in file order; the text under alt is not mixed in and
    // is asked for with getTalks(2).
    ASSERT_EQ(npc->getTalks().size(), 2u);
    EXPECT_EQ(npc->getTalks()[0].text, "Hello");
    EXPECT_EQ(npc->getTalks()[0].img, "a.png");
    EXPECT_EQ(npc->getTalks()[1].text, "Second");
    ASSERT_EQ(npc->getTalks(2).size(), 1u);
    EXPECT_EQ(npc->getQuestion().text, "Go?");
    EXPECT_EQ(npc->getQuestion().yes, "Y");
    // Standing 2 px above the object's bottom.
    EXPECT_FLOAT_EQ(npc->getBottom(), 130);

    auto* sign = static_cast<Sign*>(entitiesWithTID(31).at(0));
    // The sign has a text in both en and id; the en one is taken here.
    EXPECT_EQ(sign->getText(), "Read me");
    EXPECT_EQ(sign->getImage(), "pic.png");
    auto* thinker = static_cast<Thinker*>(entitiesWithTID(32).at(0));
    EXPECT_EQ(thinker->getTexts(), (std::vector<std::string>{"Hmm", "So"}));
    // A text without a picture gets an empty string, so images and texts keep the same indices.
    EXPECT_EQ(thinker->getImages(), (std::vector<std::string>{"f.png", ""}));
    // dark "true" keeps the darkness without a "dark" tile layer.
    EXPECT_NE(level->darkLayer, nullptr);
}

TEST_F(LevelBuildTest, TheHuntingBonusMakesOneCounterPerKnownGhostWhenSwitchedOn) {
    struct Row {
        const char* what;
        bool enabled;
        const char* bonus;
        // In the order of the description, since the vectors are compared element by element.
        std::vector<std::pair<int, int>> counters;  // kind, target; none: no panel
    };
    // In the first row enemy9 is not a known kind and enemy3 has no number as its target, so two
    // of the four entries remain. The other rows must give no panel: one has the switch off, the
    // other names no known kind.
    const Row rows[] = {
        {"the known kinds with a whole target",
         true,
         "<enemy type=\"enemy1\">3</enemy><enemy type=\"enemy9\">2</enemy><enemy type=\"enemy3\">x</enemy>"
         "<enemy type=\"enemy2\">5</enemy>",
         {{Enemy::MURVEL, 3}, {Enemy::SUSTER, 5}}},
        {"switched off", false, "<enemy type=\"enemy1\">3</enemy>", {}},
        {"nothing known", true, "<enemy type=\"enemy7\">3</enemy>", {}},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Settings::enableHuntingBonus = row.enabled;
        // A new name for each row, bonus0.tmx, bonus1.tmx and so on, keeps a row from meeting the
        // files of the one before.
        const std::string map = "bonus" + std::to_string(n++) + ".tmx";
        writeMap(map, ground(), std::string("<level><bonus>") + row.bonus + "</bonus></level>");
        engine::Log::getInstance()->setEcho(false);
        build(map);
        engine::Log::getInstance()->setEcho(true);
        // Without counters the panel itself must be missing, not merely empty.
        if (row.counters.empty()) {
            EXPECT_EQ(level->miniQuest, nullptr);
            continue;
        }
        ASSERT_NE(level->miniQuest, nullptr);
        EXPECT_EQ(level->miniQuest->getParent(), level->getOverlayLayer());
        std::vector<std::pair<int, int>> made;
        for (MiniQuestItem* item : level->miniQuest->getItems()) {
            made.emplace_back(item->getEnemyType(), item->getTarget());
            EXPECT_EQ(item->getCount(), 0);
            EXPECT_EQ(item->getParent(), level->miniQuest) << "laid out in the panel";
        }
        // Compares kinds and targets together with their order, so a swapped or additional counter
        // fails as well.
        EXPECT_EQ(made, row.counters);
    }
    // The settings are static and outlive the test, so the switch is put back for those that
    // follow.
    Settings::restoreDefaults();
}

TEST_F(LevelBuildTest, DescriptionFieldsOfTheWrongTypeAreNamedAndReadAsTheirDefaults) {
    // Wrong types next to good values: "banana" and "7" are no booleans, "x" is no number and
    // 1e999 is too large for a double. max and vmin are valid and must survive beside the bad
    // ones.
    const std::string description = R"(<level>
 <autorelease>banana</autorelease>
 <dark>7</dark>
 <sound min="x" max="3" vmin="0.5" vmax="1e999">wind.ogg</sound>
</level>)";
    writeMap("typed.tmx", ground(), description);
    build("typed.tmx");
    EXPECT_FALSE(level->autorelease);
    EXPECT_FALSE(level->darkConfig);
    // One bad attribute does not cost the whole sound; only that attribute falls back.
    ASSERT_EQ(level->ambientSounds.size(), 1u);
    const AmbientSound* sound = level->ambientSounds[0];
    // min and vmax could not be read and show their defaults, 0 and 1; max and vmin keep what the
    // file says.
    EXPECT_FLOAT_EQ(sound->min, 0);
    EXPECT_FLOAT_EQ(sound->max, 3);
    EXPECT_FLOAT_EQ(sound->vmin, 0.5f);
    EXPECT_FLOAT_EQ(sound->vmax, 1);
    // Each message names the file, the element and the rejected text, so a mistake in a
    // description can be found from the log alone.
    for (const char* line : {"tiled/typed.tmx.xml: <autorelease> \"banana\" is neither true nor false",
                             "tiled/typed.tmx.xml: <dark> \"7\" is neither true nor false",
                             "tiled/typed.tmx.xml: <sound min=\"x\"> is not a number",
                             "tiled/typed.tmx.xml: <sound vmax=\"1e999\"> is not a number"}) {
        EXPECT_TRUE(driver.logContains(line)) << line;
    }
    EXPECT_FALSE(driver.logContains("<sound max=")) << "a good number says nothing";
}

TEST_F(LevelBuildTest, FailureHelpRemovesListedObjectsAndSkipsMalformedLines) {
    // Entries read id:count, and lines starting with ">" open sections. The one for "help-stage 1"
    // ends at ">help-again", whose 41:0 would otherwise remove coin 41. Between its good entries
    // stand lines without a colon, with a letter as count, and with numbers beyond 32 bits.
    writeTempFile("cfg/loss2.txt",
                  ">other-x\n40:0\n>help-stage 1\n40:2\nnot a line\n41:5\n42:x\n"
                  "4294967338:0\n41:+4294967296\n>help-again\n41:0\n");
    writeMap("help.tmx", ground() + " <objectgroup id=\"2\" name=\"object\">\n" + object(40, "coin", 320, 512, 32, 32) +
                             object(41, "coin", 400, 512, 32, 32) + object(42, "coin", 480, 512, 32, 32) +
                             " </objectgroup>\n");
    GData* data = GData::getInstance();
    data->setCurrentStage(1);
    data->setStageProgress(1, 2);
    // An object goes when its count is below the number of failures: with 3 failures 40:2 removes
    // coin 40, while 41:5 leaves coin 41.
    data->setPlayFailedCount(3);
    level = new BuildLevel(LevelConfig{"help.tmx"});
    // The reason build() is not used here: the level needs its id before it is shown and built.
    level->setId(1, 2);
    app->changeScene(level);
    level->initLevel(false);
    driver.run(0.2f);

    EXPECT_TRUE(entitiesWithTID(40).empty());   // count 2 < 3 failures
    EXPECT_FALSE(entitiesWithTID(41).empty());  // count 5; the later section does not count
    // 4294967338 is 42 cut to 32 bits, and 4294967296 is 0: numbers that do
    // not fit are refused, not wrapped onto another object.
    EXPECT_FALSE(entitiesWithTID(42).empty());
    // Four refused lines, four messages, each quoting the line it skipped, while the good entries
    // around them still apply.
    EXPECT_TRUE(driver.logContains("entry \"4294967338:0\" is not id:count; skipped"));
    EXPECT_TRUE(driver.logContains("entry \"41:+4294967296\" is not id:count; skipped"));
    EXPECT_TRUE(driver.logContains("entry \"not a line\" is not id:count; skipped"));
    EXPECT_TRUE(driver.logContains("entry \"42:x\" is not id:count; skipped"));
}

}  // namespace
