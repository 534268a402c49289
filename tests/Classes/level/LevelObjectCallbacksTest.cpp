// The callbacks a level installs on the objects of its map: one map with one
// of each object, every message code sent as the object would send it, and
// the level's answer checked, one row per object and code.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/enemies/EnemyMole.h"
#include "Classes/enemies/EnemySnow.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/objects/Bubble.h"
#include "Classes/objects/Clam.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/Dust.h"
#include "Classes/objects/GreenFist.h"
#include "Classes/objects/RollingStone.h"
#include "Classes/objects/RollingStoneDebris.h"
#include "Classes/objects/Scorpio.h"
#include "Classes/objects/Spider.h"
#include "Classes/objects/TNT.h"
#include "Classes/objects/Tree1.h"
#include "Classes/ui/Cat.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// Builds a map with the needed objects as text, lets the level load it, and sends each object's
// message code to see how the level answers. object() and standing() write the map entries, whose
// ids are the keys by which the table's rows find their objects through byTID. All rows share one
// level and one hero, and no frame runs between them, so effects of earlier rows stay in the
// world. A row therefore places the hero itself where he matters and judges new entities by the
// length of the entity list before the message.
class CallbackLevel : public Level {
public:
    using Level::Level;
    using Level::phase;
};

// Writes one map object, closed at once when it has no properties. The strings go in unescaped, so
// names and the properties fragment must already be valid XML.
std::string object(int id, const std::string& name, float x, float y, float w, float h,
                   const std::string& properties = "") {
    std::string text = "  <object id=\"" + std::to_string(id) + "\" name=\"" + name + "\" x=\"" + std::to_string(x) +
                       "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" +
                       std::to_string(h) + "\"";
    if (properties.empty()) return text + "/>\n";
    return text + ">\n   <properties>" + properties + "</properties>\n  </object>\n";
}

/// Standing on the ground, whose top is 128 px up (tiled y 640).
std::string standing(int id, const std::string& name, float x, float w, float h, const std::string& props = "") {
    // Tiled's y runs downward from the top edge, so subtracting the height puts the lower edge on
    // the ground: a barrel 90 high gets y 550 and ends at 640.
    return object(id, name, x, 640 - h, w, h, props);
}

class LevelObjectCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The folder must exist before the map is written into it further down.
        files->createDirectory(driver.getTempDir() + "tiled/");
        // Positions carry meaning here. The two barrels start 80 px apart, within reach of a
        // blast, and the water spans x 1800 to 2056, so clam 21 at 1850 lies in it and clam 22 at
        // 2200 does not.
        const std::string objects =
            standing(10, "hero", 100, 64, 64) + standing(11, "tnt", 300, 48, 90) + standing(12, "tnt", 380, 48, 90) +
            standing(13, "scorpio", 600, 36, 30) + object(14, "spider", 760, 200, 80, 32) +
            standing(15, "tree1", 1000, 40, 188) + standing(16, "cat", 1200, 64, 64, npc("cat")) +
            standing(17, "rolling_stone_left", 400, 96, 96) + standing(18, "trap_hand", 1400, 128, 128) +
            standing(19, "trap_hand_right", 1600, 128, 128) + object(20, "water", 1800, 384, 256, 256) +
            standing(21, "clam", 1850, 64, 64) + standing(22, "clam", 2200, 64, 64) +
            standing(23, "enemy_snow", 2400, 64, 64) + standing(24, "enemy_mole", 2500, 64, 64);
        // 45 x 64 = 2880 px wide and 12 x 64 = 768 px high. The ground starts at y 640, which is
        // 768 - 640 = 128 px above the bottom once y points up.
        const std::string map =
            "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"45\" height=\"12\" "
            "tilewidth=\"64\" tileheight=\"64\">\n <objectgroup id=\"1\" name=\"static\">\n" +
            object(1, "ground", 0, 640, 2880, 128) + " </objectgroup>\n <objectgroup id=\"2\" name=\"object\">\n" +
            objects + " </objectgroup>\n</map>\n";
        ASSERT_TRUE(files->writeStringToFile(map, driver.getTempDir() + "tiled/callbacks.tmx"));
        // The temporary folder is put on the search path before the level is created, as
        // LevelConfig names the map without a folder. Purging drops file lookups remembered from
        // before.
        files->addSearchPath(driver.getTempDir(), true);
        files->purgeCachedEntries();
        level = new CallbackLevel(LevelConfig{"callbacks.tmx"});
        app->changeScene(level);
        level->initLevel(false);
        driver.run(0.1f);
        hero = level->getHero();
    }
    void TearDown() override { GData::destroyInstance(); }

    static std::string npc(const std::string& name) { return "<property name=\"npc_name\" value=\"" + name + "\"/>"; }

    /// The object made from map object `tid` (a fist's sensor zone shares its id).
    Entity* byTID(int tid) const {
        // Returns the first match, or null when there is none; callers have to check.
        for (Entity* e : level->getEntityList())
            if (e->getTID() == tid && e->getType() != EntityType::FIST_SENSOR) return e;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> all() const {
        std::vector<T*> found;
        // The cast also accepts classes derived from T.
        for (Entity* e : level->getEntityList())
            if (auto* t = dynamic_cast<T*>(e)) found.push_back(t);
        return found;
    }
    /// Dust puffs made since `before` (entity list length), of one look.
    std::vector<Dust*> dustSince(size_t before, int look) const {
        std::vector<Dust*> found;
        const std::vector<Entity*>& list = level->getEntityList();
        // Relies on new entities being appended: whatever stands at or after the old length was
        // made since. It would miss puffs if entities were removed in between, so it is used right
        // after the message, without a frame.
        for (size_t i = before; i < list.size(); ++i)
            if (auto* d = dynamic_cast<Dust*>(list[i]); d && d->getDustType() == look) found.push_back(d);
        return found;
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    CallbackLevel* level = nullptr;
    Hero* hero = nullptr;
};

TEST_F(LevelObjectCallbacksTest, EachObjectsMessageReachesTheLevelAndGetsItsAnswer) {
    ASSERT_NE(hero, nullptr);
    struct Row {
        const char* what;
        int tid;
        int code;
        // Prepares the scene and runs before the entities are counted, so anything it adds is not
        // taken for the level's answer.
        std::function<void(Entity*)> before;
        // Receives the object and the entity count from just before the message was sent.
        std::function<void(Entity*, size_t)> check;
    };
    const auto nothing = [](Entity*) {};
    const Row rows[] = {
        {"a barrel's blast sets off its neighbour", 11, TNT::MSG_EXPLODE, nothing,
         [this](Entity*, size_t) {
             auto* other = dynamic_cast<TNT*>(byTID(12));
             // A failed ASSERT leaves only this lambda, so the remaining rows still run.
             ASSERT_NE(other, nullptr);
             EXPECT_TRUE(other->isExploded());
         }},
        {"a scorpion coming out throws 10 puffs up", 13, Scorpio::MSG_APPEAR, nothing,
         [this](Entity*, size_t before) {
             const std::vector<Dust*> puffs = dustSince(before, Dust::LOOK_DUST);
             ASSERT_EQ(puffs.size(), 10u);
             for (Dust* d : puffs) EXPECT_GT(d->getV().y, 0);
         }},
        {"a scorpion gone throws 10 puffs away from its face", 13, Scorpio::MSG_GONE,
         [](Entity* e) { e->setScaleX(1); },
         [this](Entity*, size_t before) {
             const std::vector<Dust*> puffs = dustSince(before, Dust::LOOK_DUST);
             ASSERT_EQ(puffs.size(), 10u);
             for (Dust* d : puffs) EXPECT_LT(d->getV().x, 0);
         }},
        {"a scorpion's check sees the hero on its level", 13, Scorpio::MSG_CHECK_HERO,
         [this](Entity* e) {
             // Puts the hero's feet level with the scorpion's: his position minus his bottom is
             // the height of his anchor above his feet, added to the scorpion's bottom.
             hero->setPosition(e->getPositionX() + 150, e->getBottom() + hero->getPositionY() - hero->getBottom());
         },
         [](Entity* e, size_t) { EXPECT_EQ(static_cast<Scorpio*>(e)->getState(), Scorpio::STATE_APPEARING); }},
        {"a spider's rope is measured down to the ground", 14, Spider::MSG_MEASURE, nothing,
         [](Entity* e, size_t) {
             // The rope reaches from the spider to the ground top at 128, with 1.5 px of
             // tolerance.
             EXPECT_NEAR(static_cast<Spider*>(e)->getRopeLength(), e->getPositionY() - 128, 1.5f);
         }},
        {"a killed spider throws a coin", 14, Spider::MSG_KILLED, nothing,
         [this](Entity*, size_t before) {
             bool coin = false;
             for (size_t i = before; i < level->getEntityList().size(); ++i)
                 coin = coin || level->getEntityList()[i]->getType() == EntityType::COIN;
             EXPECT_TRUE(coin);
         }},
        {"a tree strikes the hero beside it", 15, Tree::MSG_CHECK,
         [this](Entity* e) {
             // The hero must be open to attack for the tree to strike. Standing 100 px to its
             // right, he draws the right-hand attack.
             hero->_setAttackable();
             hero->setPosition(e->getPositionX() + 100, e->getBottom() + hero->getPositionY() - hero->getBottom());
         },
         [](Entity* e, size_t) { EXPECT_EQ(static_cast<Tree1*>(e)->getAnimationName(), "attack_right"); }},
        {"the cat turns to the hero", 16, Cat::MSG_CHECK,
         [this](Entity* e) { hero->setPosition(e->getPositionX() + 100, e->getPositionY()); },
         [](Entity* e, size_t) { EXPECT_FLOAT_EQ(e->getScaleX(), 1); }},
        {"a rolling stone breaks into four pieces", 17, RollingStone::MSG_BREAK, nothing,
         [this](Entity*, size_t) { EXPECT_EQ(all<RollingStoneDebris>().size(), 4u); }},
        {"a fist facing left warns with 10 puffs on its right", 18, GreenFist::MSG_WARNING, nothing,
         [this](Entity* e, size_t before) {
             const std::vector<Dust*> puffs = dustSince(before, Dust::LOOK_DUST);
             ASSERT_EQ(puffs.size(), 10u);
             for (Dust* d : puffs) {
                 // The puffs start on the right and move left, the way the fist faces.
                 EXPECT_LT(d->getV().x, 0);
                 EXPECT_GT(d->getPositionX(), e->getPositionX());
             }
         }},
        {"a fist facing right strikes with 15 puffs below", 19, GreenFist::MSG_STRIKE, nothing,
         [this](Entity* e, size_t before) {
             const std::vector<Dust*> puffs = dustSince(before, Dust::LOOK_DUST);
             ASSERT_EQ(puffs.size(), 15u);
             float sum = 0;
             for (Dust* d : puffs) {
                 EXPECT_GT(d->getV().x, 0);
                 sum += d->getPositionY() - e->getPositionY();
             }
             // Only the average height has to be below the fist, so single puffs may start higher.
             EXPECT_LT(sum / 15, 0);
         }},
        {"a clam in deep water blows a big bubble", 21, Clam::MSG_BUBBLE, nothing,
         [this](Entity*, size_t before) {
             const std::vector<Entity*>& list = level->getEntityList();
             // Exactly one new entity, so the last in the list must be the bubble.
             ASSERT_EQ(list.size(), before + 1);
             auto* bubble = dynamic_cast<Bubble*>(list.back());
             ASSERT_NE(bubble, nullptr);
             // The size may vary, so a range is checked: from 1.6 up to but not including 2.0.
             EXPECT_GE(bubble->getScale(), 1.6f);
             EXPECT_LT(bubble->getScale(), 2.0f);
             EXPECT_GE(bubble->getV().y, 20);
         }},
        {"a clam opening blows nothing", 21, 1, nothing,
         [this](Entity*, size_t before) { EXPECT_EQ(level->getEntityList().size(), before); }},
        {"a clam outside deep water blows nothing", 22, Clam::MSG_BUBBLE, nothing,
         [this](Entity*, size_t before) { EXPECT_EQ(level->getEntityList().size(), before); }},
        {"the snow ambusher bursts from the snow", 23, EnemySnow::MSG_DUST, nothing,
         [this](Entity*, size_t before) { EXPECT_EQ(dustSince(before, Dust::LOOK_SNOW).size(), 30u); }},
        {"the mole bursts from the soil", 24, EnemySnow::MSG_DUST, nothing,
         [this](Entity*, size_t before) { EXPECT_EQ(dustSince(before, Dust::LOOK_DUST).size(), 30u); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Entity* e = byTID(row.tid);
        // Outside the lambdas a failed ASSERT ends the whole test, which also keeps a missing
        // object from being used below.
        ASSERT_NE(e, nullptr);
        row.before(e);
        // Counted after the preparation and directly before the message; taken earlier, it would
        // mix in what the preparation made.
        const size_t before = level->getEntityList().size();
        // The answer is checked with no frame in between, so the level has to react within this
        // call.
        e->sendMessage(row.code);
        row.check(e, before);
    }
}

}  // namespace
