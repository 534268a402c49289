/*
 * Runs one screen under a headless driver and checks it through its node tree, its reference
 * counts and the events that reach the app. The fixture starts the driver, hands it a RecordingApp
 * and makes a StageGame the running scene; a test then acts on the screen and steps frames by
 * hand. Some effects show at once, such as a camera look or a direct callback, while others need
 * driver.step: queued events, late removals, scene changes and timed callbacks. Probe nodes and
 * the getters for reference counts show who owns a node at which moment.
 */
#include "framework/scene/StageGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessDriver.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// Frame length in seconds. The resume test uses its own dt instead, because its sums must be
// exact.
constexpr float STEP = 0.02f;

// Tells when it is destroyed.
class Probe : public engine::Node {
public:
    // The flag may be null, and otherwise must outlive the node, since the destructor writes
    // through it. It is only ever set to true. A Probe made with new carries one reference of its
    // creator, so a test has to autorelease it, release it after adding it, or let removeChild
    // with cleanup give it up.
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    bool* destroyed_;
};

// A screen that records its key hooks.
class KeyScreen : public StageGame {
public:
    // Neither hook passes the key on to StageGame, so the two lists show just what the engine
    // delivered. Presses and releases are kept apart, so that a release reported as a press would
    // be noticed.
    void onKeyDown(int code) override { down.push_back(code); }
    void onKeyUp(int code) override { up.push_back(code); }
    std::vector<int> down, up;
};

// A 960 x 540 window with the app launched and one running screen.
class StageGameTest : public ::testing::Test {
protected:
    // The driver takes over the app, and the raw pointer taken before the move stays usable for as
    // long as the driver lives. If the start fails, the ASSERT leaves SetUp early and gtest does
    // not run the test body, so no test meets a null screen. The new screen is not released here:
    // the last test expects it to die once another scene replaces it.
    void SetUp() override {
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        screen = new StageGame();
        app->changeScene(screen);
    }

    // The driver owns the app, so app and screen are borrowed pointers. A test that wants the
    // screen to outlast a scene change must retain it first.
    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    StageGame* screen = nullptr;
};

// The order of the children is the drawing order: background at the back, then the world, then the
// overlay. The scene's own content size stays zero, so code that needs the window's size has to
// ask getWidth and getScreenHeight.
TEST_F(StageGameTest, ThreeLayersInOrder) {
    const auto& children = screen->getChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], screen->getBackgroundLayer());
    EXPECT_EQ(children[1], screen->getStage());
    EXPECT_EQ(children[2], screen->getOverlayLayer());
    EXPECT_EQ(screen->getContentSize(), engine::Size(0, 0));
    EXPECT_FLOAT_EQ(screen->getWidth(), 960);
    EXPECT_EQ(screen->getScreenHeight(), 540);
}

TEST_F(StageGameTest, CallPrefersTheCallbackElseQueues) {
    std::vector<int> direct;
    auto* withCallback = new StageGame();
    withCallback->retain();
    withCallback->setCallback([&](int event, int param) { direct.push_back(event * 100 + param); });
    // No frame is stepped before the check, so the callback has to run inside call itself: 3 * 100
    // + 4 gives 304.
    withCallback->call(3, 4);
    EXPECT_EQ(direct, std::vector<int>{304}) << "synchronous";
    withCallback->release();

    screen->call(2, -1);
    // Without a callback the event waits in a queue. Two frames are not enough and the third
    // delivers it, so a caller must not count on the app having reacted when call returns.
    driver.step(2, STEP);
    EXPECT_TRUE(app->received.empty());
    driver.step(1, STEP);
    ASSERT_EQ(app->received.size(), 1u);
    EXPECT_EQ(app->received[0].scene, screen);
    EXPECT_EQ(app->received[0].event, 2);
    EXPECT_EQ(app->received[0].param, -1);
}

