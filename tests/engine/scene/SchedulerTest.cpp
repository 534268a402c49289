/*
 * Tests the scheduler alone, with time fed in by hand through update(dt). Per-frame updates are
 * filed by target and ordered by priority, while timers are filed by target and key and run after
 * the updates. The tests change this set before, between and during passes and check which
 * callbacks still run, in what order and on which frame. The last test covers a separate queue of
 * functions posted by other threads, which its own call drains.
 */
#include "engine/scene/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using engine::Scheduler;

namespace {

constexpr float FRAME = 1.0f / 60;

// Only the addresses of these members are used, as distinct keys for the scheduler; their values
// are not read.
struct Targets {
    int a = 0, b = 0, c = 0;
};

}  // namespace

TEST(Scheduler, UpdatesRunByPriorityThenRegistrationThenTimers) {
    Scheduler scheduler;
    Targets t;
    int d = 0;
    std::vector<std::string> calls;
    // Registered first and still expected last: timers run after all the updates, whatever the
    // order of registration.
    scheduler.schedule([&](float) { calls.push_back("timer"); }, &d, 0, false, "tick");
    scheduler.scheduleUpdate(&t.a, 5, false, [&](float) { calls.push_back("a5"); });
    scheduler.scheduleUpdate(&t.b, -3, false, [&](float) { calls.push_back("b-3"); });
    scheduler.scheduleUpdate(&t.c, 5, false, [&](float) { calls.push_back("c5"); });
    scheduler.scheduleUpdate(&d, Scheduler::PRIORITY_SYSTEM, false, [&](float) { calls.push_back("system"); });

    scheduler.update(FRAME);
    // Lower priorities go first. a5 and c5 share priority 5, so their order of registration
    // decides.
    EXPECT_EQ(calls, (std::vector<std::string>{"system", "b-3", "a5", "c5", "timer"}));
}

TEST(Scheduler, RescheduleKeepsPlaceOnlyForSamePriority) {
    Scheduler scheduler;
    Targets t;
    std::vector<std::string> calls;
    scheduler.scheduleUpdate(&t.a, 0, false, [&](float) { calls.push_back("a"); });
    scheduler.scheduleUpdate(&t.b, 0, false, [&](float) { calls.push_back("b"); });
    // Same target and same priority: the callback is swapped in place, so a2 still runs ahead of
    // b.
    scheduler.scheduleUpdate(&t.a, 0, false, [&](float) { calls.push_back("a2"); });
    scheduler.update(FRAME);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b"}));

    calls.clear();
    // A new priority moves the entry instead, here ahead of a2.
    scheduler.scheduleUpdate(&t.b, -1, false, [&](float) { calls.push_back("b2"); });
    scheduler.update(FRAME);
    EXPECT_EQ(calls, (std::vector<std::string>{"b2", "a2"}));
}

TEST(Scheduler, UnschedulingInsideACallbackIsSafe) {
    Scheduler scheduler;
    Targets t;
    std::vector<std::string> calls;
    // a removes itself and b (later in the pass) and c's timer; none of them
    // may run afterwards.
    scheduler.scheduleUpdate(&t.a, 0, false, [&](float) {
        calls.push_back("a");
        scheduler.unscheduleUpdate(&t.a);
        scheduler.unscheduleUpdate(&t.b);
        scheduler.unschedule("t", &t.c);
    });
    // Priority 1 puts b behind a in the same pass, so the entry is dropped while the pass is still
    // on its way to it.
    scheduler.scheduleUpdate(&t.b, 1, false, [&](float) { calls.push_back("b"); });
    scheduler.schedule([&](float) { calls.push_back("c"); }, &t.c, 0, false, "t");

    scheduler.update(FRAME);
    // The second pass shows that the removals last and that a does not come back.
    scheduler.update(FRAME);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(scheduler.isScheduled("t", &t.c));
}

