/*
 * Runs the TestRTT screen on a headless driver and follows its skeleton as a NodeRTT draws it into
 * a texture while fading in. With the fixture files, the fade, the snapshot from drawT and its
 * texture are checked; without them the same steps only have to run and end at full opacity. A
 * separate test covers Group, which passes text to listeners of a custom event.
 */
#include "framework/dev/TestRTT.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/draw/RenderTexture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/dev/Group.h"
#include "framework/ui/NodeRTT.h"
#include "tests/framework/app/RecordingApp.h"
#include "murvel/SourceDir.h"

namespace {

engine::HeadlessDriver::Options devRoot() {
    engine::HeadlessDriver::Options options;
    options.resourceRoot = MURVEL_SOURCE_DIR "/tests/framework/dev/fixtures/";
    return options;
}

class TestRTTTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        screen = new TestRTT();
        app->changeScene(screen);
    }

    // Built with the fixture root before SetUp runs, so the files can be found when the screen is
    // constructed.
    engine::HeadlessDriver driver{devRoot()};
    RecordingApp* app = nullptr;
    TestRTT* screen = nullptr;
};

TEST_F(TestRTTTest, RunningHeroFadesInThroughTheTexture) {
    spine::SkeletonAnimation* hero = screen->getSkeleton();
    ASSERT_NE(hero->getCurrent(0), nullptr) << "hero.json has a run animation";
    EXPECT_EQ(hero->getCurrent(0)->getAnimation()->getName(), "run");
    EXPECT_TRUE(hero->getCurrent(0)->getLoop());
    EXPECT_FLOAT_EQ(hero->getTimeScale(), TestRTT::RUN_TIME_SCALE);
    NodeRTT* fader = screen->getFader();
    EXPECT_EQ(fader->getNode(), hero);
    EXPECT_EQ(fader->getPosition(), engine::Vec2(480, 270));
    EXPECT_EQ(screen->getBackgroundLayer()->getChildrenCount(), 1u);

    driver.run(0.5f, 1.0f / 60);
    EXPECT_TRUE(fader->isRendering());
    EXPECT_GT(fader->getOpacity(), TestRTT::START_OPACITY);
    EXPECT_EQ(fader->getRenderTexture()->getCommands().front().node, hero);
    // This makes 1.1 s in total: by now the fade has ended, so the opacity is full and the hero is
    // no longer drawn through the texture.
    driver.run(0.6f, 1.0f / 60);
    EXPECT_EQ(fader->getOpacity(), 255);
    EXPECT_FALSE(fader->isRendering());
}

TEST_F(TestRTTTest, SnapshotShowsUprightAtTheCentre) {
    engine::Sprite* shot = screen->drawT();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getParent(), screen->getStage());
    EXPECT_EQ(shot->getPosition(), engine::Vec2(480, 270));
    // The render texture's rows run the other way up from a sprite's, so a negative y scale turns
    // the picture upright.
    EXPECT_FLOAT_EQ(shot->getScaleY(), -1);
    EXPECT_EQ(shot->getTexture()->getPixelsWide(), TestRTT::SIZE);
    // The frames give the render texture time to be released before the sprite's texture is looked
    // at again.
    driver.step(2, 1.0f / 60);
    EXPECT_NE(shot->getTexture(), nullptr) << "the picture outlives its render texture";
}

TEST(TestRTTMissingContent, BuildsAndRunsWithoutItsFiles) {
    engine::HeadlessDriver driver;
    auto owned = std::make_unique<RecordingApp>();
    RecordingApp* app = owned.get();
    ASSERT_TRUE(driver.start(std::move(owned)));
    auto* screen = new TestRTT();
    app->changeScene(screen);
    driver.run(1.2f, 1.0f / 60);
    screen->drawT();
    driver.step(1, 1.0f / 60);
    EXPECT_EQ(screen->getFader()->getOpacity(), 255);
}

TEST(GroupTest, DispatchesACopyOfTheTextAtOnce) {
    engine::HeadlessDriver driver;
    std::string got;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The listener copies the text during the call, so got holds the result as soon as
    // dispatchEvent returns.
    dispatcher->addCustomEventListener(
        "note", [&](engine::EventCustom* event) { got = static_cast<const char*>(event->getUserData()); });
    Group::dispatchEvent("note", "hello there");
    EXPECT_EQ(got, "hello there");
    Group::dispatchEvent("other", "ignored");
    EXPECT_EQ(got, "hello there");
}

}  // namespace
