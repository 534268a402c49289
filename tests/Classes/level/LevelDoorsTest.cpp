// Doors and sub-maps: the trip through the application into the sample's
// second map and back, and the level's own side of a door (refusals,
// arrival placement, restoring a snapshot).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Classes/app/App.h"
#include "Classes/app/AppFixture.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelState.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/Door.h"
#include "engine/base/Log.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

int countKind(const Level* level, int kind) {
    const auto& list = level->getEntityList();
    return static_cast<int>(std::count_if(list.begin(), list.end(), [kind](Entity* e) { return e->getType() == kind; }));
}

Entity* firstOfKind(const Level* level, int kind) {
    for (Entity* e : level->getEntityList()) {
        if (e->getType() == kind) return e;
    }
    return nullptr;
}

class LevelDoorsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        GData::getInstance()->setLanguage(0);
        game = launch();
        step();
    }

    /// The built level on screen, or null.
    Level* open(const std::string& map) {
        if (game->getLevel()) game->hideLevel();
        game->showLevel(map, 0, 0, false, 0);
        run(0.5f);
        Level* level = game->getLevel();
        return level && level->isBuildComplete() ? level : nullptr;
    }
    /// Through a door: the report, the application's switch and the build.
    Level* cross(Level* from, const std::string& map, int doorId) {
        from->enterSubLevel(map, doorId);
        run(0.8f);
        Level* level = game->getLevel();
        return level && level != from && level->isBuildComplete() ? level : nullptr;
    }

    App* game = nullptr;
};

TEST_F(LevelDoorsTest, IntoTheSecondMapAndBackWithTheMapStateKept) {
    Level* first = open("level01.tmx");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getHero(), nullptr);
    const int coinsBefore = countKind(first, EntityType::COIN);
    ASSERT_GT(coinsBefore, 0);
    first->removeEntity(firstOfKind(first, EntityType::COIN), true);  // taken before leaving
    step();

    Level* second = cross(first, "level01b.tmx", 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getTMX(), "level01b.tmx");
    Hero* hero = second->getHero();
    ASSERT_NE(hero, nullptr);
    // At the door to level01 (its bottom-left corner at (128, 128)), on the floor.
    EXPECT_NEAR(hero->getPositionX(), 160, 1);
    EXPECT_NEAR(hero->getBottom(), 128, 1);
    EXPECT_FLOAT_EQ(hero->getV().x, 0);
    ASSERT_EQ(game->getStates().size(), 1u);
    EXPECT_EQ(game->getStates()[0]->getTMX(), "level01.tmx");

    Level* back = cross(second, "level01.tmx", 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getTMX(), "level01.tmx");
    EXPECT_EQ(countKind(back, EntityType::COIN), coinsBefore - 1);
    hero = back->getHero();
    ASSERT_NE(hero, nullptr);
    // At the door to level01b, (2048, 192) to (2112, 320), feet on the ground.
    EXPECT_NEAR(hero->getPositionX(), 2080, 1);
    EXPECT_NEAR(hero->getBottom(), 192, 1);
    // The door stands in the once-zone of "level01_end.ogg": its music at once.
    ASSERT_NE(MediaMap::getInstance(), nullptr);
    EXPECT_NE(MediaMap::getInstance()->getPlayingMusic("level01_end.ogg"), nullptr);
}

TEST_F(LevelDoorsTest, AHurtOrDeadHeroCannotUseADoor) {
    Level* level = open("level01.tmx");
    ASSERT_NE(level, nullptr);
    Hero* hero = level->getHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(hero->attackedBy(nullptr, engine::Vec2(0, 0), 1, false));
    ASSERT_TRUE(hero->isAttacked());
    level->enterSubLevel("level01b.tmx", 1);
    run(0.3f);
    EXPECT_EQ(game->getLevel(), level);
    EXPECT_TRUE(level->getSelectedSubLevel().empty());

    run(3);  // the hurt state ends
    ASSERT_FALSE(hero->isAttacked());
    level->enterSubLevel("level01b.tmx", 7);
    EXPECT_EQ(level->getSelectedSubLevel(), "level01b.tmx");
    EXPECT_EQ(level->getSelectedDoorId(), 7);
}

TEST_F(LevelDoorsTest, ADoorToAMapTheContentLacksStaysShutAndSaysSoOnce) {
    Level* level = open("level01.tmx");
    ASSERT_NE(level, nullptr);
    Hero* hero = level->getHero();
    ASSERT_NE(hero, nullptr);
    const engine::Vec2 at = hero->getPosition();
    for (int attempt = 0; attempt < 2; ++attempt) {
        level->enterSubLevel("no_such_map.tmx", 1);
        run(0.8f);
    }
    EXPECT_EQ(game->getLevel(), level);
    EXPECT_TRUE(level->getSelectedSubLevel().empty());
    EXPECT_TRUE(game->getStates().empty()) << "nothing was left, so nothing was saved";
    EXPECT_NEAR(hero->getPositionX(), at.x, 1);
    const auto& lines = engine::Log::getInstance()->lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("no_such_map.tmx") != std::string::npos; }),
              1);
    // The map's own doors still work.
    EXPECT_NE(cross(level, "level01b.tmx", 1), nullptr);
}

