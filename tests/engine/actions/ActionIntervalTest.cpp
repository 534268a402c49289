/*
 * Checks the timing and end values of interval actions and of the composites built from them:
 * sequences, repeats, spawns and speed changes. Each test puts actions on a node in a running
 * scene, advances it by fixed time steps, and then reads the node or a list of frame numbers
 * written by callbacks. Most of the checks concern boundaries: an action must end on the frame
 * where its time is used up, land on its exact value, and pass any surplus time on to what
 * follows. The last tests stop or remove the node from inside its own callbacks.
 */
#include "engine/actions/ActionInterval.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60;

// Provides one node in a running scene and a frame counter shared by mark() and stepFrames().
// Recorded frame numbers are right only if time is advanced through stepFrames(), since calling
// the driver directly leaves the counter behind.
class ActionIntervalTest : public testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    /// A call that records the frame it ran in.
    CallFunc* mark(std::vector<int>* frames) {
        // The counter is read when the call runs, not when it is created. The vector is held by
        // pointer, so it must outlive the action.
        return CallFunc::create([this, frames] { frames->push_back(frame); });
    }
    /// Steps one frame at a time, counting frames from 1.
    void stepFrames(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so that a callback running during the very first step
            // records 1.
            ++frame;
            driver.step(1, dt);
        }
    }

    HeadlessDriver driver;
    Scene* scene = nullptr;
    Node* node = nullptr;
    int frame = 0;
};

}  // namespace

TEST_F(ActionIntervalTest, MoveByOverOneSecondLandsExactlyOnTheSixtiethFrame) {
    node->setPosition(10.1f, 20.7f);
    node->runAction(MoveBy::create(1, Vec2(100.3f, -50.9f)));
    stepFrames(1, FRAME);
    EXPECT_NEAR(node->getPositionX(), 10.1f + 100.3f / 60, 1e-4f) << "the first step advances in its own frame";
    // That makes 59 frames, so the action must still be running just short of its target; the
    // sixtieth ends it.
    stepFrames(58, FRAME);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_LT(node->getPositionX(), 110.4f);
    stepFrames(1, FRAME);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The expected value is formed by the same float addition of start and offset, which is why an
    // exact comparison is possible.
    EXPECT_EQ(node->getPosition(), Vec2(10.1f, 20.7f) + Vec2(100.3f, -50.9f));
}

