/*
 * Exercises the node tree through a headless driver: child order, reference counts, lifecycle
 * hooks, scheduling, transforms, colour cascade and visiting. The fixture makes a new scene the
 * running one; its tests hang nodes under that scene or keep them apart, step frames by hand and
 * compare what the callbacks recorded. Created nodes start out owned by the autorelease pool,
 * which a driver step empties, so a node that must outlive a step needs a parent or a retain
 * first.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60;

// Records its lifecycle hooks and its destruction into a shared list.
class Probe : public Node {
public:
    Probe(std::string name, std::vector<std::string>* events) : label_(std::move(name)), events_(events) {}
    // Hands the reference from new to the pool, so the probe comes back with a count of 1 that the
    // caller must not release without a retain of its own.
    static Probe* create(const std::string& name, std::vector<std::string>* events) {
        auto* probe = new Probe(name, events);
        probe->autorelease();
        return probe;
    }
    ~Probe() override {
        if (events_) events_->push_back("delete:" + label_);
    }
    void onEnter() override {
        Node::onEnter();
        events_->push_back("enter:" + label_);
    }
    void onExit() override {
        Node::onExit();
        events_->push_back("exit:" + label_);
    }
    // Records before the base hook, unlike enter and exit. The base walks the children, so a
    // parent's cleanup line comes ahead of its child's.
    void cleanup() override {
        events_->push_back("cleanup:" + label_);
        Node::cleanup();
    }

private:
    std::string label_;
    // Not owned. The list has to outlive the probe, because even the destructor appends to it.
    std::vector<std::string>* events_;
};

class NodeTest : public testing::Test {
protected:
    // Nodes added to this scene run at once, with no step in between, so the scene has to be the
    // running one before a test body starts.
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // Takes the children as getChildren hands them out and sorts nothing, so a comparison with the
    // result also tests that the list is already in z-order when read.
    std::vector<std::string> names(const Node* parent) const {
        std::vector<std::string> out;
        for (const Node* child : parent->getChildren()) out.push_back(child->getName());
        return out;
    }

    // As a member it is built before SetUp, so it is in place when the director is first used.
    HeadlessDriver driver;
    Scene* scene = nullptr;
};

// The tolerance absorbs float rounding from the rotations. A failure is reported at the lines in
// here, so the "x" and "y" tags tell which coordinate was off.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

}  // namespace

TEST_F(NodeTest, ChildrenSortByZThenOrderOfArrival) {
    Node* parent = Node::create();
    // The names carry the starting z, so the expected order can be read off: both -1 rows first,
    // then a0, c0 and f0 in order of arrival, then d2.
    const struct {
        const char* name;
        int z;
    } rows[] = {{"a0", 0}, {"b-1", -1}, {"c0", 0}, {"d2", 2}, {"e-1", -1}, {"f0", 0}};
    for (const auto& row : rows) parent->addChild(Node::create(), row.z, row.name);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b-1", "e-1", "a0", "c0", "f0", "d2"}));

    // A changed z-order puts the child on top of the siblings sharing it.
    parent->getChildByName("a0")->setLocalZOrder(2);
    parent->getChildByName("b-1")->setLocalZOrder(0);
    // a0 moves to 2 and lands behind d2, although it was added first; b-1 moves to 0 and lands
    // behind f0. A new z counts as a new arrival.
    EXPECT_EQ(names(parent), (std::vector<std::string>{"e-1", "c0", "f0", "b-1", "d2", "a0"}));
}

TEST_F(NodeTest, ParentRetainsChildrenAndReleasesThemOnRemoval) {
    std::vector<std::string> events;
    Node* parent = Node::create();
    // This parent is in no scene, so without its own reference it would go with the pool in the
    // step below.
    parent->retain();
    Probe* child = Probe::create("child", &events);
    parent->addChild(child, 0, 7);
    // One reference belongs to the pool and one to the parent.
    EXPECT_EQ(child->getReferenceCount(), 2u);
    driver.step();  // the pool lets go of its reference
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(child->getParent(), parent);

    parent->removeChildByTag(7);
    // The parent held the last reference, so removal destroys the child at once. No exit line
    // appears, because the child was in no running scene.
    EXPECT_EQ(events, (std::vector<std::string>{"cleanup:child", "delete:child"}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->release();
}

TEST_F(NodeTest, AddChildRefusesBadRequests) {
    Node* parent = Node::create();
    Node* other = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    other->addChild(child);   // already has a parent
    // The parent has no parent itself, so only a check along the ancestors can refuse this one.
    child->addChild(parent);  // would make a cycle
    parent->addChild(parent);
    parent->addChild(nullptr);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_TRUE(driver.logContains("already has a parent"));
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningTree) {
    std::vector<std::string> events;
    Probe* parent = Probe::create("parent", &events);
    parent->addChild(Probe::create("child", &events));
    EXPECT_FALSE(parent->isRunning());

    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_EQ(parent->getScene(), scene);
    // Each override records after the base hook, which has already walked
    // the children.
    EXPECT_EQ(events, (std::vector<std::string>{"enter:child", "enter:parent"}));

    events.clear();
    parent->retain();
    // With false the probes leave the scene but get no cleanup, so only exit lines follow.
    scene->removeChild(parent, false);
    EXPECT_EQ(events, (std::vector<std::string>{"exit:child", "exit:parent"}));
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(parent->getScene(), nullptr);

    events.clear();
    scene->addChild(parent);
    // Leaves two references, the scene's and the pool's. The removal below drops the scene's, so
    // the node lives on until the step.
    parent->release();
    parent->removeFromParentAndCleanup(true);
    EXPECT_EQ(events, (std::vector<std::string>{"enter:child", "enter:parent", "exit:child", "exit:parent",
                                                "cleanup:parent", "cleanup:child"}));
    events.clear();
    driver.step();  // the pool held the last reference
    // The probe's destructor body runs before that of its Node base, so the parent's line is
    // first. The base then cleans up the child, for the second time, and lets go of it.
    EXPECT_EQ(events, (std::vector<std::string>{"delete:parent", "cleanup:child", "delete:child"}));
}

TEST_F(NodeTest, PauseFreezesOnlyThisNode) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int parentTicks = 0, childTicks = 0;
    parent->schedule([&](float) { ++parentTicks; }, "tick");
    child->schedule([&](float) { ++childTicks; }, "tick");
    parent->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    child->runAction(MoveBy::create(1.0f, Vec2(60, 0)));

    // Six frames of 1/60 s at 60 units per second move each node by 6.
    driver.step(6, FRAME);
    parent->pause();
    EXPECT_TRUE(parent->isPaused());
    EXPECT_FALSE(child->isPaused());
    driver.step(6, FRAME);
    EXPECT_EQ(parentTicks, 6);
    EXPECT_EQ(childTicks, 12);
    EXPECT_NEAR(parent->getPositionX(), 6, 1e-3);
    EXPECT_NEAR(child->getPositionX(), 12, 1e-3);

    parent->resume();
    driver.step(6, FRAME);
    EXPECT_EQ(parentTicks, 12);
    // The action goes on from where it stopped: 6 units before the pause and 6 after, with the
    // paused frames not counted.
    EXPECT_NEAR(parent->getPositionX(), 12, 1e-3);
}

TEST_F(NodeTest, CallbacksOfANodeOutsideTheSceneWaitUntilItEnters) {
    Node* node = Node::create();
    // No parent holds the node yet, and the step below empties the pool.
    node->retain();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    driver.step(3, FRAME);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(node->getPositionX(), 0);

    scene->addChild(node);
    driver.step(3, FRAME);
    EXPECT_EQ(ticks, 3);
    EXPECT_NEAR(node->getPositionX(), 3, 1e-3);

    // Leaving the scene pauses it again; coming back resumes it.
    scene->removeChild(node, false);
    // The removal without cleanup kept the timer, so ticks stays at 3 here and reaches 4 one frame
    // after the return.
    driver.step(3, FRAME);
    EXPECT_EQ(ticks, 3);
    scene->addChild(node);
    driver.step(1, FRAME);
    EXPECT_EQ(ticks, 4);
    node->release();
}

TEST_F(NodeTest, DestroyedNodeLeavesNothingBehind) {
    std::vector<std::string> events;
    // Made with new and not handed to the pool, so the release below destroys it at that very line
    // and not at a later step.
    Node* parent = new Node();
    Probe* kept = Probe::create("kept", &events);
    kept->retain();
    parent->addChild(kept);
    scene->addChild(parent);
    int ticks = 0;
    parent->schedule([&](float) { ++ticks; }, "tick");
    parent->scheduleUpdate();
    parent->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    driver.step();

    // Without cleanup the timer, the update and the action are still registered, which leaves it
    // to the node's destructor to take them out.
    scene->removeChild(parent, false);
    parent->release();  // the creator's reference: the node goes now
    // Any entry left behind would call into the destroyed node during these frames.
    driver.step(5);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(kept->getParent(), nullptr);
    // It had three references: the pool's went in the first step, the parent's with the parent,
    // and the test's own remains.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // The cleanup line comes from the parent's destruction, as the removal asked for none.
    EXPECT_EQ(events, (std::vector<std::string>{"enter:kept", "exit:kept", "cleanup:kept"}));
    kept->release();
}

// One node setup with a point in its own space, the same point in world space, and the bounding
// box in the parent's space. The node under test has no parent, so that is world space too.
struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    Size size;
    // The rotation is in degrees, clockwise.
    float scaleX, scaleY, rotation;
    Vec2 local;
    Vec2 world;
    Rect box;
};

class NodeTransform : public testing::TestWithParam<TransformCase> {};

TEST_P(NodeTransform, MapsPointsAndBoundingBox) {
    const TransformCase& c = GetParam();
    // This suite does not derive from NodeTest, so it brings its own driver.
    HeadlessDriver driver;
    Node* node = Node::create();
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setContentSize(c.size);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    expectNear(node->convertToWorldSpace(c.local), c.world);
    expectNear(node->convertToNodeSpace(c.world), c.local);
    Rect box = node->getBoundingBox();
    expectNear(box.origin, c.box.origin);
    EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3);
    EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3);
}

// A point maps by taking off the anchor offset, scaling, rotating and adding the position. In
// "mirrored" the offset is (10, 5), so local x 0 becomes (0 - 10) * -1 + 100 = 110, while the box
// still spans 90 to 110. In "rotated_about_anchor" the point (20, 5) is (10, 0) from the anchor,
// turns to (0, -10) and ends at (50, 40); the 20 by 10 box becomes 10 by 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    testing::Values(
        TransformCase{"plain", {10, 20}, {0, 0}, {30, 40}, 1, 1, 0, {5, 5}, {15, 25}, {10, 20, 30, 40}},
        TransformCase{"anchor_centre", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, {0, 0}, {90, 45}, {90, 45, 20, 10}},
        // A negative x scale mirrors around the anchor.
        TransformCase{"mirrored", {100, 50}, {0.5f, 0.5f}, {20, 10}, -1, 1, 0, {0, 0}, {110, 45}, {90, 45, 20, 10}},
        TransformCase{"scaled", {0, 0}, {0, 0}, {10, 10}, 2, 3, 0, {1, 1}, {2, 3}, {0, 0, 20, 30}},
        // 90 degrees clockwise with y up: +x goes to -y.
        TransformCase{"rotated_90_clockwise", {0, 0}, {0, 0}, {20, 10}, 1, 1, 90, {1, 0}, {0, -1}, {0, -20, 10, 20}},
        TransformCase{
            "rotated_about_anchor", {50, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 90, {20, 5}, {50, 40}, {45, 40, 10, 20}}),
    [](const testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

TEST_F(NodeTest, NestedTransformsRoundTrip) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setScaleX(-1);
    parent->addChild(child);
    scene->addChild(parent);

    // The child's offset (10, 0) turns to (0, -10) in the parent and is added to (100, 100).
    expectNear(child->convertToWorldSpace(Vec2()), Vec2(100, 90));
    // Mirrored child inside a clockwise-turned parent: its +x points to -x
    // of the parent, which the rotation turns to +y.
    expectNear(child->convertToWorldSpace(Vec2(1, 0)), Vec2(100, 91));
    expectNear(child->convertToNodeSpace(Vec2(100, 91)), Vec2(1, 0));
    child->setContentSize(Size(4, 2));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Size and anchor move the child's corner, but the AR variants measure from the anchor, which
    // still sits at the child's position.
    expectNear(child->convertToWorldSpaceAR(Vec2()), Vec2(100, 90));
    expectNear(child->convertToNodeSpaceAR(Vec2(100, 90)), Vec2());
}

TEST_F(NodeTest, ScenesAndLayersIgnoreTheirAnchor) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Director::getInstance()->getVisibleSize());
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->setPosition(10, 20);
    scene->addChild(layer);
    // Were the anchor honoured, the origin would shift by half the layer's size.
    expectNear(layer->convertToWorldSpace(Vec2()), Vec2(10, 20));
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(scene->getContentSize(), Director::getInstance()->getVisibleSize());

    LayerColor* colour = LayerColor::create(Color4B(10, 20, 30, 40), 100, 64);
    EXPECT_EQ(colour->getContentSize(), Size(100, 64));
    EXPECT_EQ(colour->getColor4B(), Color4B(10, 20, 30, 40));
    // The alpha of the creation colour becomes the opacity.
    EXPECT_EQ(colour->getOpacity(), 40);
    colour->changeWidthAndHeight(5, 6);
    EXPECT_EQ(colour->getContentSize(), Size(5, 6));
}

TEST_F(NodeTest, OpacityAndColourCascadeWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);

    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    child->setOpacity(128);
    grandchild->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);        // 128 * 128 / 255
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 200);  // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 50);  // 200 * 64 / 255
    parent->setOpacity(255);
    // The child now shows 128, so this is 200 * 128 / 255, rounded down.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 100);

    parent->setCascadeOpacityEnabled(false);
    // Cascading leaves the set value alone, so switching it off brings back the child's own 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getOpacity(), 128);

    // A child added later takes the displayed opacity of a cascading parent.
    Node* late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 128, 0));
    child->setColor(Color3B(128, 255, 255));
    // Each channel is multiplied on its own: 255 * 128 / 255, 128 * 255 / 255 and 0. Opacity
    // cascading is off on the parent by now, so the two switches work apart.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTest, VisitWalksVisibleNodesInDrawingOrder) {
    Node* root = Node::create();
    root->setName("root");
    root->addChild(Node::create(), 1, "front");
    root->addChild(Node::create(), -1, "back");
    root->addChild(Node::create(), 0, "middle");
    Node* hidden = Node::create();
    hidden->addChild(Node::create(), 0, "under-hidden");
    root->addChild(hidden, 0, "hidden");
    hidden->setVisible(false);
    root->getChildByName("back")->setPosition(5, 0);

    std::vector<std::string> order;
    Vec2 backWorld;
    // The given transform acts as the parent's: it shifts by 100, and the 5 of "back" adds up to
    // 105.
    root->visit(
        [&](Node* node, const AffineTransform& world) {
            order.push_back(node->getName());
            if (node->getName() == "back") backWorld = world.apply(Vec2());
        },
        AffineTransform{1, 0, 0, 1, 100, 0});
    // Children below zero come before the node itself, the others after it. A hidden node takes
    // its whole subtree out of the walk.
    EXPECT_EQ(order, (std::vector<std::string>{"back", "root", "middle", "front"}));
    expectNear(backWorld, Vec2(105, 0));
    // Its own flag was left alone; the hidden parent decides.
    EXPECT_FALSE(hidden->getChildByName("under-hidden")->isVisibleInTree());
}
