/*
 * Drives a queue of delayed calls by hand, with chosen pass lengths, and watches which entries run
 * in which pass. An entry counts down by the dt of each pass and runs once when nothing is left,
 * after which it is gone. Entries with an id replace each other, while those with -1 stand side by
 * side. Much of the care goes to callbacks that change the queue during a pass: removals and
 * clears take effect at once, but additions wait for the next pass.
 */
#include "framework/scene/Delayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs passes of dt until `ran` turns true; returns the pass number (1-based)
// or 0 when it never did within `maxPasses`.
int passesUntil(Delayer& delayer, const bool& ran, float dt, int maxPasses) {
    // The flag is read after each pass, so the number returned is that of the pass in which the
    // callback ran.
    for (int pass = 1; pass <= maxPasses; ++pass) {
        delayer.update(dt, false);
        if (ran) return pass;
    }
    return 0;
}

struct DelayRow {
    float seconds;
    float dt;
    int expectedPass;
};

TEST(Delayer, ShortDelaysWaitForTheMinimum) {
    // A delay of 0.04 would be used up after two passes of 0.02; needing a third shows that it was
    // raised to 0.05. The last row shows that reaching exactly 0 is enough: 0.05 - 0.05 runs in
    // pass 1.
    const DelayRow rows[] = {
        {0.0f, 0.02f, 3},                                        // 0.05 - 3 x 0.02 < 0
        {-1.0f, 0.02f, 3},                                       // negative becomes the minimum too
        {0.04f, 0.02f, 3}, {0.05f, 0.02f, 3}, {1.0f, 0.25f, 4},  // longer delays are used unchanged
        {0.0f, 0.05f, 1},
    };
    for (const DelayRow& row : rows) {
        Delayer delayer;
        bool ran = false;
        delayer.addDelay(
            row.seconds, [&] { ran = true; }, -1);
        EXPECT_EQ(passesUntil(delayer, ran, row.dt, 20), row.expectedPass)
            << "delay " << row.seconds << " dt " << row.dt;
        EXPECT_TRUE(delayer.isEmpty());
    }
}

TEST(Delayer, SameIdReplacesThePendingEntry) {
    Delayer delayer;
    std::vector<std::string> log;
    delayer.addDelay(
        1, [&] { log.push_back("f"); }, 7);
    delayer.addDelay(
        2, [&] { log.push_back("g"); }, 7);
    EXPECT_EQ(delayer.size(), 1u);
    // Seven passes make 1.75 s. The replaced entry would have run in the fourth, at 1 s.
    for (int i = 0; i < 7; ++i) delayer.update(0.25f);
    EXPECT_TRUE(log.empty()) << "nothing runs before 2 s";
    delayer.update(0.25f);
    EXPECT_EQ(log, std::vector<std::string>{"g"});
    for (int i = 0; i < 8; ++i) delayer.update(0.25f);
    EXPECT_EQ(log, std::vector<std::string>{"g"});
}

TEST(Delayer, AnonymousEntriesNeverReplaceAndRunInOrderAdded) {
    Delayer delayer;
    std::vector<int> order;
    delayer.addDelay(
        0.5f, [&] { order.push_back(1); }, -1);
    delayer.addDelay(
        0.25f, [&] { order.push_back(2); }, -1);
    delayer.addDelay(
        0.5f, [&] { order.push_back(3); }, -1);
    delayer.update(0.25f);
    EXPECT_EQ(order, std::vector<int>{2});
    // Both entries of 0.5 s fall due here and run in the order they were added.
    delayer.update(0.25f);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST(Delayer, RemoveCancelsByIdAndIgnoresUnknownIds) {
    Delayer delayer;
    std::vector<int> ran;
    delayer.addDelay(
        0.1f, [&] { ran.push_back(1); }, -1);
    delayer.addDelay(
        0.1f, [&] { ran.push_back(2); }, 3);
    delayer.addDelay(
        0.1f, [&] { ran.push_back(3); }, -1);
    // An unknown id changes nothing, so all three entries are still there.
    delayer.remove(5);
    EXPECT_EQ(delayer.size(), 3u);
    delayer.remove(3);
    // Removes one entry, not all that share -1, so the last one added survives and runs.
    delayer.remove(-1);  // the earliest anonymous entry
    delayer.update(1);
    EXPECT_EQ(ran, std::vector<int>{3});
}

TEST(Delayer, PauseTimePassAdvancesOnlyFlaggedEntries) {
    Delayer delayer;
    bool plainRan = false;
    bool flaggedRan = false;
    // The returned pointer gives access to the pending entry, where time is what is left of the
    // delay. It is read here only while the entry is still waiting: flagged is not touched again
    // after it has run.
    DelayerCallbackEntry* plain = delayer.addDelay(
        0.5f, [&] { plainRan = true; }, -1);
    DelayerCallbackEntry* flagged = delayer.addDelay(
        0.5f, [&] { flaggedRan = true; }, -1);
    flagged->runOnPause = true;
    delayer.updateOnPause(0.25f);
    EXPECT_FLOAT_EQ(plain->time, 0.5f);
    EXPECT_FLOAT_EQ(flagged->time, 0.25f);
    delayer.updateOnPause(0.25f);
    EXPECT_TRUE(flaggedRan);
    EXPECT_FALSE(plainRan);
    EXPECT_FLOAT_EQ(plain->time, 0.5f);
    delayer.update(0.5f, false);
    EXPECT_TRUE(plainRan);
}

TEST(Delayer, ClearFromACallbackStopsThePassAndLetsTheCallbackFinish) {
    Delayer delayer;
    std::vector<std::string> log;
    delayer.addDelay(
        0.1f, [&] { log.push_back("first"); }, -1);
    delayer.addDelay(
        0.1f,
        [&] {
            // This removes the very entry whose callback is running. The callback must stay alive
            // until it returns, because the next line still uses what it captured.
            delayer.clear();
            log.push_back("clearer finished");
        },
        -1);
    delayer.addDelay(
        0.1f, [&] { log.push_back("third"); }, -1);
    delayer.addDelay(
        5, [&] { log.push_back("later"); }, 9);
    delayer.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "clearer finished"}));
    EXPECT_TRUE(delayer.isEmpty());
    // Ten seconds would be enough for the 5 s entry, so silence here proves that clear dropped it
    // too.
    delayer.update(10);
    EXPECT_EQ(log.size(), 2u);
}

