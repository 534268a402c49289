/*
 * Checks the application base class from construction through launch, scene changes and pausing to
 * destruction. Most tests hand a recording app to a headless driver, which launches it and then
 * advances frames by hand. The director and the scene event queue are reached through static
 * accessors, so the tests read the app's effects there. A queued event needs three steps of 0.02
 * to arrive, which the pause and destruction tests rely on.
 */
#include "framework/app/BaseApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/app/StageEventListener.h"
#include "framework/scene/StageGame.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

engine::HeadlessDriver::Options windowOf(float width, float height) {
    engine::HeadlessDriver::Options options;
    options.frameSize = engine::Size(width, height);
    return options;
}

TEST(BaseApp, DefaultsAndStoredValues) {
    BaseApp app;
    EXPECT_EQ(app.getTitle(), "Game");
    EXPECT_EQ(app.getDesignSize(), engine::Size(800, 480));
    // The screen size stays zero until launch, which fills it from the design size unless one was
    // set before.
    EXPECT_FLOAT_EQ(app.getScreenSize().height, 0);
    EXPECT_FLOAT_EQ(app.getDisplayScale(), 1.0f);

    BaseApp named("Murvel", 960, 540);
    EXPECT_EQ(named.getTitle(), "Murvel");
    EXPECT_EQ(named.getDesignSize(), engine::Size(960, 540));
}

// One window size with the policy and the resulting logical size expected for the 960x540 design
// of the recording app.
struct PolicyRow {
    engine::Size window;
    engine::ResolutionPolicy policy;
    engine::Size winSize;
};

class BaseAppPolicy : public ::testing::TestWithParam<PolicyRow> {};

TEST_P(BaseAppPolicy, WiderThanTheDesignKeepsTheHeight) {
    const PolicyRow& row = GetParam();
    engine::HeadlessDriver driver(windowOf(row.window.width, row.window.height));
    auto app = std::make_unique<RecordingApp>();
    // Taken before the move, which leaves the unique pointer empty; the driver owns the app from
    // then on.
    RecordingApp* raw = app.get();
    ASSERT_TRUE(driver.start(std::move(app)));

    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getTitle(), "Test");
    EXPECT_EQ(view->getResolutionPolicy(), row.policy);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    EXPECT_NEAR(win.width, row.winSize.width, 1e-3);
    EXPECT_NEAR(win.height, row.winSize.height, 1e-3);
    EXPECT_EQ(raw->getScreenSize(), engine::Size(960, 540)) << "launch copies the design size";
}

// The design ratio is 960 / 540 = 1.78. A 2340x1080 window has 2.17, so the height stays 540 and
// the width becomes 540 * 2340 / 1080 = 1170. A 1024x768 window has 1.33, so the width stays 960
// and the height becomes 960 * 768 / 1024 = 720. An equal ratio counts as not wider and keeps the
// width.
INSTANTIATE_TEST_SUITE_P(Windows, BaseAppPolicy,
                         ::testing::Values(PolicyRow{{2340, 1080}, engine::ResolutionPolicy::FIXED_HEIGHT, {1170, 540}},
                                           PolicyRow{{1024, 768}, engine::ResolutionPolicy::FIXED_WIDTH, {960, 720}},
                                           PolicyRow{{1920, 1080}, engine::ResolutionPolicy::FIXED_WIDTH, {960, 540}},
                                           PolicyRow{{960, 540}, engine::ResolutionPolicy::FIXED_WIDTH, {960, 540}}),
                         [](const ::testing::TestParamInfo<PolicyRow>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sizes are cut to integers, as in "2340x1080"; a decimal point would
                             // be rejected.
                             return std::to_string(int(info.param.window.width)) + "x" +
                                    std::to_string(int(info.param.window.height));
                         });

TEST(BaseApp, LaunchKeepsAViewThatExistsAndAScreenSizeThatWasSet) {
    engine::HeadlessDriver driver;
    auto view = engine::GLView::create("host view", 1280, 720);
    // The view has to be in place before the start, so that launch finds it and does not create
    // its own.
    engine::Director::getInstance()->setOpenGLView(view);
    auto app = std::make_unique<RecordingApp>();
    app->setScreenSize(engine::Size(100, 200));
    RecordingApp* raw = app.get();
    ASSERT_TRUE(driver.start(std::move(app)));
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView(), view.get());
    EXPECT_EQ(raw->getScreenSize(), engine::Size(100, 200));
}

