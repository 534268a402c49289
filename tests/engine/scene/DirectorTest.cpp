/*
 * Drives the director frame by frame through a headless driver and checks the order of work in a
 * frame, the timing of scene changes, the lifetime of autoreleased objects, stopping, resetting
 * and the mapping from window to design size. Most lifecycle tests share one pattern: probe
 * scenes, markers and callbacks append labels to an Events vector, and the test compares the whole
 * vector after a step. Because destructors append too, the vector has to be declared before the
 * driver. Changes asked for while a scene runs show up only after the next step.
 */
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/testing/HeadlessDriver.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// A scene that records its lifecycle and destruction.
class ProbeScene : public Scene {
public:
    ProbeScene(std::string name, Events* events) : label_(std::move(name)), events_(events) {}
    static ProbeScene* create(const std::string& name, Events* events) {
        auto* scene = new ProbeScene(name, events);
        scene->init();
        scene->autorelease();
        return scene;
    }
    // Runs when the last reference goes, so a ":delete" label marks the exact moment at which
    // nobody holds the scene any more.
    ~ProbeScene() override { events_->push_back(label_ + ":delete"); }
    void onEnter() override {
        Scene::onEnter();
        events_->push_back(label_ + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        events_->push_back(label_ + ":entered");
    }
    void onExit() override {
        Scene::onExit();
        events_->push_back(label_ + ":exit");
    }
    void cleanup() override {
        // Recorded before the base call, unlike enter and exit, so this label precedes whatever
        // the base cleanup sets off.
        events_->push_back(label_ + ":cleanup");
        Scene::cleanup();
    }

private:
    std::string label_;
    Events* events_;
};

// Records its label on destruction, which makes the moment when the autorelease pool drains
// visible among the other events.
class Marker : public Ref {
public:
    Marker(std::string name, Events* events) : label_(std::move(name)), events_(events) {}
    ~Marker() override { events_->push_back(label_); }

private:
    std::string label_;
    Events* events_;
};

// Stands in for drawing: it ignores the scene and only marks where in the frame the draw call
// falls.
class RecordingBackend : public RenderBackend {
public:
    explicit RecordingBackend(Events* events) : events_(events) {}
    void drawScene(Scene*) override { events_->push_back("draw"); }

private:
    Events* events_;
};

}  // namespace

