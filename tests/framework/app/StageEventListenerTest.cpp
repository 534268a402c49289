/*
 * Checks when and in what order the scene event queue hands events to its receiver, counted in
 * frames stepped by hand. Starting the recording app makes it the receiver, and some tests then
 * swap or remove that callback. Delivery happens only while the driver steps, one event per frame,
 * never inside the call that queues it. The last tests cover what survives a new director or a
 * destroyed queue.
 */
#include "framework/app/StageEventListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/scene/StageGame.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

constexpr float STEP = 0.02f;

class StageEventListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        queue = StageEventListener::getInstance();
    }

    engine::HeadlessDriver driver;
    // Owned by the driver after the start; this pointer only reads what was received.
    RecordingApp* app = nullptr;
    StageEventListener* queue = nullptr;
};

TEST_F(StageEventListenerTest, LoneEventArrivesInTheThirdStep) {
    queue->addEvent(nullptr, 7, 42);
    driver.step(2, STEP);
    EXPECT_TRUE(app->received.empty());
    driver.step(1, STEP);
    ASSERT_EQ(app->received.size(), 1u);
    EXPECT_EQ(app->received[0].event, 7);
    EXPECT_EQ(app->received[0].param, 42);
    EXPECT_EQ(queue->getEventCount(), 0u);
}

TEST_F(StageEventListenerTest, OnePerFrameInQueueOrder) {
    for (int event = 1; event <= 3; ++event) queue->addEvent(nullptr, event, event * 10);
    // Three events need steps 3, 4 and 5; the remaining steps would reveal a repeated delivery.
    driver.step(8, STEP);
    ASSERT_EQ(app->received.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(app->received[i].event, i + 1);
        EXPECT_EQ(app->received[i].param, (i + 1) * 10);
        EXPECT_EQ(app->received[i].frame, 3u + i) << "consecutive frames from the third";
    }
}

TEST_F(StageEventListenerTest, ScreenWithoutCallbackReportsThroughTheQueue) {
    auto* level = new StageGame();
    // The extra reference keeps the level alive after it is replaced, so its pointer can still be
    // compared and released at the end.
    level->retain();
    app->changeScene(level);
    level->call(12, 3);
    EXPECT_TRUE(app->received.empty()) << "not synchronous";
    driver.step(3, STEP);
    ASSERT_EQ(app->received.size(), 1u);
    EXPECT_EQ(app->received[0].scene, level);
    EXPECT_EQ(app->received[0].event, 12);

    // An event of a screen replaced meanwhile still arrives with its pointer.
    level->call(1, 0);
    app->changeScene(new StageGame());
    driver.step(3, STEP);
    ASSERT_EQ(app->received.size(), 2u);
    EXPECT_EQ(app->received[1].scene, level);
    level->release();
}

TEST_F(StageEventListenerTest, ReceiverMayQueueMoreEvents) {
    std::vector<int> seen;
    queue->setCallback([&](StageGame*, int event, int) {
        seen.push_back(event);
        // The event is added during a delivery while event 2 is still waiting, so it lines up
        // behind it. The condition stops event 3 from queueing itself again.
        if (event == 1) queue->addEvent(nullptr, 3, 0);
    });
    queue->addEvent(nullptr, 1, 0);
    queue->addEvent(nullptr, 2, 0);
    driver.step(10, STEP);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(StageEventListenerTest, EventWithoutReceiverIsDropped) {
    queue->setCallback(nullptr);
    queue->addEvent(nullptr, 5, 0);
    driver.step(3, STEP);
    EXPECT_EQ(queue->getEventCount(), 0u);
}

TEST_F(StageEventListenerTest, RescheduledOnANewDirector) {
    queue->addEvent(nullptr, 9, 0);
    engine::Director::reset();
    // Fetching the instance again ties the same queue object to the new director. Its waiting
    // events are gone but its callback stays, so the app still receives event 4.
    StageEventListener* again = StageEventListener::getInstance();
    EXPECT_EQ(again, queue);
    EXPECT_EQ(again->getEventCount(), 0u) << "events of the old director are dropped";
    again->addEvent(nullptr, 4, 0);
    driver.step(3, STEP);
    ASSERT_EQ(app->received.size(), 1u);
    EXPECT_EQ(app->received[0].event, 4);
}

TEST_F(StageEventListenerTest, DestroyInstanceStartsAFreshQueue) {
    queue->addEvent(nullptr, 9, 0);
    StageEventListener::destroyInstance();
    // Peeking does not create an instance, unlike the getInstance call below. The fixture's queue
    // pointer must not be used from here on.
    EXPECT_EQ(StageEventListener::peekInstance(), nullptr);
    driver.step(3, STEP);  // nothing scheduled is left behind
    StageEventListener* fresh = StageEventListener::getInstance();
    EXPECT_EQ(fresh->getEventCount(), 0u);
    EXPECT_FALSE(fresh->hasCallback());
}

}  // namespace
