/*
 * Pins down how a walker turns input, ground contact and velocity into motion and an animation
 * state. The tests set slope, velocity or the ground flag by hand on a walker outside any world,
 * make a call and read back the velocity or state. The walker logs its animation hooks and can
 * refuse one state, which tells a real state change from a call that changed nothing.
 */
#include "framework/physics/WalkEntity.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Director.h"

using engine::Vec2;

namespace {

// Records the animation hooks it is told about.
class Hooked : public WalkEntity {
public:
    void onAnimIdle() override { hooks.push_back(STATE_IDLE); }
    void onAnimRun() override { hooks.push_back(STATE_RUN); }
    void onAnimJumpUp() override { hooks.push_back(STATE_JUMP_UP); }
    void onAnimJumpDown() override { hooks.push_back(STATE_JUMP_DOWN); }
    void onAnimLanding() override { hooks.push_back(STATE_LANDING); }
    bool isAllowStateChange(int state) override { return state != refused; }

    std::vector<int> hooks;
    // Matches none of the five hooked states, 0 to 4, so none of them is refused until a test sets
    // this.
    int refused = -100;
};

class WalkEntityTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::reset(); }
    Hooked w;
};

TEST_F(WalkEntityTest, DefaultsAreTheStandardCharacter) {
    EXPECT_EQ(w.getShapeType(), Entity::SHAPE_CHAR);
    EXPECT_EQ(w.getContentSize(), engine::Size(40, 96));
    EXPECT_EQ(w.getWalkSpeed(), 400);
    EXPECT_EQ(w.getJumpSpeed(), 797);
    EXPECT_EQ(w.getState(), WalkEntity::STATE_NONE);
}

TEST_F(WalkEntityTest, MoveFollowsTheSlope) {
    struct Row {
        float slope;
        bool left, right;
        float vx, vy;
    };
    // At speed 400 and slope 0.5, vx is 400 x cos 0.5 = 351.03. Uphill vy is 400 x sin 0.25 =
    // 98.96, downhill vy is -400 x sin 0.5 = -191.77.
    const Row rows[] = {
        {0, true, true, 0, 7},  // both flags cancel
        {0, false, true, 400, 7},
        {0.5f, false, true, 351.03f, 98.96f},     // uphill: half the angle
        {0.5f, true, false, -351.03f, -191.77f},  // downhill: the whole angle
        {-0.5f, true, false, -351.03f, 98.96f},
        {0.5f, true, true, 0, 0},  // uphill rule first: vy 0
    };
    for (const Row& row : rows) {
        // Set again for each row, because setMove leaves vy alone on flat ground: the expected 7
        // must come from here and not from the row before.
        w.setV(3, 7);
        w._setSlope(row.slope);
        w.setMove(row.left, row.right);
        EXPECT_NEAR(w.getV().x, row.vx, 0.01) << row.slope << row.left << row.right;
        EXPECT_NEAR(w.getV().y, row.vy, 0.01) << row.slope << row.left << row.right;
    }
}

TEST_F(WalkEntityTest, NoDirectionKeepsTheVelocity) {
    w.setV(123, 45);
    w._setSlope(0.3f);
    w.setMove(false, false);
    EXPECT_EQ(w.getV(), Vec2(123, 45));
}

TEST_F(WalkEntityTest, JumpsOnlyFromTheGround) {
    w._setOnGround(true);
    // Zero asks for the default speed of 797, another value replaces it. In the air the call
    // changes nothing, so vy stays -20 below.
    w.jump(0);
    EXPECT_EQ(w.getV().y, 797);
    w.jump(500);
    EXPECT_EQ(w.getV().y, 500);
    w._setOnGround(false);
    w.setVY(-20);
    w.jump(0);
    EXPECT_EQ(w.getV().y, -20);
}

TEST_F(WalkEntityTest, StepDerivesTheState) {
    w._setOnGround(true);
    w.update(0.016f);
    EXPECT_EQ(w.getState(), WalkEntity::STATE_IDLE);
    w.setVX(6);
    w.update(0.016f);
    EXPECT_EQ(w.getState(), WalkEntity::STATE_RUN);
    w._setOnGround(false);
    w.setVY(1);
    w.update(0.016f);
    EXPECT_EQ(w.getState(), WalkEntity::STATE_JUMP_UP);
    // Off the ground, vy 0 already counts as falling; rising needs a positive vy.
    w.setVY(0);
    w.update(0.016f);
    EXPECT_EQ(w.getState(), WalkEntity::STATE_JUMP_DOWN);
    w.onLanding(nullptr);
    EXPECT_EQ(w.getState(), WalkEntity::STATE_LANDING);
    EXPECT_EQ(w.hooks, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(WalkEntityTest, LockHoldsTheStateUntilItRunsOut) {
    w._setOnGround(true);
    w.update(0.1f);
    w.disableAnimationChange(0.3f);
    w._setOnGround(false);
    w.setVY(300);
    w.update(0.1f);
    w.update(0.1f);
    w.onLanding(nullptr);
    // Even a forced change is turned down while the lock holds.
    w.changeState(WalkEntity::STATE_RUN, true);
    EXPECT_EQ(w.getState(), WalkEntity::STATE_IDLE);
    // 0.1 + 0.1 + 0.11 = 0.31 passes the 0.3 s lock, and this same update already derives the new
    // state from the ground flag and vy 300.
    w.update(0.11f);
    EXPECT_EQ(w.getState(), WalkEntity::STATE_JUMP_UP);
}

TEST_F(WalkEntityTest, VetoKeepsTheState) {
    w._setOnGround(true);
    w.update(0.1f);
    w.refused = WalkEntity::STATE_RUN;
    w.setVX(100);
    w.update(0.1f);
    EXPECT_EQ(w.getState(), WalkEntity::STATE_IDLE);
}

TEST_F(WalkEntityTest, ForcedChangeRunsTheHookAgain) {
    w.changeState(WalkEntity::STATE_JUMP_UP, false);
    w.changeState(WalkEntity::STATE_JUMP_UP, false);
    EXPECT_EQ(w.hooks.size(), 1u);
    w.changeState(WalkEntity::STATE_JUMP_UP, true);
    EXPECT_EQ(w.hooks, (std::vector<int>{2, 2}));
    // Forcing STATE_NONE takes effect without calling a recorded hook.
    w.changeState(WalkEntity::STATE_NONE, true);
    EXPECT_EQ(w.getState(), WalkEntity::STATE_NONE);
    EXPECT_EQ(w.hooks.size(), 2u);
}

TEST_F(WalkEntityTest, SlidesOffABlockEdgeBeyondOnePixel) {
    Entity block;
    block.setRect(40, 20);
    block.setPosition(78, 0);  // right side at 98
    struct Row {
        float x;
        float vx;
    };
    // The block spans 58 to 98 and the walker's centre is what counts. 100 is 2 past the right
    // side and 56.5 is 1.5 past the left, so both slide outwards at 100; 98.5 and 57.5 are only
    // 0.5 past and keep 5.
    const Row rows[] = {{100, 100}, {98.5f, 5}, {56.5f, -100}, {57.5f, 5}};
    for (const Row& row : rows) {
        w.setPosition(row.x, 50);
        w.setVX(5);
        w.onEdge(&block);
        w._reset();
        EXPECT_EQ(w.getV().x, row.vx) << row.x;
        EXPECT_EQ(w._getEdgeStatic(), nullptr);
    }
}

}  // namespace