TEST(Scheduler, EntriesAddedDuringAPassStartNextFrame) {
    Scheduler scheduler;
    Targets t;
    std::vector<std::string> calls;
    scheduler.scheduleUpdate(&t.a, 0, false, [&](float) {
        calls.push_back("a");
        // Priority -10 would sort ahead of the running entry, yet b must wait for the next pass.
        scheduler.scheduleUpdate(&t.b, -10, false, [&](float) { calls.push_back("b"); });
        scheduler.schedule([&](float) { calls.push_back("timer"); }, &t.c, 0, false, "t");
    });
    scheduler.update(FRAME);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    scheduler.update(FRAME);
    // In the second pass b runs first, then a schedules both again. They exist by now, so this
    // only swaps their callbacks, and the timer still fires in the same frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "timer"}));
}

TEST(Scheduler, CallbackMayReplaceOrRescheduleItself) {
    Scheduler scheduler;
    Targets t;
    int first = 0, second = 0, once = 0;
    scheduler.scheduleUpdate(&t.a, 0, false, [&](float) {
        ++first;
        // The replacement takes over from the next frame on, so three frames give one call of the
        // first and two of the second.
        scheduler.scheduleUpdate(&t.a, 0, false, [&](float) { ++second; });
    });
    // A one-shot timer that schedules its own key again gets a new timer.
    scheduler.schedule(
        [&](float) {
            ++once;
            if (once == 1) scheduler.schedule([&](float) { ++once; }, &t.b, 0, 0, 0, false, "again");
        },
        &t.b, 0, 0, 0, false, "again");
    scheduler.update(FRAME);
    scheduler.update(FRAME);
    scheduler.update(FRAME);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // Frame 1 fires the original and schedules the key again, frame 2 fires the new timer. That
    // one is also a one-shot, so frame 3 adds nothing and the key is gone.
    EXPECT_EQ(once, 2);
    EXPECT_FALSE(scheduler.isScheduled("again", &t.b));
}

// A callback that replaces itself goes on running to its end with what it
// holds (the sanitizer build would see a freed capture).
TEST(Scheduler, ReplacedCallbackStaysWholeUntilItReturns) {
    Scheduler scheduler;
    Targets t;
    std::vector<std::string> seen;
    // At 40 characters the strings normally lie on the heap rather than inside the string object,
    // so a read after the closure is destroyed touches freed memory. The lambdas hold copies for
    // the same reason.
    const std::string update(40, 'u'), timer(40, 't');
    scheduler.scheduleUpdate(&t.a, 0, false, [&scheduler, &t, &seen, update](float) {
        // The replacement comes first and the capture is read after it; the other way round the
        // test would prove nothing.
        scheduler.scheduleUpdate(&t.a, 0, false, [](float) {});
        seen.push_back(update);
    });
    scheduler.schedule(
        [&scheduler, &t, &seen, timer](float) {
            scheduler.schedule([](float) {}, &t.b, 1, false, "key");
            seen.push_back(timer);
        },
        &t.b, 0, false, "key");
    scheduler.update(FRAME);
    scheduler.update(FRAME);
    // One entry from each shows that both callbacks ran once and then gave way to their
    // replacements in the second pass.
    EXPECT_EQ(seen, (std::vector<std::string>{update, timer}));
}

TEST(Scheduler, PausedTargetIsSkippedAndItsTimersDoNotAdvance) {
    Scheduler scheduler;
    Targets t;
    int updates = 0, fired = 0;
    scheduler.scheduleUpdate(&t.a, 0, false, [&](float) { ++updates; });
    scheduler.schedule([&](float) { ++fired; }, &t.a, 0.1f, false, "t");
    // Brings the timer to 0.05 of its 0.1 s.
    scheduler.update(FRAME * 3);
    scheduler.pauseTarget(&t.a);
    EXPECT_TRUE(scheduler.isTargetPaused(&t.a));
    // About 0.33 s pass here, enough for three calls if paused time counted.
    for (int i = 0; i < 20; ++i) scheduler.update(FRAME);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(fired, 0);
    scheduler.resumeTarget(&t.a);
    scheduler.update(FRAME * 2);  // 0.05 + 0.0333 < 0.1
    EXPECT_EQ(fired, 0);
    scheduler.update(FRAME);  // reaches 0.1
    EXPECT_EQ(fired, 1);
    // One update before the pause and two after it.
    EXPECT_EQ(updates, 3);
}