TEST(Delayer, CallbackThatCancelsALaterEntryOfThePass) {
    Delayer delayer;
    std::vector<int> ran;
    delayer.addDelay(
        0.1f,
        [&] {
            ran.push_back(1);
            // Entry 2 is due in this same pass, yet the removal must still stop it.
            delayer.remove(2);
        },
        1);
    delayer.addDelay(
        0.1f, [&] { ran.push_back(2); }, 2);
    delayer.update(0.1f);
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_TRUE(delayer.isEmpty());
}

TEST(Delayer, SelfRearmingCallbackRunsOncePerPeriod) {
    Delayer delayer;
    int runs = 0;
    // Captured by reference, the function can hand itself to addDelay again. It does so under its
    // own id while it is still running, and one entry must remain afterwards.
    std::function<void()> tick = [&] {
        ++runs;
        delayer.addDelay(0.5f, tick, 4);
    };
    delayer.addDelay(0.5f, tick, 4);
    delayer.update(0.5f);
    EXPECT_EQ(runs, 1) << "the re-added entry is not advanced in the same pass";
    EXPECT_EQ(delayer.size(), 1u);
    delayer.update(0.25f);
    EXPECT_EQ(runs, 1);
    delayer.update(0.25f);
    EXPECT_EQ(runs, 2);
    // A zero re-arm still waits for the minimum, never twice in one pass.
    delayer.clear();
    int quick = 0;
    std::function<void()> again = [&] {
        ++quick;
        delayer.addDelay(0, again, 4);
    };
    delayer.addDelay(0, again, 4);
    // A pass of 1 s would hold the 0.05 minimum twenty times over, but the callback runs once and
    // its new entry waits for the next pass.
    delayer.update(1);
    EXPECT_EQ(quick, 1);
    delayer.update(1);
    EXPECT_EQ(quick, 2);
}

TEST(Delayer, CallbackAddingEntriesDoesNotAdvanceThemInThePass) {
    Delayer delayer;
    bool added = false;
    delayer.addDelay(
        0.1f,
        [&] {
            delayer.addDelay(
                0.05f, [&] { added = true; }, -1);
        },
        -1);
    // The pass is far longer than both delays together, but the time left over is not passed on to
    // the new entry.
    delayer.update(1);
    EXPECT_FALSE(added);
    delayer.update(0.05f);
    EXPECT_TRUE(added);
}

TEST(Delayer, DestroyingRunsNothing) {
    int runs = 0;
    {
        Delayer delayer;
        delayer.addDelay(
            0.1f, [&] { ++runs; }, -1);
        delayer.addDelay(
            0.2f, [&] { ++runs; }, 3);
    }
    EXPECT_EQ(runs, 0);
}

struct NameLog : Delayer::Receiver {
    std::vector<std::string> names;
    void onDelayCall(const std::string& name) override { names.push_back(name); }
};

TEST(Delayer, NamedEntriesTellTheReceiverWithoutMinimum) {
    NameLog receiver;
    Delayer withReceiver(&receiver);
    // Named entries skip the minimum: 0.01 s is used up by one pass of 0.01, where a callback
    // entry would wait for 0.05.
    withReceiver.addDelay(0.01f, std::string("blink"));
    withReceiver.update(0.01f);
    EXPECT_EQ(receiver.names, std::vector<std::string>{"blink"});

    Delayer plain;
    // With no receiver the entry still runs out and leaves the queue; the name just goes nowhere.
    plain.addDelay(0.01f, std::string("ignored"));
    plain.update(0.01f);
    EXPECT_TRUE(plain.isEmpty());
}

}  // namespace