TEST_F(ActionIntervalTest, EveryPropertyActionEndsOnItsExactValue) {
    // One property action: setup gives the node its start value, make creates the action, and
    // check reads the end value. Putting them in functions lets each row work on a fresh node.
    struct Row {
        const char* name;
        std::function<void(Node*)> setup;
        std::function<Action*()> make;
        std::function<void(Node*)> check;
    };
    // Some end values need working out. Turning from 170 to -170 takes the short way, 20 degrees
    // forward, and ends at 190. Turning by -370 from 10 gives -360, with no wrapping to 0. ScaleBy
    // multiplies, so (2, 3) by 0.5 gives (1, 1.5). TintBy holds each channel within 0 to 255, so
    // 200 + 100 becomes 255 and 10 - 50 becomes 0.
    const Row rows[] = {
        {"MoveTo", [](Node* n) { n->setPosition(0.1f, 0.2f); }, [] { return MoveTo::create(0.7f, Vec2(33.3f, -0.3f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(33.3f, -0.3f)); }},
        {"ScaleTo", [](Node* n) { n->setScale(0.3f); }, [] { return ScaleTo::create(0.7f, 1.1f, -0.7f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 1.1f);
             EXPECT_EQ(n->getScaleY(), -0.7f);
         }},
        {"ScaleBy", [](Node* n) { n->setScale(2, 3); }, [] { return ScaleBy::create(0.7f, 0.5f); },
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 1);
             EXPECT_FLOAT_EQ(n->getScaleY(), 1.5f);
         }},
        {"RotateTo short way", [](Node* n) { n->setRotation(170); }, [] { return RotateTo::create(0.7f, -170); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 190); }},
        {"RotateTo exact", [](Node* n) { n->setRotation(-30); }, [] { return RotateTo::create(0.7f, 45.3f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 45.3f); }},
        {"RotateBy", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(0.7f, -370); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -360); }},
        {"FadeOut", [](Node* n) { n->setOpacity(77); }, [] { return FadeOut::create(0.7f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.7f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeTo", [](Node* n) { n->setOpacity(255); }, [] { return FadeTo::create(0.7f, 100); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        {"TintTo", [](Node* n) { n->setColor(Color3B::WHITE); }, [] { return TintTo::create(0.7f, 60, 60, 61); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(60, 60, 61)); }},
        {"TintBy clamps", [](Node* n) { n->setColor(Color3B(200, 10, 100)); },
         [] { return TintBy::create(0.7f, 100, -50, 5); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 0, 105)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Node* n = Node::create();
        scene->addChild(n);
        row.setup(n);
        n->runAction(row.make());
        // At 60 frames a second, 0.7 s is 42 frames: after 41 the action must still be running,
        // and one more must finish it.
        driver.step(41, FRAME);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        driver.step(1, FRAME);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        row.check(n);
    }
}

TEST_F(ActionIntervalTest, SequenceCarriesTheLeftoverOfOneStepIntoTheNext) {
    // Each move covers 100 in 0.5 s, that is 20 per 0.1 s. Steps of 0.3 s do not fit the 0.5 s
    // boundary: the second step spends 0.2 s finishing the first move and 0.1 s on the next,
    // giving x = 100 and y = 20. Dropping the surplus would leave y at 0.
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 100))));
    stepFrames(1, 0.3f);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3f);
    stepFrames(1, 0.3f);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_NEAR(node->getPositionY(), 20, 1e-3f) << "0.1 s of the step went to the second move";
    stepFrames(1, 0.3f);
    EXPECT_NEAR(node->getPositionY(), 80, 1e-3f);
    stepFrames(1, 0.3f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionIntervalTest, CallsInsideASequenceRunOnTheirExactFrame) {
    std::vector<int> delayDone, a, b, c;
    // The calls are due at 0.2, 0.4 and 0.5 s, which are frames 2, 4 and 5. As 0.1 has no exact
    // float form, the sums carry rounding errors, and these must not push a call into the next
    // frame. The two extra steps at the end show that no call runs twice.
    node->runAction(Sequence::create(
        {DelayTime::create(0.2f), mark(&a), DelayTime::create(0.2f), mark(&b), DelayTime::create(0.1f), mark(&c)}));
    node->runAction(Sequence::create(DelayTime::create(0.5f), mark(&delayDone)));
    stepFrames(7, 0.1f);
    EXPECT_EQ(a, std::vector<int>{2});
    EXPECT_EQ(b, std::vector<int>{4});
    EXPECT_EQ(c, std::vector<int>{5});
    EXPECT_EQ(delayDone, std::vector<int>{5}) << "five steps of 0.1 s make 0.5 s";
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionIntervalTest, DelayOfOneSecondEndsOnFrameSixtyAtSixtyHertz) {
    std::vector<int> done;
    node->runAction(Sequence::create(DelayTime::create(1), mark(&done)));
    // One frame short of the second, the callback must not have run yet.
    stepFrames(59, FRAME);
    EXPECT_TRUE(done.empty());
    stepFrames(1, FRAME);
    EXPECT_EQ(done, std::vector<int>{60});
}

TEST_F(ActionIntervalTest, SequenceWithAZeroLengthStartRunsItAtOnce) {
    std::vector<int> first;
    // A trailing null (an old habit) is skipped.
    node->runAction(
        Sequence::create(mark(&first), Place::create(Vec2(5, 5)), MoveBy::create(0.2f, Vec2(10, 0)), nullptr));
    stepFrames(1, 0.1f);
    EXPECT_EQ(first, std::vector<int>{1});
    // Place puts the node at x = 5 and the move starts from there in the same frame: half of its
    // 0.2 s has passed, so x is 5 + 5 = 10.
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4f);
}

