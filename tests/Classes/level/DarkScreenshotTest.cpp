// An off-screen screenshot of the dark sample map through the whole
// application in tester mode: the screen is dark except the holes that the
// hero's light and the torches cut into the darkness.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/map/MissionData.h"
#include "Classes/objects/DarkLayer.h"
#include "android/Startup.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

constexpr int WIDTH = 960;
constexpr int HEIGHT = 540;

void reset() {
    GData::destroyInstance();
    Lang::destroyInstance();
    MediaMap::destroyInstance();
    MissionData::destroyInstance();
}

int brightness(const engine::Color4B& c) { return (c.r + c.g + c.b) / 3; }

TEST(DarkScreenshotTest, TheDarkMapShowsLitHolesAroundTheHeroAndTheTorches) {
    auto driver = std::make_unique<engine::HeadlessDriver>();
    Settings::restoreDefaults();
    reset();
    Settings::testerMode = true;
    App* game = Startup::appInit(nullptr);
    game->setTmxTest("level03_dark.tmx");
    game->launch();
    driver->run(1.5f);

    Level* level = game->getLevel();
    ASSERT_NE(level, nullptr);
    DarkLayer* dark = nullptr;
    for (engine::Node* child : level->getChildren())
        if (auto* found = dynamic_cast<DarkLayer*>(child)) dark = found;
    ASSERT_NE(dark, nullptr);
    ASSERT_TRUE(dark->isVisible());
    Hero* hero = level->getHero();
    ASSERT_NE(hero, nullptr);
    std::vector<Entity*> torches;
    for (Entity* e : level->getEntityList())
        if (e->getType() == EntityType::TORCH) torches.push_back(e);
    ASSERT_EQ(torches.size(), 3u);
    // Each torch (with or without a glow) carries a light, and so does the hero.
    EXPECT_NE(dark->getLight(hero), nullptr);
    for (Entity* torch : torches) EXPECT_NE(dark->getLight(torch), nullptr);

    auto backend = std::make_unique<engine::desktop::OffscreenBackend>(WIDTH, HEIGHT);
    engine::desktop::OffscreenBackend* picture = backend.get();
    engine::Director::getInstance()->setRenderBackend(std::move(backend));
    driver->step(1);
    picture->savePng(testing::TempDir() + "dark_start.png");

    // Screen pixels (y down) of a map point.
    auto at = [&](const engine::Vec2& world) {
        const engine::Vec2 screen = hero->getParent()->convertToWorldSpace(world);
        return picture->pixelAt(static_cast<int>(screen.x), HEIGHT - static_cast<int>(screen.y));
    };
    const engine::Vec2 heroAt = hero->getPosition();
    // Above the hero's head, inside his light: the sky shows.
    EXPECT_GT(brightness(at(heroAt + engine::Vec2(0, 70))), 60);
    // Above the first torch, in its hole.
    const engine::Vec2 torchAt = torches[0]->getPosition();
    EXPECT_GT(brightness(at(torchAt + engine::Vec2(0, 60))), 60);
    // Between them, far from any light, and high above: dark.
    const engine::Vec2 between((heroAt.x + torchAt.x) / 2, heroAt.y + 60);
    EXPECT_LT(brightness(at(between)), 12);
    EXPECT_LT(brightness(at(heroAt + engine::Vec2(0, 260))), 12);

    engine::Director::getInstance()->setRenderBackend(nullptr);
    Startup::shutdown();
    reset();
    driver.reset();
    Settings::restoreDefaults();
}

}  // namespace