TEST(BaseApp, AsksForTheSurfaceItNeeds) {
    engine::HeadlessDriver driver;
    ASSERT_TRUE(driver.start(std::make_unique<RecordingApp>()));
    const engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
}

TEST(BaseApp, CommandAndAnalyticsChannels) {
    BaseApp app;
    app.call(4, 1);                // no callback: nothing happens
    app.trackEvent("enter x", 1);  // likewise
    std::vector<std::pair<int, int>> commands;
    app.setCallback([&](int code, int arg) { commands.emplace_back(code, arg); });
    app.call(4, 1);
    // The factor 10 shows which callback ran: the second call must give {20, 0} alone, without a
    // {2, 0} from the replaced one.
    app.setCallback([&](int code, int arg) { commands.emplace_back(code * 10, arg); });
    app.call(2, 0);
    EXPECT_EQ(commands, (std::vector<std::pair<int, int>>{{4, 1}, {20, 0}}));

    std::vector<std::string> names;
    app.setEventCallback([&](const std::string& name, int) { names.push_back(name); });
    app.trackEvent("finish level 1 2", 0);
    // The app passes the name on with its spaces; the cleaning done by the event tracker is not
    // applied here.
    EXPECT_EQ(names, std::vector<std::string>{"finish level 1 2"});
}

TEST(BaseApp, ChangeSceneRunsThenReplaces) {
    engine::HeadlessDriver driver;
    auto app = std::make_unique<RecordingApp>();
    RecordingApp* raw = app.get();
    ASSERT_TRUE(driver.start(std::move(app)));
    auto* first = new StageGame();
    raw->changeScene(first);
    // With no scene running yet, the first one runs at once, before any step. The replacement
    // below is checked only after a frame has passed.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), first);
    auto* second = new StageGame();
    raw->changeScene(second);
    driver.step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), second);
    raw->exitApp();
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST(BaseApp, BackgroundFreezesTheQueueAndForegroundResumesIt) {
    engine::HeadlessDriver driver;
    auto app = std::make_unique<RecordingApp>();
    RecordingApp* raw = app.get();
    ASSERT_TRUE(driver.start(std::move(app)));
    StageEventListener::getInstance()->addEvent(nullptr, 3, 0);
    driver.step(2, 0.02f);
    driver.enterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    // These ten steps must not count towards delivery. If they did, the event would arrive in the
    // first of them; if the wait began anew on return, the single step after it would not be
    // enough.
    driver.step(10, 0.02f);
    EXPECT_TRUE(raw->received.empty());
    driver.enterForeground();
    driver.step(1, 0.02f);
    ASSERT_EQ(raw->received.size(), 1u) << "the third frame step that ran delivers it";
    EXPECT_EQ(raw->received[0].event, 3);
}

TEST(BaseApp, DestroyedAppNoLongerReceivesSceneEvents) {
    engine::HeadlessDriver driver;
    {
        // The inner scope destroys this app while the driver and the queue live on. It is launched
        // by hand because the driver would otherwise own it.
        RecordingApp gone;
        gone.launch();
        EXPECT_TRUE(StageEventListener::getInstance()->hasCallback());
    }
    EXPECT_FALSE(StageEventListener::getInstance()->hasCallback());
    StageEventListener::getInstance()->addEvent(nullptr, 1, 0);
    driver.step(5, 0.02f);  // delivered to nobody; must not call into the dead app
    // The queue drains even without a receiver, so the event does not wait for a later app.
    EXPECT_EQ(StageEventListener::getInstance()->getEventCount(), 0u);

    // Destroying an older app leaves a newer app's receiver in place.
    auto older = std::make_unique<BaseApp>();
    older->launch();
    auto newer = std::make_unique<RecordingApp>();
    RecordingApp* raw = newer.get();
    ASSERT_TRUE(driver.start(std::move(newer)));
    // The newer launch has already taken over the receiver, so the older app's destruction must
    // not clear it; otherwise the event below would be lost.
    older.reset();
    StageEventListener::getInstance()->addEvent(nullptr, 2, 0);
    driver.step(3, 0.02f);
    ASSERT_EQ(raw->received.size(), 1u);
}

}  // namespace