TEST(Director, FrameRunsInTheDocumentedOrder) {
    Events events;  // outlives the driver, whose reset deletes recording scenes
    HeadlessDriver driver;
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->setRenderBackend(std::make_unique<RecordingBackend>(&events));
    Node* node = Node::create();
    scene->addChild(node);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](EventKeyboard::KeyCode, Event*) { events.push_back("input"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
    node->runAction(CallFunc::create([&] { events.push_back("action"); }));
    // Interval, repeat and delay are all 0, so this runs a single time, in the first frame. It
    // sets off the later stages of that same frame: the queued function, the scene change, the
    // pool drain and then the draw.
    node->schedule(
        [&](float) {
            events.push_back("timer");
            director->getScheduler()->performFunctionInMainThread([&] { events.push_back("main"); });
            director->replaceScene(ProbeScene::create("next", &events));
            (new Marker("drain", &events))->autorelease();
        },
        0, 0, 0, "once");
    int late = 0;
    // Registered before the -10 callback but runs after it: lower priority numbers go first,
    // whatever the order of registration.
    director->getScheduler()->scheduleUpdate(&late, 10, false, [&](float) {
        events.push_back("update10");
        // The finished action is gone before the update callbacks run.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    });
    director->getScheduler()->scheduleUpdate(&events, -10, false, [&](float) { events.push_back("update-10"); });

    driver.keyPressed(EventKeyboard::KeyCode::KEY_A);
    driver.step();
    // The drain comes after the new scene has entered, so an object autoreleased during the frame
    // is still alive while scenes are swapped.
    EXPECT_EQ(events, (Events{"input", "action", "update-10", "update10", "timer", "main", "next:enter", "next:entered",
                              "drain", "draw"}));
    // The targets are addresses of locals, and late goes out of scope before the driver does, so
    // both are taken off the scheduler first.
    director->getScheduler()->unscheduleAllForTarget(&late);
    director->getScheduler()->unscheduleAllForTarget(&events);
}

TEST(Director, ReplaceSceneExitsCleansReleasesThenEnters) {
    Events events;  // outlives the driver, whose reset deletes recording scenes
    HeadlessDriver driver;
    Director* director = Director::getInstance();
    director->runWithScene(ProbeScene::create("old", &events));
    EXPECT_EQ(events, (Events{"old:enter", "old:entered"}));
    // This frame drains the pool's reference to the old scene. Without it the director would not
    // be the sole holder, and the count of 1 below would fail.
    driver.step();

    events.clear();
    director->replaceScene(ProbeScene::create("new", &events));
    EXPECT_EQ(director->getRunningScene()->getReferenceCount(), 1u);  // only asked between frames
    // A scene is already running, so the request waits even though no frame is in progress; the
    // next step carries it out.
    EXPECT_TRUE(events.empty());
    driver.step();
    EXPECT_EQ(events, (Events{"old:exit", "old:cleanup", "old:delete", "new:enter", "new:entered"}));
}

TEST(Director, SceneKeptElsewhereIsNotCleanedUpAndResumesWhereItWas) {
    Events events;  // outlives the driver, whose reset deletes recording scenes
    HeadlessDriver driver;
    Director* director = Director::getInstance();
    auto* kept = ProbeScene::create("kept", &events);
    // The test's own reference is what makes this scene "kept elsewhere": the director is not the
    // last holder when it replaces the scene, so it skips cleanup and the timer stays scheduled.
    kept->retain();
    int ticks = 0;
    kept->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    director->runWithScene(kept);
    // At 60 frames a second the 0.1 s interval is 6 frames: the tick falls on frame 6, and frames
    // 7 to 9 count towards the next.
    driver.step(9);  // 0.15 s: one tick, 3 frames towards the next

    events.clear();
    director->replaceScene(ProbeScene::create("other", &events));
    driver.step();
    EXPECT_EQ(events, (Events{"kept:exit", "other:enter", "other:entered"}));
    EXPECT_TRUE(kept->isScheduled("tick"));
    // Half a second would be enough for several more ticks, so an unchanged count shows that the
    // timer is paused while its scene is off stage.
    driver.step(30);
    EXPECT_EQ(ticks, 1);

    // The timer ran 4 frames (1/15 s) past its tick before it was paused.
    director->replaceScene(kept);
    driver.step(1);  // the replacement takes effect at the end of this frame
    // Fifth frame since the last tick, one short of the interval; the sixth, in the next step,
    // brings the second tick.
    driver.step(1);
    EXPECT_EQ(ticks, 1);
    driver.step(1);
    EXPECT_EQ(ticks, 2);
    kept->release();
}

TEST(Director, SceneChangesTakeEffectAtTheRightTime) {
    Events events;  // outlives the driver, whose reset deletes recording scenes
    HeadlessDriver driver;
    Director* director = Director::getInstance();
    // Nothing runs and no frame is in progress: at once.
    director->replaceScene(ProbeScene::create("first", &events));
    EXPECT_NE(director->getRunningScene(), nullptr);
    driver.step();  // the pool lets go: only the director holds the scene

    // Asked during a frame: at the end of that frame; the last request wins.
    Scene* running = director->getRunningScene();
    // The delay of 0 makes this fire in the next frame, so both requests are made while a frame is
    // in progress.
    running->scheduleOnce(
        [&](float) {
            director->replaceScene(ProbeScene::create("dropped", &events));
            director->replaceScene(ProbeScene::create("second", &events));
            EXPECT_EQ(director->getRunningScene(), running);
        },
        0, "swap");
    driver.step();
    // The dropped scene never enters or exits. The pool still holds it during the swap, so its
    // deletion comes last, at the drain, while "first" goes at once because only the director held
    // it.
    EXPECT_EQ(events, (Events{"first:enter", "first:entered", "first:exit", "first:cleanup", "first:delete",
                              "second:enter", "second:entered", "dropped:delete"}));

    // Replacing with the running scene changes nothing.
    events.clear();
    director->replaceScene(director->getRunningScene());
    driver.step();
    EXPECT_TRUE(events.empty());
}

TEST(Director, StoppedOrEndedLoopRunsNothing) {
    HeadlessDriver driver;
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    int ticks = 0;
    director->getRunningScene()->schedule([&](float) { ++ticks; }, "tick");

    director->stopAnimation();
    driver.step(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(director->isAnimating());
    director->startAnimation();
    driver.step(3);
    // Three ticks and three total frames after six steps: the steps taken while stopped are
    // neither run nor counted.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(director->getTotalFrames(), 3u);

    director->end();
    // Starting again does not undo end(): the loop stays ended and the tick count stays at 3.
    director->startAnimation();
    driver.step(3);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(ticks, 3);
}

TEST(Director, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    Events events;
    HeadlessDriver driver;
    auto* marker = new Marker("gone", &events);
    marker->autorelease();
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(marker));
    driver.step();
    EXPECT_EQ(events, (Events{"gone"}));
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);

    // A kept object survives the drain with the keeper's reference.
    auto* kept = new Marker("kept", &events);
    // The object starts with one reference, which autorelease hands to the pool without adding
    // another. With retain the count is 2, and the drain brings it back to 1.
    kept->autorelease();
    kept->retain();
    driver.step();
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(events, (Events{"gone", "kept"}));
}

TEST(Director, ResetLeavesAPristineDirector) {
    Events events;
    {
        HeadlessDriver driver;
        Director* director = Director::getInstance();
        director->runWithScene(ProbeScene::create("scene", &events));
        int target = 0;
        // From here to the reset, one piece of pending work is left in each place: an update, a
        // queued function, a listener, an action, a key press and a pooled object. No step runs in
        // between.
        director->getScheduler()->scheduleUpdate(&target, 0, false, [&](float) { events.push_back("update"); });
        director->getScheduler()->performFunctionInMainThread([&] { events.push_back("main"); });
        director->getEventDispatcher()->addCustomEventListener("e", [&](EventCustom*) { events.push_back("custom"); });
        director->getRunningScene()->runAction(CallFunc::create([&] { events.push_back("action"); }));
        driver.keyPressed(EventKeyboard::KeyCode::KEY_A);
        (new Marker("pooled", &events))->autorelease();
        Director::reset();
        // Only the scene's lifecycle and the pooled marker appear. The pending callbacks are
        // dropped, not run, which matters because they refer to locals of this block.
        EXPECT_EQ(events,
                  (Events{"scene:enter", "scene:entered", "scene:exit", "scene:cleanup", "scene:delete", "pooled"}));
    }
    HeadlessDriver driver;
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(), 0u);
    EXPECT_TRUE(InputQueue::getInstance()->empty());
    // Frames and the custom event would now wake any callback left over from before; the size
    // stays at the 6 labels recorded above.
    driver.step(2);
    director->getEventDispatcher()->dispatchCustomEvent("e");
    EXPECT_EQ(events.size(), 6u);
}

// One window shape with the scale and visible size expected for a 960 x 540 design. The name also
// becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct ResolutionCase {
    const char* name;
    Size frame;
    ResolutionPolicy policy;
    float scale;
    Size visible;
};

