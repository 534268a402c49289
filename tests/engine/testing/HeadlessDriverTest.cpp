/*
 * Checks that a HeadlessDriver gives each run its own engine state and takes it away again.
 * Building a driver on the stack sets up the process-wide singletons that the tests then read
 * directly, such as Director, FileUtils and Clock, and leaving its scope undoes that. Input given
 * to the driver waits for a frame to run, so the input test steps it and compares a recorded list
 * of events with the expected order.
 */
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// Writes the name of each hook it receives into a list owned by the test, so the order of calls
// can be compared as a whole. The launches flag becomes the result of the launch hook, which lets
// a test act out a failed start.
class RecordingApp : public Application {
public:
    RecordingApp(Events* events, bool launches) : events_(events), launches_(launches) {}
    void initGLContextAttrs() override { events_->push_back("attrs"); }
    bool applicationDidFinishLaunching() override {
        events_->push_back("launched");
        Director* director = Director::getInstance();
        director->setOpenGLView(GLView::create("test"));
        director->runWithScene(Scene::create());
        return launches_;
    }
    void applicationDidEnterBackground() override { events_->push_back("background"); }
    void applicationWillEnterForeground() override { events_->push_back("foreground"); }

private:
    // Not owned. The list must outlive the app, so tests declare it before the driver and it is
    // destroyed after it.
    Events* events_;
    bool launches_;
};

}  // namespace

TEST(HeadlessDriver, SetsUpAFreshRunAndTearsItDown) {
    std::string tempDir;
    {
        HeadlessDriver::Options options;
        options.randomSeed = 99;
        options.fixedTime = 1000;
        options.frameSize = Size(1024, 768);
        HeadlessDriver driver(options);
        tempDir = driver.getTempDir();
        ASSERT_FALSE(tempDir.empty());
        EXPECT_EQ(tempDir.back(), '/');
        EXPECT_TRUE(std::filesystem::is_directory(tempDir));
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), tempDir);
        EXPECT_EQ(FileUtils::getInstance()->getDefaultResourceRootPath(), HeadlessDriver::bundledResources());
        EXPECT_EQ(UserDefault::getFilePath(), tempDir + "UserDefault.sqlite");
        EXPECT_EQ(Clock::secondsSince1970(), 1000);
        EXPECT_EQ(Director::getInstance()->getDefaultFrameSize(), Size(1024, 768));
        // A second engine with the same seed must give the same first number, which also means
        // nothing has drawn from the shared engine since it was seeded.
        std::mt19937 expected(99);
        EXPECT_EQ(RandomHelper::getEngine()(), expected());

        // Stored and flushed so that there is something the next run could wrongly inherit. The
        // read at the end falls back to -1, which cannot be mistaken for 3.
        UserDefault::getInstance()->setIntegerForKey("level", 3);
        EXPECT_TRUE(UserDefault::getInstance()->flush());
        std::string bundled = HeadlessDriver::bundledResources();
        EXPECT_EQ(bundled.substr(bundled.size() - 11), "/resources/");
    }
    EXPECT_FALSE(std::filesystem::exists(tempDir));
    EXPECT_FALSE(Clock::isFixed());

    // The next run starts with an empty store of its own.
    HeadlessDriver driver;
    EXPECT_NE(driver.getTempDir(), tempDir);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("level", -1), -1);
}

TEST(HeadlessDriver, MakesItsRunFolderUnderTheTestRunsTemporaryFolder) {
    // Under TEST_TMPDIR, else TMPDIR, as testing::TempDir() is: a tree's test
    // runs set it to a folder of the tree, so two trees never share one. A
    // folder not there yet is made.
    const std::string base =
        testing::TempDir() + "driver_root_" + testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::filesystem::remove_all(base);
    // A null variable is unset and an empty one is set to nothing; other values are put under
    // base. The second row has an empty TEST_TMPDIR, so TMPDIR wins, and its missing slash is
    // added: tmp becomes tmp/.
    struct Row {
        const char* testTmpdir;
        const char* tmpdir;
        const char* expected;
    };
    const Row rows[] = {{"test/", "tmp", "test/"}, {"", "tmp", "tmp/"}, {nullptr, "tmp/deeper", "tmp/deeper/"}};
    // An empty optional records that the variable was not set, which restoring must tell apart
    // from one set to an empty text. The value is copied because the pointer from getenv may not
    // survive setenv.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* name : {"TEST_TMPDIR", "TMPDIR"}) {
        const char* value = getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    for (const Row& row : rows) {
        auto put = [&base](const char* name, const char* value) {
            if (value == nullptr) {
                unsetenv(name);
            } else {
                // An empty value stays empty; with base in front it would name a real folder and
                // the fallback would go untested.
                setenv(name, *value ? (base + value).c_str() : "", 1);
            }
        };
        put("TEST_TMPDIR", row.testTmpdir);
        put("TMPDIR", row.tmpdir);
        {
            HeadlessDriver driver;
            const std::string folder = driver.getTempDir();
            EXPECT_EQ(folder.rfind(base + row.expected + "murvel-", 0), 0u) << folder;
            EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
        }
    }
    // The checks in the loop do not end the test when they fail, so the environment is put back
    // after a failed row too.
    for (const auto& [name, value] : saved) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::filesystem::remove_all(base);
}

