#include <gtest/gtest.h>

#include "framework/ui/Clip.h"
#include "minigames/MiniFixture.h"
#include "minigames/SnakeHead.h"
#include "minigames/SnakePart.h"

namespace {

constexpr float CELL = 40;

// A head at (0, 0) facing right with `parts` segments behind it in a row,
// stepped by hand (no world).
class SnakeBody : public MiniFixture {
protected:
    void build(int parts, float speed) {
        head_ = new SnakeHead(static_cast<int>(CELL));
        head_->placeAt(engine::Vec2(0, 0));
        head_->setDir(1, 0);
        SnakePart* ahead = head_;
        for (int i = 1; i <= parts; ++i) {
            auto* part = new SnakePart(static_cast<int>(CELL), i == parts);
            part->placeAt(engine::Vec2(-CELL * static_cast<float>(i), 0));
            ahead->setNext(part, true);
            owned_.push_back(part);
            ahead = part;
        }
        head_->setSpeed(speed);
    }
    void TearDown() override {
        for (SnakePart* part : owned_) part->release();
        if (head_) head_->release();
        MiniFixture::TearDown();
    }
    /// One frame of dt on the head alone.
    void tick(float dt) { head_->update(dt); }
    /// Just past one step interval.
    void stepOnce() { tick(head_->getStepInterval() + 0.01f); }

    SnakeHead* head_ = nullptr;
    std::vector<SnakePart*> owned_;
};

TEST_F(SnakeBody, EachSegmentFollowsThePathOfTheOneAhead) {
    build(3, 2);
    stepOnce();
    head_->setDir(0, 1);
    stepOnce();
    stepOnce();
    // Head went right once, then up twice; the turn travels down one segment per step.
    std::vector<engine::Vec2> cells;
    for (SnakePart* p = head_; p; p = p->getNext()) cells.push_back(p->getTarget() * (1 / CELL));
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], engine::Vec2(1, 2));
    EXPECT_EQ(cells[1], engine::Vec2(1, 1));
    EXPECT_EQ(cells[2], engine::Vec2(1, 0));
    EXPECT_EQ(cells[3], engine::Vec2(0, 0));
}

TEST_F(SnakeBody, NeverReversesNotEvenThroughTwoQuickTurns) {
    build(2, 2);
    stepOnce();
    head_->setDir(-1, 0);
    EXPECT_EQ(head_->getDir(), engine::Vec2(1, 0));
    // Up then left within one step: the last step made was still to the right.
    head_->setDir(0, 1);
    head_->setDir(-1, 0);
    EXPECT_EQ(head_->getDir(), engine::Vec2(0, 1));
    stepOnce();
    head_->setDir(0, -1);
    EXPECT_EQ(head_->getDir(), engine::Vec2(0, 1));
    head_->setDir(-1, 0);
    EXPECT_EQ(head_->getDir(), engine::Vec2(-1, 0));
}

TEST_F(SnakeBody, StepsComeEveryIntervalAndTheLookAheadComesFirst) {
    build(1, 2);
    int looks = 0;
    head_->setCallback([&](Entity*, int message) {
        if (message == SnakeHead::MESSAGE_LOOK_AHEAD) ++looks;
    });
    EXPECT_FLOAT_EQ(head_->getStepInterval(), 0.5f);
    tick(0.49f);
    EXPECT_EQ(looks, 0);
    tick(0.02f);
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(head_->getTarget(), engine::Vec2(CELL, 0));
    // A head killed by its look-ahead does not take the step.
    head_->setCallback([&](Entity*, int) { head_->die(); });
    stepOnce();
    EXPECT_EQ(head_->getState(), SnakeHead::STATE_DEAD);
    EXPECT_EQ(head_->getTarget(), engine::Vec2(CELL, 0));
}

