/*
 * Steps a small scene frame by frame and checks how actions are found, stopped, paused and
 * released. The fixture puts a scene with one node on the Director; tests hand actions to nodes,
 * push time through the HeadlessDriver and then read positions, counts and tags. Counts come both
 * from a node and from the manager, so an action left behind by a removed or finished node still
 * shows up in the total. Actions move only when the driver steps, so what is set up between two
 * steps decides the result.
 */
#include "engine/actions/ActionManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

using namespace engine;

namespace {

class ActionManagerTest : public testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    ActionManager* manager() const { return Director::getInstance()->getActionManager(); }
    Action* tagged(Action* action, int tag) {
        action->setTag(tag);
        return action;
    }

    HeadlessDriver driver;
    // Plain pointers without a retain: the Director keeps the running scene and the scene keeps
    // the node.
    Scene* scene = nullptr;
    Node* node = nullptr;
};

}  // namespace

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    Node* other = Node::create();
    scene->addChild(other);
    // Two actions on the node share tag 7, and a lookup has to return the one added first. The
    // same tag on the other node proves that tags are matched per node.
    Action* first = node->runAction(tagged(DelayTime::create(5), 7));
    node->runAction(tagged(DelayTime::create(5), 7));
    node->runAction(tagged(DelayTime::create(5), 8));
    other->runAction(tagged(DelayTime::create(5), 7));
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 4u);
    EXPECT_EQ(node->getActionByTag(7), first);
    EXPECT_EQ(node->getActionByTag(9), nullptr);

    // Stopping by tag takes one action, so 3 becomes 2 and the lookup now finds the second 7.
    // Stopping all by tag then leaves just tag 8.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u) << "only the first with the tag";
    EXPECT_NE(node->getActionByTag(7), nullptr);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u) << "other nodes keep theirs";

    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, AFinishedActionIsGoneBeforeTheFramesCallbacks) {
    std::vector<size_t> seen;
    bool stopped = false;
    struct Probe : DelayTime {
        bool* stopped = nullptr;
        void stop() override {
            *stopped = true;
            DelayTime::stop();
        }
    };
    auto* probe = new Probe;
    probe->initWithDuration(0.5f);
    probe->stopped = &stopped;
    probe->autorelease();
    node->runAction(probe);
    // The watcher runs after the actions of the same frame. Five steps of 0.1 s reach the 0.5 s
    // duration in the fifth, so that frame already counts 0 instead of 1.
    node->schedule([&](float) { seen.push_back(node->getNumberOfRunningActions()); }, "watch");
    driver.step(5, 0.1f);
    EXPECT_EQ(seen, (std::vector<size_t>{1, 1, 1, 1, 0}));
    EXPECT_TRUE(stopped);
}

TEST_F(ActionManagerTest, ActionsOfAPausedNodeWaitAndResume) {
    node->runAction(MoveBy::create(1, Vec2(10, 0)));
    // Two steps cover 0.5 s of the 1 s move, so x is 5. The four paused frames add nothing, and
    // after resume another 0.5 s completes both moves at (10, 10).
    driver.step(2, 0.25f);
    node->pause();
    driver.step(4, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
    node->runAction(MoveBy::create(0.5f, Vec2(0, 10)));
    driver.step(1, 0.25f);
    EXPECT_EQ(node->getPositionY(), 0) << "added while paused: paused too";
    node->resume();
    driver.step(2, 0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

TEST_F(ActionManagerTest, ActionsOfANodeOutsideTheSceneStartOnEnter) {
    Node* loose = Node::create();
    // The node has no parent yet, so this reference keeps it alive while frames pass and the
    // autorelease pool drains.
    loose->retain();
    loose->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    driver.step(3, 0.25f);
    EXPECT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose);
    driver.step(2, 0.25f);
    EXPECT_EQ(loose->getPositionX(), 10);
    loose->release();
}

TEST_F(ActionManagerTest, ChangesFromInsideAStepAreSafe) {
    Node* victim = Node::create();
    scene->addChild(victim);
    victim->runAction(MoveBy::create(1, Vec2(10, 0)));
    std::vector<float> laterX;
    // Frame 1: removes another running node, stops one of its own actions and
    // adds a new one, which first steps in the next frame.
    node->runAction(CallFunc::create([&] {
        // Removing the victim must also drop its action from the manager, which the total of 0 at
        // the end confirms.
        victim->removeFromParent();
        node->stopActionByTag(3);
        node->runAction(MoveBy::create(0.2f, Vec2(20, 0)));
    }));
    node->runAction(tagged(RotateBy::create(1, 90), 3));
    node->runAction(CallFunc::create([&] { laterX.push_back(node->getPositionX()); }));
    driver.step(1, 0.1f);
    // The last callback of frame 1 still reads x = 0, so the move added earlier in that frame has
    // not stepped. It is the one action left, and two more steps of 0.1 s finish its 0.2 s at x =
    // 20.
    EXPECT_EQ(laterX, std::vector<float>{0});
    EXPECT_EQ(node->getRotation(), 0) << "stopped before its turn";
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    driver.step(2, 0.1f);
    EXPECT_EQ(node->getPositionX(), 20);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, TheManagerHoldsItsActionsUntilTheyEnd) {
    Action* move = MoveBy::create(0.2f, Vec2(1, 0));
    // The test's own reference makes the count readable after the manager drops the action. The
    // count goes from 2 (test and manager) after the first frame to 1 once the 0.2 s are over.
    move->retain();
    node->runAction(move);
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(move);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u) << "a running action is not shared";
    EXPECT_TRUE(driver.logContains("already running"));
    driver.step(1, 0.1f);  // the pool let go
    EXPECT_EQ(move->getReferenceCount(), 2u);
    driver.step(1, 0.1f);
    EXPECT_EQ(move->getReferenceCount(), 1u);
    EXPECT_EQ(move->getTarget(), nullptr);
    move->release();
}