TEST(HeadlessDriver, StartsTheApplicationAndForwardsItsHooks) {
    Events events;
    HeadlessDriver driver;
    ASSERT_TRUE(driver.start(std::make_unique<RecordingApp>(&events, true)));
    EXPECT_EQ(Application::getInstance(), driver.getApplication());
    EXPECT_NE(Director::getInstance()->getRunningScene(), nullptr);
    driver.enterBackground();
    driver.enterForeground();
    EXPECT_EQ(events, (Events{"attrs", "launched", "background", "foreground"}));

    EXPECT_FALSE(driver.start(std::make_unique<RecordingApp>(&events, false)));
    EXPECT_FALSE(driver.start(nullptr));
}

TEST(HeadlessDriver, InjectedInputArrivesAtTheStartOfTheNextFrame) {
    Events events;
    HeadlessDriver driver;
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* button = Node::create();
    scene->addChild(button);

    int frame = 0;
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](Touch* touch, Event*) {
        events.push_back("began@" + std::to_string(frame) + ":" + std::to_string(int(touch->getLocation().x)));
        return true;
    };
    touches->onTouchEnded = [&](Touch* touch, Event*) {
        events.push_back("ended@" + std::to_string(frame) + ":" + std::to_string(int(touch->getStartLocation().x)));
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, button);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) {
        events.push_back("key@" + std::to_string(frame) + ":" + std::to_string(int(code)));
    };
    keys->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { events.push_back("up@" + std::to_string(frame)); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, button);
    // Counts frames after their input was delivered: the key pressed before the first step is
    // recorded with 0, and only then does the counter become 1.
    scene->schedule([&](float) { ++frame; }, "count");

    driver.keyPressed(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_TRUE(events.empty());
    driver.step();
    driver.keyReleased(EventKeyboard::KeyCode::KEY_BACK);
    // The tap runs two frames of its own, with its press at count 1 and its release at count 2.
    // The second touch therefore begins at 3, in the last step. Its move and cancel leave no
    // entry, since no handler is set for them and a cancel is not an end.
    driver.tap(Vec2(30, 40));
    driver.touchBegan(Vec2(5, 5), 1);
    driver.touchMoved(Vec2(6, 5), 1);
    driver.touchCancelled(Vec2(7, 5), 1);
    driver.step();
    EXPECT_EQ(events, (Events{"key@0:6", "up@1", "began@1:30", "ended@2:30", "began@3:5"}));
}

TEST(HeadlessDriver, RunCountsWholeFrames) {
    HeadlessDriver driver;
    driver.run(1.0f);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 60u);
    // 0.05 / 0.02 is 2.5 frames, which is run as 3, so the total goes from 60 to 63.
    driver.run(0.05f, 0.02f);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 63u);
}

TEST(HeadlessDriver, OpenURLIsLoggedAndHandedToTheHost) {
    Events events;
    HeadlessDriver driver;
    driver.start(std::make_unique<RecordingApp>(&events, true));
    Application* app = driver.getApplication();
    EXPECT_FALSE(app->openURL("https://example.org/a"));
    EXPECT_TRUE(driver.logContains("openURL: https://example.org/a"));

    std::string opened;
    Application::setOpenURLHandler([&](const std::string& url) {
        opened = url;
        return true;
    });
    EXPECT_TRUE(app->openURL("market://details"));
    EXPECT_EQ(opened, "market://details");
    // The handler is static and refers to a local of this test, so it must not stay installed once
    // the test returns.
    Application::setOpenURLHandler(nullptr);
}