// With a listener registered, call also goes out as a custom event under the name given to
// addListener. It arrives before call returns, as no frame is stepped here.
TEST_F(StageGameTest, CustomListenerIsTheSecondChannel) {
    std::vector<int> got;
    auto* listener = engine::EventListenerCustom::create("report", [&](engine::EventCustom* event) {
        // The event's user data is an untyped pointer to two ints in a row, event first and param
        // second. The cast must match that layout; 5 and 6 become 506.
        const int* payload = static_cast<const int*>(event->getUserData());
        got.push_back(payload[0] * 100 + payload[1]);
    });
    screen->addListener(listener, "report");
    EXPECT_EQ(screen->getListener(), listener);
    screen->call(5, 6);
    EXPECT_EQ(got, std::vector<int>{506});
    screen->removeListener();
    screen->dispatchEvent(7, 8);  // no listener: nothing
    EXPECT_EQ(got.size(), 1u);
}

// The one-argument addChild is redirected to the world layer, so getParent gives the stage and not
// the screen. The overload with a z order skips this and attaches to the scene, where the camera
// does not move the node.
TEST_F(StageGameTest, AddChildGoesToTheWorldAndMovesWithTheCamera) {
    auto* inWorld = engine::Node::create();
    auto* inOverlay = engine::Node::create();
    screen->addChild(inWorld);
    screen->addOverlayChild(inOverlay);
    EXPECT_EQ(inWorld->getParent(), screen->getStage());
    EXPECT_EQ(inOverlay->getParent(), screen->getOverlayLayer());
    // The camera point is the middle of a 960 x 540 view. Looking at (1480, 270) puts the view's
    // lower-left corner at (1480 - 480, 270 - 270) = (1000, 0), so the world origin lands at -1000
    // in the window while the overlay stays put.
    screen->getCamera()->lookAt(1480, 270);
    EXPECT_EQ(inWorld->convertToWorldSpace(engine::Vec2()), engine::Vec2(-1000, 0));
    EXPECT_EQ(inOverlay->convertToWorldSpace(engine::Vec2()), engine::Vec2(0, 0));

    // A second node is needed to make the order visible: inWorld starts below it and must end
    // above it. The size of 2 shows that adding again does not list the node twice.
    auto* other = engine::Node::create();
    screen->addChild(other);
    screen->addChild(inWorld);  // again: moved to the top, kept alive
    const auto& world = screen->getStage()->getChildren();
    ASSERT_EQ(world.size(), 2u);
    EXPECT_EQ(world.back(), inWorld);

    auto* onScene = engine::Node::create();
    screen->addChild(onScene, 5);  // explicit z order: on the scene itself
    EXPECT_EQ(onScene->getParent(), screen);
}

TEST_F(StageGameTest, RemoveLaterDetachesAtTheEndOfTheStep) {
    auto* node = engine::Node::create();
    screen->addChild(node);
    // Queued twice, the node takes one entry. It also keeps its parent until the step ends, so
    // code that runs later in the same frame can still find it in the tree.
    screen->removeLater(node);
    screen->removeLater(node);
    EXPECT_EQ(screen->getRemoveLaterList().size(), 1u);
    EXPECT_EQ(node->getParent(), screen->getStage());
    driver.step(1, STEP);
    EXPECT_TRUE(screen->getRemoveLaterList().empty());
    EXPECT_EQ(screen->getStage()->getChildrenCount(), 0u);
}

// The queue remembers the node, not the parent it had when queued. Moving it with the engine's own
// call leaves the entry in place, and at the end of the step it is taken from whichever parent it
// has by then.
TEST_F(StageGameTest, RemoveLaterFollowsTheNodeToItsNewParent) {
    auto* holder = engine::Node::create();
    screen->addOverlayChild(holder);
    bool destroyed = false;
    auto* node = new Probe(&destroyed);
    node->autorelease();
    screen->addChild(node);
    screen->removeLater(node);
    // Removing the node drops the world layer's reference, so the mover holds one of its own until
    // the holder has taken the node.
    node->retain();
    node->removeFromParentAndCleanup(false);
    holder->addChild(node);
    node->release();
    driver.step(1, STEP);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_TRUE(destroyed);
}

