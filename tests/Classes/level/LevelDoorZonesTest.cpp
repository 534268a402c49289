// Doors, crawl passages and camera zones in the real sample level on the
// headless engine: the enter button taken to the second map, an automatic
// passage that fires once per visit, the help hand, locked doors, crawling
// in and the camera easing up over the pool.
#include <gtest/gtest.h>

#include <string>

#include "Classes/app/App.h"
#include "Classes/app/AppFixture.h"
#include "Classes/app/Settings.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/objects/CameraOffset.h"
#include "Classes/objects/Crawl.h"
#include "Classes/objects/Door.h"
#include "Classes/ui/HandHint.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"

namespace {

constexpr float FRAME = 1.0f / 60;

class LevelDoorZonesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        GData::getInstance()->setLanguage(0);
        game = launch();
        step();
    }

    Level* open(const std::string& map) {
        game->showLevel(map, 0, 0, false, 0);
        run(0.5f);
        Level* level = game->getLevel();
        return level && level->isBuildComplete() ? level : nullptr;
    }

    static Door* doorTo(Level* level, const std::string& map) {
        for (Entity* e : level->getEntityList()) {
            if (e->getType() == EntityType::DOOR && static_cast<Door*>(e)->getTMX() == map)
                return static_cast<Door*>(e);
        }
        return nullptr;
    }

    /// The hero standing still with his feet on `bottom`, centred at x.
    static void stand(Hero* hero, float x, float bottom) {
        hero->setV(0, 0);
        hero->setPosition(x, bottom + (hero->getTop() - hero->getBottom()) / 2);
    }

    App* game = nullptr;
};

TEST_F(LevelDoorZonesTest, TheEnterButtonShowsAtTheDoorAndTakesTheHeroToTheOtherMap) {
    Level* level = open("level01.tmx");
    ASSERT_NE(level, nullptr);
    Hero* hero = level->getHero();
    ASSERT_NE(hero, nullptr);
    Door* door = doorTo(level, "level01b.tmx");
    ASSERT_NE(door, nullptr);
    ASSERT_EQ(door->getDoorType(), Door::TYPE_BUTTON);
    // On the door's top edge.
    EXPECT_FLOAT_EQ(door->getButton()->getPositionY(), door->getButton()->getContentSize().height / 2 + 64);
    EXPECT_FALSE(door->isButtonShowed());

    // Away: the button goes 0.2 s after the last touch.
    stand(hero, door->getPositionX(), door->getBottom());
    run(0.2f);
    ASSERT_TRUE(door->isButtonShowed());
    stand(hero, door->getPositionX() - 400, door->getBottom());
    run(0.1f);
    EXPECT_TRUE(door->isButtonShowed());
    run(0.3f);
    EXPECT_FALSE(door->isButtonShowed());
    EXPECT_EQ(game->getLevel(), level) << "walking past a door takes nobody anywhere";

    // Locked: the level does not touch it at all.
    level->setDoorEnable(door->getDoorId(), false);
    stand(hero, door->getPositionX(), door->getBottom());
    run(0.3f);
    EXPECT_FALSE(door->isButtonShowed());
    level->setDoorEnable(door->getDoorId(), true);
    run(0.2f);
    ASSERT_TRUE(door->isButtonShowed());

    // The tap on the button.
    const engine::Vec2 at = door->getButton()->convertToWorldSpaceAR(engine::Vec2());
    tap(at.x, at.y);
    run(0.8f);
    Level* second = game->getLevel();
    ASSERT_NE(second, level);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getTMX(), "level01b.tmx");
}

TEST_F(LevelDoorZonesTest, APassageSendsTheHeroOnlyAfterHeWasAwayFromIt) {
    Level* level = open("level01.tmx");
    ASSERT_NE(level, nullptr);
    Hero* hero = level->getHero();
    ASSERT_NE(hero, nullptr);
    run(1);  // landed
    const float floor = hero->getBottom();
    const float x = hero->getPositionX();
    // In the map's left half: narrowed against its left side, no button to show.
    Door* passage = level->createDoor(x + 27, floor + 64, "level01b.tmx", 1, Door::TYPE_PASS, false);
    ASSERT_NE(passage, nullptr);
    EXPECT_FLOAT_EQ(passage->getRight() - passage->getLeft(), 10);
    EXPECT_FLOAT_EQ(passage->getLeft(), x - 5);

    // Just arrived through it: standing in it sends him nowhere.
    passage->reset();
    stand(hero, x, floor);
    run(1);
    EXPECT_TRUE(level->getSelectedSubLevel().empty());
    EXPECT_FALSE(passage->isButtonShowed());

    stand(hero, x + 300, floor);
    run(0.4f);
    EXPECT_TRUE(level->getSelectedSubLevel().empty());
    stand(hero, x, floor);
    run(0.1f);
    EXPECT_EQ(level->getSelectedSubLevel(), "level01b.tmx");
    run(0.8f);
    ASSERT_NE(game->getLevel(), nullptr);
    EXPECT_EQ(game->getLevel()->getTMX(), "level01b.tmx");
}