TEST(Scheduler, ScheduledPausedWaitsForResume) {
    Scheduler scheduler;
    Targets t;
    int updates = 0;
    // The third argument registers the entry as paused, so the target needs no pauseTarget call.
    scheduler.scheduleUpdate(&t.a, 0, true, [&](float) { ++updates; });
    scheduler.update(FRAME);
    EXPECT_EQ(updates, 0);
    scheduler.resumeTarget(&t.a);
    scheduler.update(FRAME);
    EXPECT_EQ(updates, 1);
}

// Unscheduling a target ends its entries only, whether some of them were
// dropped already, replaced at another priority, or added during the pass.
TEST(Scheduler, UnscheduleAllForTargetEndsOnlyItsOwnEntries) {
    Scheduler scheduler;
    Targets t;
    int a = 0, b = 0;
    scheduler.scheduleUpdate(&t.a, 0, false, [&](float) { ++a; });
    scheduler.schedule([&](float) { ++a; }, &t.a, 0, false, "one");
    scheduler.schedule([&](float) { ++a; }, &t.a, 0, false, "two");
    scheduler.scheduleUpdate(&t.b, 0, false, [&](float) {
        ++b;
        if (b == 1) scheduler.schedule([&](float) { ++a; }, &t.a, 0, false, "late");
    });
    scheduler.schedule([&](float) { ++b; }, &t.b, 0, false, "one");
    // The key "one" is used by both targets; only the timer of t.a may go.
    scheduler.unschedule("one", &t.a);
    // Replaces the entry at priority 0, so t.a must still get one update per pass, not two.
    scheduler.scheduleUpdate(&t.a, 5, false, [&](float) { ++a; });
    scheduler.update(FRAME);
    // The update at priority 5 and the timer "two" make 2. The timer "late" was added during the
    // pass and has not run yet.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    scheduler.unscheduleAllForTarget(&t.a);
    scheduler.update(FRAME);
    EXPECT_EQ(a, 2);
    // Two more calls for t.b, its update and its timer, while t.a stays at 2.
    EXPECT_EQ(b, 4);
    EXPECT_FALSE(scheduler.isScheduled("two", &t.a));
    EXPECT_FALSE(scheduler.isScheduled("late", &t.a));
    EXPECT_TRUE(scheduler.isScheduled("one", &t.b));
}

TEST(Scheduler, UnscheduleAllForTargetForgetsItsPause) {
    // A freed object's address may be reused by a new one.
    Scheduler scheduler;
    Targets t;
    int updates = 0;
    // A pause can be set on a target with no entries. If it outlived the unscheduling, the update
    // registered below would not run.
    scheduler.pauseTarget(&t.a);
    scheduler.unscheduleAllForTarget(&t.a);
    scheduler.scheduleUpdate(&t.a, 0, false, [&](float) { ++updates; });
    scheduler.update(FRAME);
    EXPECT_EQ(updates, 1);
}

struct TimerCase {
    const char* name;
    float interval;
    // Counts the calls after the first, so 2 means three calls and 0 means one.
    unsigned repeat;
    float delay;
    float dt;
    int frames;
    std::vector<int> firingFrames;  // 1-based
};

class SchedulerTimer : public testing::TestWithParam<TimerCase> {};

TEST_P(SchedulerTimer, FiresOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    Scheduler scheduler;
    int target = 0;
    // Declared outside the loop because the callback reads it by reference to note the frame it
    // fires on.
    int frame = 0;
    std::vector<int> fired;
    scheduler.schedule([&](float) { fired.push_back(frame); }, &target, c.interval, c.repeat, c.delay, false, "t");
    for (frame = 1; frame <= c.frames; ++frame) scheduler.update(c.dt);
    EXPECT_EQ(fired, c.firingFrames);
}

