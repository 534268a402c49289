/*
 * Plays animations from a skeleton fixture and checks which listener calls come out, how often and
 * in what order. A test puts an entry on track 0, advances it with update followed by dispatch,
 * and compares the text lines that the listeners wrote. The cases cover step sizes, loops,
 * playback windows, queued and replaced entries, time scale and refused requests.
 */
#include "engine/spine/AnimationState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonDataCache.h"
#include "murvel/SourceDir.h"

using namespace spine;

namespace {

constexpr float FRAME = 1.0f / 60;

std::string fixture(const std::string& name) { return std::string(MURVEL_SOURCE_DIR) + "/tests/fixtures/spine/" + name; }

// A state over the fighter fixture whose listeners write one line per call:
// "start:attack", "event:hit:shoot" (name and string value), "complete:walk".
class AnimationStateTest : public testing::Test {
protected:
    void SetUp() override {
        data = SkeletonDataCache::getInstance()->load(fixture("fighter.json"), fixture("fighter.atlas"), 1);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // empty skeleton.
        ASSERT_FALSE(data->isEmpty());
        state = std::make_unique<AnimationState>(data);
        // The listeners copy this lambda, because they are called long after SetUp has returned.
        auto name = [](TrackEntry* e) { return e->getAnimation()->getName(); };
        state->setStartListener([this, name](TrackEntry* e) { lines.push_back("start:" + name(e)); });
        state->setEndListener([this, name](TrackEntry* e) { lines.push_back("end:" + name(e)); });
        state->setCompleteListener([this, name](TrackEntry* e) { lines.push_back("complete:" + name(e)); });
        state->setEventListener([this](TrackEntry*, Event* event) {
            lines.push_back("event:" + event->getName() + ":" + event->getStringValue());
        });
    }

    TrackEntry* play(const std::string& animation, bool loop) {
        return state->setAnimation(0, data->findAnimation(animation), loop);
    }
    // One frame. The tests look at the lines only after both calls.
    void step(float dt) {
        state->update(dt);
        state->dispatch();
    }
    void run(float seconds, float dt) {
        // Rounds to the nearest whole frame, since a float quotient just under 42 would be cut to
        // 41. The time played can differ from the request: 0.7 s in steps of 0.25 gives 3 frames,
        // or 0.75 s.
        int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) step(dt);
    }
    int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    // A line that was not written yields lines.size(), which is greater than the index of any line
    // present.
    size_t indexOf(const std::string& line) const {
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }

    // Declared before the state built on it, so it is destroyed after it.
    std::shared_ptr<const SkeletonData> data;
    std::unique_ptr<AnimationState> state;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(AnimationStateTest, EventFiresOnceWhenSteppingAcrossItWhateverTheStep) {
    // The event sits at 0.25 s of a 0.5 s animation; 0.05 and 0.25 land on it.
    for (float dt : {FRAME, 0.05f, 0.1f, 0.25f, 0.7f}) {
        SCOPED_TRACE(dt);
        lines.clear();
        // Replaces the entry of the previous step size, so each round starts again from time zero.
        play("attack", false);
        run(0.7f, dt);
        EXPECT_EQ(count("event:hit:shoot"), 1);
        EXPECT_EQ(count("complete:attack"), 1);
        ASSERT_EQ(count("start:attack"), 1);
        EXPECT_LT(indexOf("start:attack"), indexOf("event:hit:shoot"));
        EXPECT_LT(indexOf("event:hit:shoot"), indexOf("complete:attack"));
    }
}

TEST_F(AnimationStateTest, LoopingAnimationCompletesAtEveryLoopEnd) {
    play("walk", true);
    run(3.25f, FRAME);
    EXPECT_EQ(count("complete:walk"), 3);
    EXPECT_EQ(count("event:step:step1"), 4);  // 0, 1, 2, 3
    // The fourth pass gets only 0.25 s in, which is short of this key and of the hit.
    EXPECT_EQ(count("event:step:step2"), 3);
    // A key without its own string carries the event's default.
    EXPECT_EQ(count("event:hit:default_hit"), 3);
    // Reaching the end of a loop completes the entry but does not end it.
    EXPECT_EQ(count("end:walk"), 0);
}

TEST_F(AnimationStateTest, OneLongStepReplaysEveryPassInOrder) {
    play("walk", true);
    // Covers two full passes and a quarter of the third. The lines must come in time order across
    // the passes, not grouped by kind.
    step(2.25f);
    std::vector<std::string> expected = {
        "start:walk",       "event:step:step1", "event:step:step2", "event:hit:default_hit", "complete:walk",
        "event:step:step1", "event:step:step2", "event:hit:default_hit", "complete:walk",    "event:step:step1",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(AnimationStateTest, ReplacedEntryFiresNothingMore) {
    play("attack", false);
    // Stops short of the event at 0.25 s, so its absence later is due to the replacement.
    run(0.2f, FRAME);
    play("walk", true);
    run(1.0f, FRAME);
    EXPECT_EQ(count("event:hit:shoot"), 0);
    EXPECT_EQ(count("complete:attack"), 0);
    EXPECT_EQ(count("end:attack"), 1);
    EXPECT_LT(indexOf("end:attack"), indexOf("start:walk"));
}

TEST_F(AnimationStateTest, EntryReplacedByAListenerLosesWhatWasAlreadyDue) {
    // One update covers both the event and the end of "attack"; the event's
    // listener replaces the entry, so its completion must not follow.
    state->setEventListener([this](TrackEntry*, Event* event) {
        lines.push_back("event:" + event->getStringValue());
        if (event->getStringValue() == "shoot") play("idle", true);
    });
    play("attack", false);
    // Passes both 0.25 s, where the event sits, and 0.5 s, where the animation ends.
    step(1.0f);
    EXPECT_EQ(count("event:shoot"), 1);
    EXPECT_EQ(count("complete:attack"), 0);
    EXPECT_EQ(count("end:attack"), 1);
    ASSERT_NE(state->getCurrent(0), nullptr);
    EXPECT_EQ(state->getCurrent(0)->getAnimation()->getName(), "idle");
    step(FRAME);
    EXPECT_EQ(count("start:idle"), 1);
}

TEST_F(AnimationStateTest, AnimationWindowLimitsWhatPlays) {
    TrackEntry* entry = play("attack", false);
    entry->setAnimationStart(0.2f);
    entry->setAnimationEnd(0.3f);
    run(0.05f, 0.05f);
    // The animation time is the window's start plus the time played: 0.2 + 0.05.
    EXPECT_NEAR(entry->getAnimationTime(), 0.25f, 1e-5);
    EXPECT_FALSE(entry->isComplete());
    EXPECT_EQ(count("event:hit:shoot"), 1);
    run(0.1f, 0.05f);
    EXPECT_EQ(count("complete:attack"), 1);
    // 0.15 s have been played, but the window is only 0.1 s long, so the time stays at its end.
    EXPECT_NEAR(entry->getAnimationTime(), 0.3f, 1e-5);

    // Looping over [0.25, 0.375]: binary-exact times, 8 passes in 1 s. The
    // event at the window's start opens every pass, the ninth included.
    lines.clear();
    entry = play("attack", true);
    entry->setAnimationStart(0.25f);
    entry->setAnimationEnd(0.375f);
    // Steps of 1/64 s add up without rounding, and 8 of them fill one pass of 0.125 s. The last
    // step lands exactly on the start of the ninth pass, which an inexact step could miss.
    run(1.0f, 1.0f / 64);
    EXPECT_EQ(count("complete:attack"), 8);
    EXPECT_EQ(count("event:hit:shoot"), 9);
}

TEST_F(AnimationStateTest, QueuedEntryStartsWhenThePreviousCompletes) {
    play("attack", false);
    TrackEntry* queued = state->addAnimation(0, data->findAnimation("walk"), true, 0);
    ASSERT_NE(queued, nullptr);
    // A requested delay of 0 is turned into the time at which the current entry completes, here
    // the 0.5 s length of "attack".
    EXPECT_FLOAT_EQ(queued->getDelay(), 0.5f);
    run(0.4f, 0.1f);
    EXPECT_EQ(state->getCurrent(0)->getAnimation()->getName(), "attack");
    run(0.2f, 0.1f);
    ASSERT_EQ(state->getCurrent(0), queued);
    // The switch is due at 0.5 s and the track stands at 0.6 s, so the new entry starts with the
    // 0.1 s left over.
    EXPECT_NEAR(queued->getTrackTime(), 0.1f, 1e-4);
    std::vector<std::string> order = {"complete:attack", "end:attack", "start:walk", "event:step:step1"};
    for (size_t i = 1; i < order.size(); ++i) EXPECT_LT(indexOf(order[i - 1]), indexOf(order[i])) << order[i];
}

TEST_F(AnimationStateTest, QueuedOnAnEmptyTrackWaitsItsDelay) {
    TrackEntry* entry = state->addAnimation(0, data->findAnimation("walk"), true, 0.3f);
    ASSERT_NE(entry, nullptr);
    run(0.2f, 0.1f);
    EXPECT_EQ(count("start:walk"), 0);
    // A waiting entry counts up from minus its delay: -0.3 plus 0.2 leaves it at -0.1, and it
    // starts on reaching zero.
    EXPECT_LT(entry->getTrackTime(), 0);
    run(0.2f, 0.1f);
    EXPECT_EQ(count("start:walk"), 1);
    EXPECT_EQ(count("event:step:step1"), 1);
    EXPECT_NEAR(entry->getTrackTime(), 0.1f, 1e-4);
}

TEST_F(AnimationStateTest, EntryTimeScaleAndTrackTime) {
    TrackEntry* entry = play("walk", true);
    entry->setTimeScale(0.5f);
    run(0.4f, 0.1f);
    EXPECT_NEAR(entry->getTrackTime(), 0.2f, 1e-4);

    // Frozen on the first frame: nothing more fires however long it waits.
    entry->setTimeScale(0);
    // Goes back to time 0, where "walk" has an event key. Twenty steps that stay on that key must
    // not fire it.
    entry->setTrackTime(0);
    lines.clear();
    run(2.0f, 0.1f);
    EXPECT_TRUE(lines.empty());
    EXPECT_FLOAT_EQ(entry->getAnimationTime(), 0);
}

TEST_F(AnimationStateTest, RefusesBadTracksAndAnimations) {
    const Animation* walk = data->findAnimation("walk");
    EXPECT_EQ(state->setAnimation(-1, walk, true), nullptr);
    EXPECT_EQ(state->setAnimation(AnimationState::kMaxTrack + 1, walk, true), nullptr);
    EXPECT_EQ(state->addAnimation(-1, walk, true, 0), nullptr);
    EXPECT_EQ(state->setAnimation(0, nullptr, true), nullptr);
    // A refused request leaves the track empty.
    EXPECT_EQ(state->getCurrent(0), nullptr);
    EXPECT_EQ(state->getCurrent(99), nullptr);
    step(FRAME);
    EXPECT_TRUE(lines.empty());
}

TEST_F(AnimationStateTest, ClearTracksEndsTheStartedEntry) {
    play("walk", true);
    // Lets the entry start first, since the end line is expected for an entry that has started.
    step(FRAME);
    state->clearTracks();
    step(FRAME);
    // Counted after one more step, so a second end line from that step would show up as well.
    EXPECT_EQ(count("end:walk"), 1);
    EXPECT_EQ(state->getCurrent(0), nullptr);
}