TEST_F(StageGameTest, RemoveLaterOfANodeThatLeftOrDiedIsHarmless) {
    auto* loose = engine::Node::create();
    // The test's own reference keeps the node alive past the step, so its parent can still be read
    // afterwards. The entry of a node without a parent is simply dropped.
    loose->retain();
    screen->removeLater(loose);
    driver.step(1, STEP);
    EXPECT_EQ(loose->getParent(), nullptr);
    loose->release();

    // Queued, then destroyed by its own parent before the step ends.
    auto* holder = engine::Node::create();
    screen->addChild(holder);
    bool destroyed = false;
    auto* child = new Probe(&destroyed);
    holder->addChild(child);
    // From here the holder has the reference that came with addChild, and the creator's is gone.
    // The removal below therefore gives up the last reference outside the queue, and the queue
    // must still get through the end of the step. The flag is read only after that step, so the
    // exact moment of destruction is left open.
    child->release();
    screen->removeLater(child);
    holder->removeChild(child, true);
    driver.step(1, STEP);
    EXPECT_TRUE(destroyed);
}

// References on the node: pool and test make 2, the world layer makes 3, the pool's drain leaves 2
// and the removal leaves 1. With cleanup false, removeChild gives up only the world layer's
// reference, so the test's own is still there to release.
TEST_F(StageGameTest, RemoveChildTakesItOutOfTheList) {
    auto* node = engine::Node::create();
    node->retain();
    screen->addChild(node);
    driver.step(1, STEP);  // the pool lets go of its reference
    screen->removeLater(node);
    screen->removeChild(node, false);
    EXPECT_TRUE(screen->getRemoveLaterList().empty());
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getReferenceCount(), 1u);
    node->release();
}

TEST_F(StageGameTest, RemoveChildWithCleanupGivesUpTheCreatorsReference) {
    bool destroyed = false;
    auto* entity = new Probe(&destroyed);  // created with new, never autoreleased
    screen->addChild(entity);
    // The entity has two references, the creator's and the world layer's, and cleanup true gives
    // up both. After this call the pointer must not be used. The second half shows the same for a
    // node that was never in the tree.
    screen->removeChild(entity, true);
    EXPECT_TRUE(destroyed);

    bool loose = false;
    auto* outside = new Probe(&loose);  // never added: only the creator's reference
    screen->removeChild(outside, true);
    EXPECT_TRUE(loose);
}

TEST_F(StageGameTest, RemoveChildLeavesAnAutoreleasedNodesCreatorReferenceToThePool) {
    // Made as a create function makes it, added and removed in one frame.
    bool destroyed = false;
    auto* backdrop = new Probe(&destroyed);
    // Autorelease hands the creator's reference to the pool. If removeChild gave that one up as
    // well, as it does for a node that was never autoreleased, the pool would later release a node
    // that is already gone.
    backdrop->autorelease();
    screen->addChild(backdrop);
    screen->removeChild(backdrop, true);
    EXPECT_EQ(backdrop->getParent(), nullptr);
    EXPECT_FALSE(destroyed) << "the pool still holds its reference";
    driver.step(1, STEP);
    EXPECT_TRUE(destroyed) << "the pool's drain lets it go";

    // Kept by a holder past the drain: only the world layer's reference goes.
    bool keptDestroyed = false;
    auto* kept = new Probe(&keptDestroyed);
    kept->autorelease();
    kept->retain();
    screen->addChild(kept);
    driver.step(1, STEP);
    // Pool, holder and world layer make 3 references, and the drain in the step before leaves 2.
    // The removal may take just one of them. So removeChild has to treat a once autoreleased node
    // differently even when the pool no longer holds it.
    screen->removeChild(kept, true);
    EXPECT_FALSE(keptDestroyed);
    EXPECT_EQ(kept->getReferenceCount(), 1u) << "the holder's reference is the holder's";
    kept->release();
    EXPECT_TRUE(keptDestroyed);
}