// Due times follow the interval and not the frame that fired. In "repeat_two_means_three_calls"
// the calls are due at 0.05, 0.10 and 0.15 s, which steps of 0.02 s reach on frames 3, 5 and 8;
// counting anew from each call would give 3, 6 and 9. In "delay_then_interval" the first call
// comes at the delay itself, 0.5 / 0.05 = frame 10, and the interval counts from there.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerTimer,
    testing::Values(
        TimerCase{"interval_tenth_at_60fps", 0.1f, Scheduler::REPEAT_FOREVER, 0, FRAME, 19, {6, 12, 18}},
        TimerCase{"every_frame", 0, Scheduler::REPEAT_FOREVER, 0, FRAME, 3, {1, 2, 3}},
        TimerCase{"repeat_two_means_three_calls", 0.05f, 2, 0, 0.02f, 20, {3, 5, 8}},
        TimerCase{"delay_then_interval", 0.1f, Scheduler::REPEAT_FOREVER, 0.5f, 0.05f, 16, {10, 12, 14, 16}},
        TimerCase{"once_after_delay", 0, 0, 0.05f, 0.02f, 10, {3}},
        TimerCase{"once_without_delay", 0, 0, 0, 0.02f, 5, {1}},
        // One call per frame at most; the phase is kept after a long frame.
        TimerCase{"long_frame_drops_missed_calls", 0.1f, Scheduler::REPEAT_FOREVER, 0, 0.25f, 3, {1, 2, 3}}),
    [](const testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST(Scheduler, TimerCallbackGetsTimeSinceItsLastCall) {
    Scheduler scheduler;
    int target = 0;
    std::vector<float> passed;
    scheduler.schedule([&](float dt) { passed.push_back(dt); }, &target, 0.05f, false, "t");
    for (int i = 0; i < 6; ++i) scheduler.update(0.02f);
    // Stops the test here on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_NEAR(passed[0], 0.06f, 1e-5);
    // The calls come at 0.06 and 0.10 s, so the second gets the 0.04 s between them, not the
    // nominal interval.
    EXPECT_NEAR(passed[1], 0.04f, 1e-5);
}

TEST(Scheduler, ReschedulingAKeyUpdatesIntervalAndCallback) {
    Scheduler scheduler;
    int target = 0;
    int oldCalls = 0, newCalls = 0;
    scheduler.schedule([&](float) { ++oldCalls; }, &target, 1.0f, false, "t");
    scheduler.schedule([&](float) { ++newCalls; }, &target, 0.1f, false, "t");
    for (int i = 0; i < 12; ++i) scheduler.update(FRAME);
    EXPECT_EQ(oldCalls, 0);
    // Twelve frames make 0.2 s, which is two calls at the new interval; the old one of 1 s would
    // give none.
    EXPECT_EQ(newCalls, 2);
}

TEST(Scheduler, TimeScaleScalesDt) {
    Scheduler scheduler;
    int target = 0;
    float seen = 0;
    scheduler.scheduleUpdate(&target, 0, false, [&](float dt) { seen = dt; });
    scheduler.setTimeScale(0.25f);
    scheduler.update(0.04f);
    EXPECT_FLOAT_EQ(seen, 0.01f);
}

TEST(Scheduler, FunctionsFromOtherThreadsRunOnceOnTheMainThread) {
    Scheduler scheduler;
    // A plain int is enough: the other threads only post the functions, and the increments run on
    // the thread that drains the queue.
    int ran = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 100; ++k) scheduler.performFunctionInMainThread([&] { ++ran; });
        });
    // After the joins all 400 functions are queued, so the first run has a fixed count to meet.
    for (auto& thread : threads) thread.join();
    // Work posted while the queue runs waits for the next run.
    scheduler.performFunctionInMainThread([&] { scheduler.performFunctionInMainThread([&] { ran += 1000; }); });
    scheduler.runFunctionsFromOtherThreads();
    EXPECT_EQ(ran, 400);
    scheduler.runFunctionsFromOtherThreads();
    // The inner function, posted during the first run, adds its 1000 now; the third run finds
    // nothing left.
    EXPECT_EQ(ran, 1400);
    scheduler.runFunctionsFromOtherThreads();
    EXPECT_EQ(ran, 1400);
}
