// The boss stages' trap entities stepped on their own: the collapsing floor's
// single countdown, the lift's turning points and collapse, the spring
// board's swing and the target post's three counted hits.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/boss/LevelBossStage1Ele.h"
#include "Classes/boss/LevelBossStage1Trap1.h"
#include "Classes/boss/LevelBossStage1Trap2.h"
#include "Classes/boss/LevelBossStage1Trap2Trigger.h"
#include "engine/testing/HeadlessDriver.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// This is both the step handed to update and the unit of the timing tolerances. A message is
// stamped with the time before the step that sent it, so it can read about one frame early, which
// the checks' 2 * FRAME allows for.
constexpr float FRAME = 1.0f / 60;

// Drives the trap by hand for the given seconds and returns each message with the time at which it
// came. Time starts at zero on every call, so the stamps count from the call and not from the
// trap's creation.
template <class T>
std::vector<std::pair<float, int>> stepAndRecord(T& trap, float seconds) {
    std::vector<std::pair<float, int>> messages;
    float t = 0;
    // The clock is captured by reference, so a message gets the time of the current step and not
    // the time when the callback was set.
    trap.setCallback([&messages, &t](Entity*, int code) { messages.emplace_back(t, code); });
    for (; t < seconds; t += FRAME) trap.update(FRAME);
    // The lambda refers to locals of this function, so it has to be taken off the trap before they
    // go; a later update would otherwise write into dead storage.
    trap.setCallback(nullptr);
    return messages;
}

/// A running engine, so that the pictures the traps make are let go.
class LevelBossTrapsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(driver.start(std::make_unique<RecordingApp>())); }
    // A test's traps are locals of its body and already destroyed here, while the driver still
    // runs, so this step gives the engine a turn after they have gone.
    void TearDown() override { driver.step(1); }
    engine::HeadlessDriver driver;
};

}  // namespace

TEST_F(LevelBossTrapsTest, AFloorReportsOnceAfterItsFirstCountdown) {
    LevelBossStage1Trap1 floor;
    EXPECT_TRUE(stepAndRecord(floor, 2).empty()) << "an untriggered floor never collapses";
    floor.trigger(1);
    // The second time is shorter on purpose: a floor that restarted, or took the smaller value,
    // would show 0.1 here instead of 1.
    floor.trigger(0.1f);
    EXPECT_FLOAT_EQ(floor.getCountdown(), 1) << "a second trigger keeps the first countdown";
    auto messages = stepAndRecord(floor, 3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, LevelBossStage1Trap1::MSG_COLLAPSE);
    EXPECT_NEAR(messages[0].first, 1, 2 * FRAME);
}

TEST_F(LevelBossTrapsTest, TheLiftShuttlesBetweenItsTurningPointsAndCollapsesASecondAfterItsTrigger) {
    LevelBossStage1Ele lift;
    lift.setPosition(500, 400);
    // The upper turning point is taken from the current height, so the position must be set first:
    // 400 gives a top of 400 and a bottom TRAVEL below it.
    lift.initE();
    EXPECT_FLOAT_EQ(lift.getTopY(), 400);
    EXPECT_FLOAT_EQ(lift.getBottomY(), 400 - LevelBossStage1Ele::TRAVEL);
    lift.update(FRAME);
    EXPECT_FLOAT_EQ(lift.getV().y, -LevelBossStage1Ele::SPEED);
    lift.setPosition(500, 130);
    lift.update(FRAME);
    EXPECT_TRUE(lift.isMovingUp()) << "below the lower point it turns up";
    // The turn shows in the direction after one update; the upward speed is read after another.
    lift.update(FRAME);
    EXPECT_FLOAT_EQ(lift.getV().y, LevelBossStage1Ele::SPEED);

    lift.trigger();
    lift.trigger();
    auto messages = stepAndRecord(lift, 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NEAR(messages[0].first, LevelBossStage1Ele::COLLAPSE_AFTER, 2 * FRAME);
}

TEST_F(LevelBossTrapsTest, TheSpringBoardSwingsOnceForItsHoldTimeWhateverItsWidth) {
    // Whole pieces of 64 px make up the board: 192 gives 3 and 40 gives 0, so the second pass
    // shows that a board with no pieces still swings.
    for (float width : {192.0f, 40.0f}) {
        SCOPED_TRACE(width);
        LevelBossStage1Trap2 spring(width, 32);
        EXPECT_EQ(spring.getBoard()->getChildrenCount(), static_cast<size_t>(width / 64));
        EXPECT_FALSE(spring.isAllowCollision()) << "resting, it touches nothing";
        spring.attack();
        EXPECT_TRUE(spring.isAttacking());
        EXPECT_TRUE(spring.isAllowCollision());
        stepAndRecord(spring, 0.2f);
        spring.attack();  // ignored: the swing goes on
        // That makes 0.35 s since the first attack. Had the second attack restarted the swing,
        // only 0.15 s of it would have passed.
        stepAndRecord(spring, 0.15f);
        EXPECT_FALSE(spring.isAttacking());
        EXPECT_FALSE(spring.isAllowCollision());
    }
}

TEST_F(LevelBossTrapsTest, TheTargetPostCountsThreeHitsThenReportsTwiceAndStaysInert) {
    LevelBossStage1Trap2Trigger post;
    const float headY = post.getHead()->getPositionY();
    post.hit();
    EXPECT_EQ(post.getHitsLeft(), 2);
    EXPECT_FALSE(post.isAllowCollision()) << "no contact until it is rearmed";
    stepAndRecord(post, 0.2f);
    EXPECT_FALSE(post.isAllowCollision());
    // The post is still inert 0.2 s after a hit and is armed again by 0.35 s, which is why the
    // next hits are 0.35 s apart.
    stepAndRecord(post, 0.15f);
    EXPECT_TRUE(post.isAllowCollision());
    post.hit();
    stepAndRecord(post, 0.35f);
    post.hit();
    EXPECT_FLOAT_EQ(post.getHead()->getPositionY(), headY - 3 * LevelBossStage1Trap2Trigger::HEAD_SINK);
    // The recording starts right at the third hit, so the 0.4 s and 1.5 s below count from that
    // hit.
    auto messages = stepAndRecord(post, 2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].second, LevelBossStage1Trap2Trigger::MSG_RELEASE);
    EXPECT_NEAR(messages[0].first, 0.4f, 2 * FRAME);
    EXPECT_EQ(messages[1].second, LevelBossStage1Trap2Trigger::MSG_OPEN);
    EXPECT_NEAR(messages[1].first, 1.5f, 2 * FRAME);
    EXPECT_FALSE(post.isAllowCollision());
    // A fourth hit must neither take the count below 0 nor start the messages again; the 2 s that
    // follow outlast the 1.5 s of the later one.
    post.hit();
    EXPECT_EQ(post.getHitsLeft(), 0);
    EXPECT_TRUE(stepAndRecord(post, 2).empty());
}
