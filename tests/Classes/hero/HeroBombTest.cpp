// The hero's bomb in a bare world: it bounces for ever on the ground,
// blinks ten times a second and explodes once, on a wall or when told.
#include "Classes/hero/HeroBomb.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/sprite/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

constexpr float FRAME = 1.0f / 60;

class HeroBombTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingApp>();
        RecordingApp* app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        world = new PlatformerWorld();
        app->changeScene(world);
        auto* floor = new Entity();
        floor->setRect(2000, 100);
        floor->setPosition(1000, 50);
        world->addStatic(floor);
        auto* wall = new Entity();
        wall->setRect(100, 1000);
        wall->setPosition(800, 500);  // left face at 750, in the camera's view
        world->addStatic(wall);
        bomb = new HeroBomb();
        bomb->setCallback([this](Entity*, int code) { messages.push_back(code); });
        world->addEntity(bomb);
    }
    bool inWorld() const {
        for (Entity* e : world->getEntityList())
            if (e == bomb) return true;
        return false;
    }

    engine::HeadlessDriver driver;
    PlatformerWorld* world = nullptr;
    HeroBomb* bomb = nullptr;
    std::vector<int> messages;
};

TEST_F(HeroBombTest, ItKeepsBouncingOnFlatGroundUntilExploded) {
    EXPECT_EQ(bomb->getType(), EntityType::HERO_BOMB);
    bomb->setPosition(500, 150);
    int bounces = 0;
    for (int i = 0; i < 300; ++i) {
        driver.step(1, FRAME);
        if (bomb->getV().y == HeroBomb::BOUNCE_SPEED) ++bounces;
        ASSERT_GT(bomb->getBottom(), 99);
    }
    EXPECT_GE(bounces, 5);
    EXPECT_TRUE(messages.empty());
    bomb->explode();
    bomb->explode();
    EXPECT_EQ(messages, std::vector<int>{HeroBomb::MSG_EXPLODE});
    driver.step(1, FRAME);
    EXPECT_FALSE(inWorld());
}

TEST_F(HeroBombTest, AWallSetsItOffAtOnce) {
    bomb->setPosition(500, 300);  // statics are active from the first activity check
    bomb->setV(600, 0);
    // The bomb is gone with the step that blew it up: its reach is read before.
    float reach = 0;
    for (int i = 0; i < 60 && messages.empty(); ++i) {
        reach = bomb->getRight();
        driver.step(1, FRAME);
    }
    EXPECT_GT(reach, 730);
    EXPECT_EQ(messages, std::vector<int>{HeroBomb::MSG_EXPLODE});
    EXPECT_FALSE(inWorld());
}

TEST_F(HeroBombTest, TheHighlightBlinksWithATenthOfASecondPeriod) {
    bomb->setPosition(500, 150);
    std::vector<bool> lit;
    for (int i = 0; i < 36; ++i) {
        driver.step(1, FRAME);
        lit.push_back(bomb->getHighlight()->isVisible());
    }
    // Off for the first frames, then lit half of each 0.1 s (six frames).
    EXPECT_FALSE(lit[0]);
    EXPECT_FALSE(lit[1]);
    int changes = 0;
    int on = 0;
    for (size_t i = 1; i < lit.size(); ++i) changes += lit[i] != lit[i - 1];
    for (bool l : lit) on += l;
    EXPECT_GE(changes, 10);
    EXPECT_NEAR(on, 18, 4);
}

}  // namespace