TEST_F(StageGameTest, SceneChildLeavesThroughTheEngine) {
    bool destroyed = false;
    auto* badge = new Probe(&destroyed);
    badge->autorelease();
    screen->addChild(badge, 3);
    driver.step(1, STEP);
    // The step has drained the pool, so the scene holds the only reference; this one makes 2.
    // Leaving the scene brings it back to 1, and the last release destroys the node.
    badge->retain();
    badge->removeFromParent();
    EXPECT_EQ(badge->getParent(), nullptr);
    EXPECT_FALSE(destroyed) << "only the scene's own reference goes";
    badge->release();
    EXPECT_TRUE(destroyed);
}

// Looking at (1000, 500), the view spans 1000 - 480 to 1000 + 480, or 520..1480, across and 500 -
// 270 to 500 + 270, or 230..770, upwards. Points on the edges count as inside, and half a unit
// beyond them does not. The window's corner (0, 0) maps back to the world point (520, 230).
TEST_F(StageGameTest, ViewportEdgesAndStagePosition) {
    screen->getCamera()->lookAt(1000, 500);
    EXPECT_TRUE(screen->isInViewport({520, 230}));
    EXPECT_TRUE(screen->isInViewport({1480, 770}));
    EXPECT_FALSE(screen->isInViewport({1480.5f, 500}));
    EXPECT_FALSE(screen->isInViewport({1000, 229.5f}));
    EXPECT_EQ(screen->getCameraBound(), engine::Rect(520, 230, 960, 540));
    EXPECT_EQ(screen->getStagePosition({0, 0}), engine::Vec2(520, 230));
}

TEST_F(StageGameTest, BackgroundCoversTheWindow) {
    struct Row {
        bool centreX, centreY;
        engine::Vec2 position;
    };
    // A 1000 x 1000 picture needs 0.96 to cover the width and 0.54 to cover the height, and the
    // larger scale wins. Uncentred, the picture's corner sits on the window's, so its middle is at
    // half of 960, or 480. Centred upwards it is at 540 / 2 = 270. Across, both ways give 480,
    // because the width fits exactly.
    const Row rows[] = {{false, false, {480, 480}}, {true, true, {480, 270}}, {true, false, {480, 480}}};
    for (const Row& row : rows) {
        auto* sprite = engine::Node::create();
        sprite->setContentSize(engine::Size(1000, 1000));
        screen->addBackground(sprite, row.centreX, row.centreY);
        EXPECT_FLOAT_EQ(sprite->getScale(), 0.96f);
        EXPECT_EQ(sprite->getPosition(), row.position);
        EXPECT_EQ(sprite->getParent(), screen->getBackgroundLayer());
    }
    auto* tall = engine::Node::create();
    tall->setContentSize(engine::Size(100, 1000));
    screen->addBackground(tall, true, true);
    // Here too the width decides: 960 / 100 = 9.6 against 540 / 1000 = 0.54.
    EXPECT_FLOAT_EQ(tall->getScale(), 9.6f);
    screen->clearBackground();
    EXPECT_EQ(screen->getBackgroundLayer()->getChildrenCount(), 0u);
}

TEST_F(StageGameTest, FitAndFillKeepTheAspect) {
    auto* sprite = engine::Node::create();
    sprite->setContentSize(engine::Size(200, 100));
    // The result covers the box and may stick out of it. A 200 x 100 picture needs 0.5 for the
    // width and 1 for the height, so it keeps its size and is twice as wide as the box. Both calls
    // change the content size, not the scale.
    screen->fitSize(sprite, 100, 100, false, false);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(200, 100));
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(100, 50));
    screen->fillScreen(sprite, false, true, 10);
    // Covers 980 x 560 (the window plus the margins): height 560 decides.
    EXPECT_EQ(sprite->getContentSize(), engine::Size(1120, 560));
    // Across, the corner sits 10 outside the window, so the middle is at 1120 / 2 - 10 = 550.
    // Upwards it is centred at 540 / 2 = 270.
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(550, 270));
    EXPECT_FLOAT_EQ(screen->getScreenScale(), 1);
}