TEST_F(ActionIntervalTest, RepeatRunsTheCountAndLandsOnTheSum) {
    std::vector<int> calls;
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), mark(&calls)), 3));
    // Four rounds of 0.25 s make 1 s, or ten steps, while the repeat above is done after three.
    // That is why exactly one action is left after nine steps. The round ends fall between steps,
    // so x reaches exactly 40 only if no round loses time or distance.
    node->runAction(Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 4));
    stepFrames(9, 0.1f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(1, 0.1f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(node->getPositionX(), 40);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionIntervalTest, RepeatForeverNeverFinishesAndKeepsItsRhythm) {
    std::vector<int> calls;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), mark(&calls))));
    stepFrames(10, 0.1f);
    // The calls are due at 0.25, 0.5, 0.75 and 1 s, which fall in steps 3, 5, 8 and 10. If each
    // round started afresh at a step, they would come every third step instead.
    EXPECT_EQ(calls, (std::vector<int>{3, 5, 8, 10})) << "the surplus of each run starts the next";
    stepFrames(990, 0.1f);
    // A thousand steps of 0.1 s are 100 s, and one call every 0.25 s makes 400, so the rhythm must
    // not drift over a long run.
    EXPECT_EQ(calls.size(), 400u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionIntervalTest, SpeedScalesTheInnerTime) {
    node->runAction(Speed::create(MoveBy::create(1, Vec2(60, 0)), 2));
    // At double speed the 1 s move needs only 30 frames, so it must still be running after 29.
    stepFrames(29, FRAME);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(1, FRAME);
    EXPECT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionIntervalTest, SpawnEndsWithItsLongestChild) {
    node->runAction(Spawn::create({MoveBy::create(1, Vec2(60, 0)), FadeOut::create(0.5f)}));
    // At 0.5 s the fade is complete and the move is halfway, at x = 30. The spawn counts as one
    // action and stays until the move ends too.
    stepFrames(30, FRAME);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(30, FRAME);
    EXPECT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionIntervalTest, ConcurrentMovesAddUp) {
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    // Both moves act on the same position at once. Each has to add its own share to what is there;
    // if one wrote its start plus its own progress, it would wipe out the other's part.
    node->runAction(MoveBy::create(0.5f, Vec2(0, 30)));
    stepFrames(60, FRAME);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3f);
}

TEST_F(ActionIntervalTest, BlinkTogglesAndGivesBackTheVisibility) {
    node->runAction(Blink::create(1, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        stepFrames(1, 0.2f);
        seen.push_back(node->isVisible());
    }
    // Two blinks in 1 s last 0.5 s each, hidden in the first half and shown in the second. The
    // samples at 0.2, 0.4, 0.6 and 0.8 s therefore alternate, starting with hidden.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    stepFrames(1, 0.2f);
    EXPECT_TRUE(node->isVisible());
    // A node that was hidden before the blink must be hidden again when the blink is stopped
    // midway, so the earlier state has to be remembered rather than set to visible.
    node->setVisible(false);
    node->runAction(Blink::create(1, 3));
    stepFrames(2, 0.2f);
    node->stopAllActions();
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionIntervalTest, ReversedSequenceComesBackHome) {
    node->setPosition(5, 5);
    Sequence* out = Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), DelayTime::create(0.1f),
                                     EaseSineIn::create(MoveBy::create(0.2f, Vec2(0, 10))));
    // The reverse plays the children backwards and in the opposite order, including the delay and
    // the eased move. Out and back take 0.5 s each, which is the ten steps below.
    node->runAction(Sequence::create(out, out->reverse()));
    stepFrames(10, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 5, 1e-4f);
    // Place has no reverse, and one such child makes the whole sequence irreversible. Callers must
    // expect null here.
    EXPECT_EQ(Sequence::create(Place::create(Vec2()), DelayTime::create(1))->reverse(), nullptr)
        << "a child without a reverse";
}

TEST_F(ActionIntervalTest, ACallThatStopsItsNodeEndsTheWholeComposite) {
    std::vector<int> after;
    node->runAction(Sequence::create(
        {DelayTime::create(0.1f), CallFunc::create([this] { node->stopAllActions(); }), mark(&after)}));
    // The same from inside a repeat, which must not start another round once its node has been
    // stopped.
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { node->stopAllActions(); }))));
    stepFrames(3, 0.1f);
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionIntervalTest, RemoveSelfInASequenceFreesTheNodeSafely) {
    std::vector<int> after;
    bool destroyed = false;
    struct Watched : Node {
        // The destructor writes through this pointer, so it must be set before the node can be
        // destroyed.
        bool* flag = nullptr;
        ~Watched() override { *flag = true; }
    };
    auto* watched = new Watched;
    watched->flag = &destroyed;
    // Gives up the reference held from new, so that the scene is what keeps the node alive and
    // removal from it leads to destruction.
    watched->autorelease();
    scene->addChild(watched);
    watched->runAction(Sequence::create(DelayTime::create(0.2f), RemoveSelf::create(), mark(&after)));
    // A second action, still far from its end when the node goes at 0.2 s. It must be dropped
    // along with the node, which the count of zero in the action manager confirms.
    watched->runAction(MoveBy::create(1, Vec2(10, 0)));
    stepFrames(1, 0.1f);
    EXPECT_FALSE(destroyed);
    stepFrames(1, 0.1f);
    // The removal falls due in this step, and the node must be destroyed by the end of it, though
    // its own sequence was running when it was removed.
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}