class DirectorResolution : public testing::TestWithParam<ResolutionCase> {};

TEST_P(DirectorResolution, VisibleAndWinSizeFollowThePolicy) {
    const ResolutionCase& c = GetParam();
    HeadlessDriver driver;
    Director* director = Director::getInstance();
    // Has to come before GLView::create, which is given no size here and takes this one.
    director->setDefaultFrameSize(c.frame);
    director->setOpenGLView(GLView::create("test"));
    director->getOpenGLView()->setDesignResolutionSize(960, 540, c.policy);
    GLView* view = director->getOpenGLView();
    EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
    EXPECT_NEAR(director->getVisibleSize().width, c.visible.width, 1e-3);
    EXPECT_NEAR(director->getVisibleSize().height, c.visible.height, 1e-3);
    EXPECT_EQ(director->getWinSize(), director->getVisibleSize());
    EXPECT_EQ(view->getRequestedDesignSize(), Size(960, 540));
    // The window's top-right pixel is the top-right corner of the visible area.
    Vec2 corner = InputQueue::windowToDesign(Vec2(c.frame.width, 0));
    // Window y runs down from the top while design y runs up from the bottom, so window y 0 maps
    // to the full visible height.
    EXPECT_NEAR(corner.x, c.visible.width, 1e-2);
    EXPECT_NEAR(corner.y, c.visible.height, 1e-2);
    // Scenes made now cover the visible area.
    EXPECT_EQ(Scene::create()->getContentSize(), director->getVisibleSize());
}

// The fixed side sets the scale and the other side follows from it. For 2340 x 1080 with fixed
// height, 1080 / 540 = 2 and 2340 / 2 = 1170. For 1024 x 768 with fixed width, 1024 / 960 is about
// 1.067 and 768 divided by that is 720.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectorResolution,
    testing::Values(
        ResolutionCase{"wide_2340x1080_fixed_height", {2340, 1080}, ResolutionPolicy::FIXED_HEIGHT, 2, {1170, 540}},
        ResolutionCase{"four_three_fixed_width", {1024, 768}, ResolutionPolicy::FIXED_WIDTH, 1024.0f / 960, {960, 720}},
        ResolutionCase{"sixteen_nine_fixed_width", {1920, 1080}, ResolutionPolicy::FIXED_WIDTH, 2, {960, 540}},
        ResolutionCase{"design_size_window", {960, 540}, ResolutionPolicy::FIXED_WIDTH, 1, {960, 540}}),
    [](const testing::TestParamInfo<ResolutionCase>& info) { return std::string(info.param.name); });

TEST(Director, ShowAllKeepsTheDesignAndLetterboxes) {
    HeadlessDriver driver;
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::create("test", 1920, 1200));
    director->getOpenGLView()->setDesignResolutionSize(960, 540, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(director->getWinSize(), Size(960, 540));
    // The smaller ratio wins so that the whole design fits: 1920 / 960 = 2 against 1200 / 540,
    // about 2.22. The design then covers 1080 of the 1200 rows, which leaves 120 for the two bars.
    EXPECT_FLOAT_EQ(director->getOpenGLView()->getScaleX(), 2);
    // 60 px bars above and below: the bottom bar's top edge is design y 0.
    Vec2 bottomLeft = InputQueue::windowToDesign(Vec2(0, 1140));
    EXPECT_NEAR(bottomLeft.x, 0, 1e-3);
    EXPECT_NEAR(bottomLeft.y, 0, 1e-3);
}