// The callback moves the camera in the third step, and the stage must show the move in that same
// step. If the camera were stepped before the callbacks, the picture would lag one frame behind
// the game logic.
TEST_F(StageGameTest, FrameStepRunsTimedCallbacksBeforeTheCamera) {
    bool ran = false;
    screen->getDelayer()->addDelay(
        0,
        [&] {
            ran = true;
            screen->getCamera()->moveBy(50, 0);
        },
        -1);
    driver.step(2, STEP);
    EXPECT_FALSE(ran);
    driver.step(1, STEP);
    EXPECT_TRUE(ran);
    EXPECT_FLOAT_EQ(screen->getStage()->getPositionX(), -50) << "the camera steps after the callbacks";
}

// The layer is 1200 wide in a 960 window, so it has 240 to spare, spread over the whole camera
// travel. The boundary holds the camera's middle between 480 and 2960 - 480 = 2480, so looking at
// 0 and at 5000 means the two ends: the layer stands at 0 and at -240.
TEST_F(StageGameTest, ParallaxSlidesAcrossTheWorld) {
    auto* layer = engine::Node::create();
    layer->setContentSize(engine::Size(1200, 540));
    screen->addParallax(layer, 2960);
    screen->getCamera()->setBoundary(engine::Rect(0, 0, 2960, 540));
    screen->getCamera()->lookAt(0, 270);
    driver.step(1, STEP);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);
    screen->getCamera()->lookAt(5000, 270);
    driver.step(1, STEP);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 960 - 1200);
}

TEST_F(StageGameTest, KeyHooksGetTheCodeAsInt) {
    auto* keys = new KeyScreen();
    app->changeScene(keys);
    // The new screen becomes the running one at the end of this frame; a key sent earlier would go
    // to the old screen.
    driver.step(1, STEP);
    driver.keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
    driver.step(1, STEP);
    driver.keyReleased(engine::EventKeyboard::KeyCode::KEY_A);
    driver.step(1, STEP);
    EXPECT_EQ(keys->down, std::vector<int>{6});
    EXPECT_EQ(keys->up, std::vector<int>{124});
}

TEST_F(StageGameTest, KeptScreenResumesItsTimedCallbacks) {
    constexpr float dt = 0.125f;  // exact in binary: no rounding in the sums
    // Without this reference the screen would die when it is replaced, as the next test shows, and
    // there would be nothing to come back to.
    screen->retain();             // the application keeps it
    int runs = 0;
    screen->getDelayer()->addDelay(
        1, [&] { ++runs; }, -1);
    driver.step(3, dt);
    app->changeScene(new StageGame());
    driver.step(1, dt);  // still the running screen in this frame: 0.5 s left
    driver.step(16, dt);
    EXPECT_EQ(runs, 0) << "frozen while off screen";
    EXPECT_EQ(screen->getDelayer()->size(), 1u);

    // Four steps of 0.125 s have used up 0.5 s of the 1 s delay, and the 16 steps off screen add
    // nothing. The step that brings the screen back does not count either. Three more reach 0.875
    // s without a run, and the fourth reaches 1 s exactly.
    app->changeScene(screen);
    driver.step(1, dt);  // the replacement takes effect at the end of a frame
    driver.step(3, dt);
    EXPECT_EQ(runs, 0);
    driver.step(1, dt);
    EXPECT_EQ(runs, 1);
    screen->release();
}

TEST_F(StageGameTest, DroppedScreenIsCleanedUpAndRunsNothing) {
    int runs = 0;
    bool destroyed = false;
    auto* probe = new Probe(&destroyed);
    screen->addChild(probe);
    // The world layer now holds the probe's only reference, so the flag tells that the screen's
    // whole tree went down with it.
    probe->release();
    screen->getDelayer()->addDelay(
        0.1f, [&] { ++runs; }, -1);
    app->changeScene(new StageGame());
    driver.step(1, STEP);
    EXPECT_TRUE(destroyed) << "nothing else held the old screen";
    driver.run(1, STEP);
    EXPECT_EQ(runs, 0);
}

}  // namespace