TEST_F(LevelDoorZonesTest, TheHelpHandPointsAtTheButtonEveryTwoSecondsOnAFirstPlay) {
    Level* level = open("level01.tmx");
    ASSERT_NE(level, nullptr);
    Door* door = doorTo(level, "level01b.tmx");
    ASSERT_NE(door, nullptr);

    Settings::useReadHelp = false;
    door->showButton();
    EXPECT_EQ(door->getHand(), nullptr);
    door->hideButton();

    Settings::useReadHelp = true;
    door->tmpDisableHelp();
    door->heroPresent();
    EXPECT_EQ(door->getHand(), nullptr) << "kept away for a second";
    // Touches keep stretching the pause while the hero stays. (Stepped by
    // hand: the world steps no door this far out of view.)
    for (int i = 0; i < 90; ++i) {
        door->heroPresent();
        door->update(FRAME);
    }
    EXPECT_EQ(door->getHand(), nullptr);
    for (int i = 0; i < 80; ++i) door->update(FRAME);  // he leaves: the button goes, the pause runs out
    ASSERT_FALSE(door->isButtonShowed());

    door->heroPresent();
    HandHint* hint = door->getHand();
    ASSERT_NE(hint, nullptr);
    const engine::Vec2 button = door->getButton()->getPosition();
    door->update(FRAME);
    EXPECT_EQ(hint->getHand()->getPosition(), button + engine::Vec2(68, -93));
    for (int i = 0; i < 60; ++i) door->update(FRAME / 2);  // inside its 2 s
    EXPECT_EQ(hint->getHand()->getPosition(), button + engine::Vec2(68, -93)) << "not replayed yet";
    // Hidden with the button.
    door->hideButton();
    EXPECT_EQ(door->getHand(), nullptr);
    // A passage never shows a button nor a hand.
    auto* passage = new Door("x.tmx", 1, Door::TYPE_PASS);
    passage->showButton();
    EXPECT_FALSE(passage->isButtonShowed());
    EXPECT_EQ(passage->getHand(), nullptr);
    passage->release();
}

TEST_F(LevelDoorZonesTest, AHeroOnTheGroundFacingACrawlPassageCrawlsIn) {
    Level* level = open("level01.tmx");
    ASSERT_NE(level, nullptr);
    Hero* hero = level->getHero();
    ASSERT_NE(hero, nullptr);
    run(1);  // landed
    ASSERT_TRUE(hero->isOnGround());
    const float floor = hero->getBottom();
    const float x = hero->getPositionX();

    hero->setScaleX(1);
    auto* ahead = new Crawl(128, 64);
    ahead->setPosition(x + 80, floor + 32);
    level->addEntity(ahead);
    EXPECT_EQ(ahead->getType(), EntityType::CRAWL);
    // The low ceiling the passage runs under.
    auto* ceiling = new Entity();
    ceiling->setRect(400, 64);
    ceiling->setPosition(hero->getRight() + 4 + 200, floor + 64 + 32);
    level->addStatic(ceiling);
    level->checkActive();
    run(0.2f);
    EXPECT_TRUE(hero->isCrawling());
}

TEST_F(LevelDoorZonesTest, TheCameraEasesUpOverThePoolAndBackOnceTheHeroLeaves) {
    Level* level = open("level01.tmx");
    ASSERT_NE(level, nullptr);
    Hero* hero = level->getHero();
    ASSERT_NE(hero, nullptr);
    CamController* cam = level->getCamera();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->getFollowOffsetY(), 0);

    // The sample's zone over the pool: one tile up over 1 s.
    hero->setGravityRatio(0);
    hero->setPosition(1000, 400);
    hero->setV(0, 0);
    run(0.4f);
    const float partway = cam->getFollowOffsetY();
    EXPECT_GT(partway, 0);
    EXPECT_LT(partway, 64);
    run(1);
    EXPECT_FLOAT_EQ(cam->getFollowOffsetY(), 64);
    EXPECT_FLOAT_EQ(cam->getFollowOffsetX(), 0);

    hero->setPosition(300, 400);
    run(1.2f);
    EXPECT_FLOAT_EQ(cam->getFollowOffsetY(), 0);
}

TEST(CameraOffsetTest, FirstZoneWinsAndOnceZonesAreSpentOnlyAfterLeaving) {
    CameraOffset zones;
    zones.addEntry(engine::Rect(0, 0, 100, 100), engine::Vec2(1, 0), 0.5f, true);
    zones.addEntry(engine::Rect(50, 0, 100, 100), engine::Vec2(0, 2), 2, false);
    engine::Vec2 offset(9, 9);
    float time = 9;

    EXPECT_FALSE(zones.check(engine::Vec2(500, 50), offset, time));
    EXPECT_EQ(offset, engine::Vec2(9, 9)) << "left as it was";
    EXPECT_FLOAT_EQ(time, 9);

    // Both hold (75, 50): the first added wins. The level cleans up only
    // once the hero stands in no zone; till then the once-zone keeps its offset.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(zones.check(engine::Vec2(75, 50), offset, time));
        EXPECT_EQ(offset, engine::Vec2(1, 0));
    }
    ASSERT_TRUE(zones.check(engine::Vec2(120, 50), offset, time));  // only the second
    EXPECT_EQ(offset, engine::Vec2(0, 2));
    EXPECT_FALSE(zones.check(engine::Vec2(500, 50), offset, time));
    zones.cleanUp();
    EXPECT_FALSE(zones.getEntries()[0].active);
    EXPECT_TRUE(zones.getEntries()[1].active) << "no use limit";
    ASSERT_TRUE(zones.check(engine::Vec2(75, 50), offset, time));
    EXPECT_EQ(offset, engine::Vec2(0, 2)) << "spent: the second zone now";

    // A retry re-arms every zone.
    zones.reset();
    EXPECT_TRUE(zones.getEntries()[0].active);
    EXPECT_EQ(zones.getEntries()[0].uses, 0);
    ASSERT_TRUE(zones.check(engine::Vec2(75, 50), offset, time));
    EXPECT_EQ(offset, engine::Vec2(1, 0));
}

}  // namespace