TEST_F(SnakeBody, EatingMovesTheHeadAloneAndRestsOneInterval) {
    build(2, 2);
    head_->eat();
    EXPECT_EQ(head_->getState(), SnakeHead::STATE_EATING);
    EXPECT_EQ(head_->getTarget(), engine::Vec2(CELL, 0));
    EXPECT_EQ(head_->getNext()->getTarget(), engine::Vec2(-CELL, 0));
    // A level-up while eating keeps the pause and the new rhythm starts fresh.
    head_->setSpeed(4);
    EXPECT_EQ(head_->getState(), SnakeHead::STATE_EATING);
    tick(0.01f);
    EXPECT_EQ(head_->getState(), SnakeHead::STATE_MOVING);
    tick(0.2f);
    EXPECT_EQ(head_->getTarget(), engine::Vec2(CELL, 0));
    tick(0.06f);
    EXPECT_EQ(head_->getTarget(), engine::Vec2(2 * CELL, 0));
    EXPECT_FLOAT_EQ(head_->getNext()->getSpeed(), 4);
}

// Regression: a new speed (a level-up) used to put any head back to moving,
// so a dead snake crawled on and a paused one ran under the pause menu.
TEST_F(SnakeBody, SetSpeedRevivesNeitherADeadNorAStoppedHead) {
    // Plain functions, not member pointers: gcc 12 builds a wrong vptr check
    // for a call through a member pointer here once it optimises.
    struct Row {
        const char* name;
        void (*action)(SnakeHead&);
        int state;
    };
    const Row rows[] = {{"dead", [](SnakeHead& head) { head.die(); }, SnakeHead::STATE_DEAD},
                        {"stopped", [](SnakeHead& head) { head.stop(); }, SnakeHead::STATE_STOPPED}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        build(1, 2);
        row.action(*head_);
        head_->setSpeed(3);
        EXPECT_EQ(head_->getState(), row.state);
        const engine::Vec2 before = head_->getTarget();
        stepOnce();
        EXPECT_EQ(head_->getTarget(), before);
        head_->continues();
        EXPECT_EQ(head_->getState(),
                  row.state == SnakeHead::STATE_DEAD ? SnakeHead::STATE_DEAD : SnakeHead::STATE_MOVING);
        for (SnakePart* part : owned_) part->release();
        owned_.clear();
        head_->release();
        head_ = nullptr;
    }
}

TEST_F(SnakeBody, TheClipOffsetFollowsTheHead) {
    build(1, 2);
    const engine::Vec2 centre(0, 0);
    struct Row {
        int x, y;
        engine::Vec2 offset;
    };
    const Row rows[] = {{1, 0, {0, 10}}, {0, 1, {-10, 0}}, {-1, 0, {0, 10}}, {0, -1, {10, 0}}};
    for (const Row& row : rows) {
        head_->SnakePart::setDir(row.x, row.y);
        head_->setHeadRot();
        EXPECT_EQ(head_->getClip()->getPosition(), centre + row.offset) << row.x << "," << row.y;
    }
}

// The head's body list only records: it holds what it lists, in order, and
// the moving chain stays the `next` links.
TEST_F(SnakeBody, TheBodyListHoldsWhatIsAddedWithoutJoiningTheChain) {
    build(1, 2);
    auto* listed = new SnakePart(static_cast<int>(CELL), false);
    listed->placeAt(engine::Vec2(-5 * CELL, 0));
    head_->addBody(owned_.front());
    head_->addBody(nullptr);
    head_->addBody(listed);
    listed->release();  // the list keeps it
    ASSERT_EQ(head_->getBodies().size(), 2u);
    EXPECT_EQ(head_->getBodies()[0], owned_.front());
    EXPECT_EQ(head_->getBodies()[1], listed);
    EXPECT_EQ(listed->getReferenceCount(), 1u);
    stepOnce();
    EXPECT_EQ(listed->getTarget(), engine::Vec2(-5 * CELL, 0)) << "a listed body does not move with the chain";
    EXPECT_EQ(head_->getNext(), owned_.front());
    EXPECT_EQ(owned_.front()->getNext(), nullptr);
}

}  // namespace