TEST_F(LevelDoorsTest, ArrivingPutsOutTheHerosFireAndStandsHisSkeletonUpright) {
    Level* level = open("level01.tmx");
    ASSERT_NE(level, nullptr);
    Hero* hero = level->getHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(hero->setOnFire(true, 5));
    hero->getHeroSkeleton()->setRotation(20);
    hero->getLampSkeleton()->setRotation(-20);
    level->onFromOtherTMX("level01b.tmx");
    EXPECT_FALSE(hero->isOnFire());
    EXPECT_FLOAT_EQ(hero->getHeroSkeleton()->getRotation(), 0);
    EXPECT_FLOAT_EQ(hero->getLampSkeleton()->getRotation(), 0);
}

TEST_F(LevelDoorsTest, ArrivalPicksTheDoorByMapAndIdAndPlacesBesideAPassage) {
    Level* level = open("level01b.tmx");
    ASSERT_NE(level, nullptr);
    Hero* hero = level->getHero();
    ASSERT_NE(hero, nullptr);
    // Two passages of our own to another map, either side of the middle (512).
    auto* left = new Door("other.tmx", 4, Door::TYPE_PASS);
    left->setPosition(100, 192);
    level->addEntity(left);
    auto* right = new Door("other.tmx", 5, Door::TYPE_PASS);
    right->setPosition(512, 192);  // exactly the middle counts as the right half
    level->addEntity(right);
    step();

    struct Row {
        int doorId;
        float x;
        float scaleX;
    };
    const Row rows[] = {{0, 100 + 32 + 50, 1}, {4, 100 + 32 + 50, 1}, {5, 512 - 32 - 50, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.doorId);
        hero->setPosition(700, 300);
        level->setHeroToDoor("other.tmx", row.doorId);
        EXPECT_NEAR(hero->getPositionX(), row.x, 0.01);
        EXPECT_FLOAT_EQ(hero->getScaleX(), row.scaleX);
        EXPECT_NEAR(hero->getBottom(), 128, 1);  // dropped onto the floor
    }
    // No such door: the hero stays.
    hero->setPosition(700, 300);
    level->setHeroToDoor("other.tmx", 9);
    EXPECT_FLOAT_EQ(hero->getPositionX(), 700);
}

TEST_F(LevelDoorsTest, RestoringASnapshotDropsWhatWasTakenAndKeepsCheckpoints) {
    Level* level = open("level01.tmx");
    ASSERT_NE(level, nullptr);
    const int coins = countKind(level, EntityType::COIN);
    const int enemies = countKind(level, EntityType::ENEMY);
    const int checkPoints = countKind(level, EntityType::CHECKPOINT);
    ASSERT_GT(enemies, 0);

    // A fresh build of the same map, then the snapshot of the one left, with
    // one coin and one enemy fewer.
    Level* again = open("level01.tmx");
    ASSERT_NE(again, nullptr);
    again->removeEntity(firstOfKind(again, EntityType::COIN), true);
    again->removeEntity(firstOfKind(again, EntityType::ENEMY), true);
    auto* cp = static_cast<CheckPoint*>(firstOfKind(again, EntityType::CHECKPOINT));
    ASSERT_NE(cp, nullptr);
    cp->setActivated();
    const float cpX = cp->getPositionX();
    const float cpBottom = cp->getBottom();
    step();
    LevelState fewer("level01.tmx");
    again->saveState(&fewer);

    Level* third = open("level01.tmx");
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(countKind(third, EntityType::COIN), coins);
    third->removeEntity(firstOfKind(third, EntityType::CHECKPOINT), true);  // made again from the snapshot
    step();
    third->restoreState(&fewer, true);  // enemies stay, without their coins
    step();
    EXPECT_EQ(countKind(third, EntityType::COIN), coins - 1);
    EXPECT_EQ(countKind(third, EntityType::ENEMY), enemies);
    third->restoreState(&fewer, false);
    step();
    EXPECT_EQ(countKind(third, EntityType::ENEMY), enemies - 1);
    EXPECT_EQ(countKind(third, EntityType::CHECKPOINT), checkPoints);
    auto* restored = static_cast<CheckPoint*>(firstOfKind(third, EntityType::CHECKPOINT));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->isActivated());
    // Made again as a port checkpoint, which offers no retry reward.
    EXPECT_EQ(restored->getCPType(), CheckPoint::KIND_PORT);
    EXPECT_FLOAT_EQ(restored->getPositionX(), cpX);
    EXPECT_NEAR(restored->getBottom(), cpBottom, 0.01);
}

}  // namespace
