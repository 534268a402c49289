/*
 * Checks who hears an event, and in which order, through listeners that write "name:phase" into a
 * shared log. Touches and keys are queued on the headless driver and dispatched when a frame runs;
 * custom events are dispatched at once. Listeners bound to a node are asked in reverse drawing
 * order, between the negative and the positive fixed priorities. A touch listener that returns
 * true from its began handler claims the touch and gets its later phases. take() empties the log,
 * so a test can check one step at a time.
 */
#include "engine/input/EventDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

using namespace engine;

namespace {

using KeyCode = EventKeyboard::KeyCode;

// Each test starts with an empty running scene. The nodes it adds there can receive events at
// once, as only nodes of the running scene are asked.
class EventDispatcherTest : public testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    EventDispatcher* dispatcher() const { return Director::getInstance()->getEventDispatcher(); }

    /// A touch listener that logs "name:phase" and claims when asked to.
    EventListenerTouchOneByOne* touchListener(const std::string& name, bool claims, bool swallows) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // The name and the answer are captured by value because the handlers outlive this call.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        return l;
    }
    /// A child of `parent` with a touch listener bound to it.
    Node* listened(Node* parent, const std::string& name, int z = 0, bool claims = false, bool swallows = false) {
        Node* n = Node::create();
        parent->addChild(n, z);
        // Binding to the node gives the listener the node's place in the drawing order and ties it
        // to the node's state: it goes silent when the node is paused or hidden.
        dispatcher()->addEventListenerWithSceneGraphPriority(touchListener(name, claims, swallows), n);
        return n;
    }
    // A whole touch, began and ended. It runs its own frames, so take() can follow directly,
    // whereas touchBegan() and the like wait for step().
    void tap() { driver.tap(Vec2(10, 10)); }
    // Swapping hands over the lines and leaves the log empty for the next check.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    HeadlessDriver driver;
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(EventDispatcherTest, TouchesAskTopmostDrawnFirstBetweenFixedPriorities) {
    // Drawing order: scene, c1 (z -1 under p), p, c2, r, q (z 2).
    Node* p = listened(scene, "p");
    listened(p, "c1", -1);
    listened(p, "c2");
    listened(scene, "q", 2);
    listened(scene, "r");
    dispatcher()->addEventListenerWithFixedPriority(touchListener("f+3", false, false), 3);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("f-5", false, false), -5);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("f+1", false, false), 1);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("f-10", false, false), -10);
    driver.touchBegan(Vec2(1, 1));
    driver.step();
    // No listener claims here, so the touch passes through the entire list. The nodes come in
    // reverse drawing order, which puts c1 last among them since it is drawn beneath its parent.
    // The fixed priorities run from low to high on either side, whatever the order of
    // registration.
    EXPECT_EQ(take(), (Lines{"f-10:began", "f-5:began", "q:began", "r:began", "c2:began", "p:began", "c1:began",
                             "f+1:began", "f+3:began"}));
}

TEST_F(EventDispatcherTest, SwallowingStopsTheTouchAndOnlyClaimersFollowIt) {
    struct Row {
        const char* name;
        bool topClaims, topSwallows;
        Lines expected;
    };
    // Swallowing works only together with a claim. In the last row top has the swallow flag but
    // returns false, so low still gets the touch and top hears no later phase.
    const Row rows[] = {
        {"claims and swallows", true, true, {"top:began", "top:moved", "top:ended"}},
        {"claims, passes on",
         true,
         false,
         {"top:began", "low:began", "top:moved", "low:moved", "top:ended", "low:ended"}},
        {"does not claim", false, true, {"top:began", "low:began", "low:moved", "low:ended"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh layer for each row; removing it at the end takes its listeners along, so rows
        // don't affect each other.
        Node* layer = Node::create();
        scene->addChild(layer);
        listened(layer, "low", 0, true, false);
        // Both nodes have z 0, and the one added later lies on top and is asked first.
        listened(layer, "top", 0, row.topClaims, row.topSwallows);
        driver.touchBegan(Vec2(1, 1));
        driver.touchMoved(Vec2(2, 1));
        driver.touchEnded(Vec2(3, 1));
        driver.step();
        EXPECT_EQ(take(), row.expected);
        layer->removeFromParent();
    }
}

TEST_F(EventDispatcherTest, UnreachableNodesGetNothing) {
    Node* hidden = listened(scene, "hidden");
    hidden->setVisible(false);
    listened(scene, "paused")->pause();
    Node* detached = listened(scene, "detached");
    // Kept alive on purpose: destroying the node would take its listener with it, and the test
    // would no longer cover a living node outside the scene.
    detached->retain();
    detached->removeFromParent();
    Node* elsewhere = Scene::create();
    // This scene is never run, so the listener beneath it must stay silent although its node is
    // intact.
    elsewhere->retain();
    listened(elsewhere, "other scene");
    // Nothing switches this node off, so it is asked like any other and comes last as the lowest
    // of the three that answer.
    Node* disabledNode = listened(scene, "disabled");
    (void)disabledNode;
    auto* off = touchListener("off", true, false);
    // Here the listener is switched off while its node, the scene, keeps running.
    off->setEnabled(false);
    dispatcher()->addEventListenerWithSceneGraphPriority(off, scene);
    // Under a hidden parent a visible node is still asked (its own widget
    // decides what a hidden ancestor means).
    Node* panel = Node::create();
    scene->addChild(panel);
    panel->setVisible(false);
    listened(panel, "in hidden panel");
    listened(scene, "visible");
    tap();
    EXPECT_EQ(take(), (Lines{"visible:began", "in hidden panel:began", "disabled:began"}));
    detached->release();
    elsewhere->release();
}

// Visibility is tested when a touch begins. Once claimed, the touch stays with its listener, so a
// button hidden while held still learns that the touch has ended.
TEST_F(EventDispatcherTest, AClaimedTouchStillEndsAfterItsNodeIsHidden) {
    Node* button = listened(scene, "button", 0, true, true);
    driver.touchBegan(Vec2(1, 1));
    driver.step();
    button->setVisible(false);
    driver.touchMoved(Vec2(2, 2));
    driver.touchEnded(Vec2(2, 2));
    driver.step();
    EXPECT_EQ(take(), (Lines{"button:began", "button:moved", "button:ended"}));
}

// A paused node misses the moved and the ended, unlike a hidden one, but the ending must still
// clear its claim. If the claim were left over, the later move with the same id would log
// "button:moved" after the resume.
TEST_F(EventDispatcherTest, AnEndingReleasesTheClaimEvenWhenPaused) {
    Node* button = listened(scene, "button", 0, true, true);
    driver.touchBegan(Vec2(1, 1));
    driver.step();
    button->pause();
    driver.touchMoved(Vec2(2, 2));
    driver.touchEnded(Vec2(2, 2));
    driver.step();
    button->resume();
    // The same id again, but without a began: nobody follows it.
    driver.touchMoved(Vec2(3, 3));
    driver.step();
    EXPECT_EQ(take(), (Lines{"button:began"}));
}

TEST_F(EventDispatcherTest, ListenersChangedDuringADispatchTakeEffectSafely) {
    Node* low = listened(scene, "low");
    Node* top = Node::create();
    scene->addChild(top);
    auto* l = EventListenerTouchOneByOne::create();
    // The handler uses local variables by reference, which works because it runs inside step()
    // while they are in scope. It removes a listener still waiting for its turn, adds one and
    // removes its own node, all while the dispatcher is going through its list.
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top:began");
        dispatcher()->removeEventListenersForTarget(low);
        dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("late", false, false), scene);
        top->removeFromParent();  // destroys top and its listener: both are deferred
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, top);
    driver.touchBegan(Vec2(1, 1));
    driver.step();
    // low is dropped before its turn, and late joins too late for this touch.
    EXPECT_EQ(take(), Lines{"top:began"});
    // top claimed the touch but is gone, so the ending reaches nobody. late hears only the tap
    // that follows.
    driver.touchEnded(Vec2(1, 1));
    tap();
    EXPECT_EQ(take(), Lines{"late:began"});
    // Only late is left; the listeners of low and top are really gone, not just silent.
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
}

TEST_F(EventDispatcherTest, RemovingForATargetCanTakeTheWholeSubtree) {
    Node* root = listened(scene, "root");
    Node* child = listened(root, "child");
    listened(child, "grandchild");
    listened(scene, "sibling");
    // Without the second argument only the node's own listener goes, so grandchild still answers
    // below.
    dispatcher()->removeEventListenersForTarget(child);
    tap();
    EXPECT_EQ(take(), (Lines{"sibling:began", "grandchild:began", "root:began"}));
    // With true the removal reaches down the tree and takes grandchild along with root.
    dispatcher()->removeEventListenersForTarget(root, true);
    tap();
    EXPECT_EQ(take(), Lines{"sibling:began"});
}

TEST_F(EventDispatcherTest, PausingListenersForATargetSilencesThemUntilResumed) {
    Node* root = listened(scene, "root");
    listened(root, "child");
    // Silences the listeners of root and its descendants but keeps them registered, so the resume
    // brings both back in their old order.
    dispatcher()->pauseEventListenersForTarget(root, true);
    tap();
    EXPECT_TRUE(take().empty());
    dispatcher()->resumeEventListenersForTarget(root, true);
    tap();
    EXPECT_EQ(take(), (Lines{"child:began", "root:began"}));
}

TEST_F(EventDispatcherTest, AskingOrderFollowsTheTreeBetweenEvents) {
    // Every listener claims without swallowing, so each phase lists them all.
    Node* a = listened(scene, "a", 0, true, false);
    Node* b = listened(scene, "b", 0, true, false);
    Node* c = listened(a, "c", 0, true, false);
    Node* d = listened(b, "d", -1, true, false);
    driver.touchBegan(Vec2(1, 1));
    driver.step();
    // Drawing order is a, c, d, b: d lies beneath its parent because of its negative z. The log
    // shows the reverse.
    EXPECT_EQ(take(), (Lines{"b:began", "d:began", "c:began", "a:began"}));

    // Changed between the began and the moved: the claimers follow the new order.
    a->setLocalZOrder(1);
    d->setLocalZOrder(2);
    driver.touchMoved(Vec2(2, 1));
    driver.step();
    // The touch keeps its claimers but asks them by the present tree. Drawing order is now b, d,
    // a, c, since a has moved above b, and d above its parent.
    EXPECT_EQ(take(), (Lines{"c:moved", "a:moved", "d:moved", "b:moved"}));

    // Moved under another parent: c now hangs below b with z -3.
    c->retain();
    // The extra reference keeps c alive between its two parents, and passing false skips the
    // cleanup, so its listener and its claim survive the move.
    c->removeFromParentAndCleanup(false);
    b->addChild(c, -3);
    c->release();
    driver.touchEnded(Vec2(3, 1));
    driver.step();
    // c is now drawn before b and d, which puts it last; it still gets the ending of a touch it
    // claimed under its former parent.
    EXPECT_EQ(take(), (Lines{"a:ended", "d:ended", "b:ended", "c:ended"}));

    // A new node on top, and an equal z that goes on top of its sibling.
    listened(scene, "e", 1, true, false);
    // a and e have z 1 as well. Changing b to the same z places it after both, so b and its
    // children are asked first.
    b->setLocalZOrder(1);
    tap();
    EXPECT_EQ(take(), (Lines{"d:began", "b:began", "c:began", "e:began", "a:began", "d:ended", "b:ended", "c:ended",
                             "e:ended", "a:ended"}));
}

// The asking order of touch listeners against a plain walk of the scene in
// drawing order, on random trees changed between taps.
TEST_F(EventDispatcherTest, AskingOrderMatchesADrawingOrderWalk) {
    // A fixed seed gives the same trees on each run, so a failure can be repeated.
    std::mt19937 rng(1226);
    std::vector<Node*> nodes{scene};
    // Only nodes with a listener have a name here. The others stay silent but still carry children
    // and so shape the order.
    std::map<const Node*, std::string> names;
    // Picks a random node from index `from` on. The scene is at index 0, so pick(0) may return it
    // and pick(1) never does.
    auto pick = [&](size_t from) { return nodes[from + rng() % (nodes.size() - from)]; };
    // Gives -2 to 2, a range small enough for many siblings to share a z and for children to fall
    // on both sides of their parent.
    auto z = [&] { return static_cast<int>(rng() % 5) - 2; };
    for (int i = 0; i < 60; ++i) {
        Node* parent = pick(0);
        const std::string name = "n" + std::to_string(i);
        Node* n = nullptr;
        if (rng() % 2) {
            n = listened(parent, name, z());
            names[n] = name;
        } else {
            n = Node::create();
            parent->addChild(n, z());
        }
        nodes.push_back(n);
    }
    // Writes the names in drawing order: children with negative z, the node itself, then the
    // remaining children. The index runs on through both loops, so this relies on getChildren()
    // being sorted by z.
    std::function<void(const Node*, Lines&)> walk = [&](const Node* n, Lines& out) {
        const auto& children = n->getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(children[i], out);
        if (names.count(n) && n != scene) out.push_back(names[n]);
        for (; i < children.size(); ++i) walk(children[i], out);
    };
    for (int change = 0; change < 40; ++change) {
        Node* n = pick(1);
        switch (change % 3) {
            case 0:
                n->setLocalZOrder(z());
                break;
            case 1: {
                // Moved under a node outside its own subtree.
                Node* parent = pick(0);
                bool inside = false;
                // Climbs from the new parent to the root. Meeting n on the way means the parent is
                // n itself or lies beneath it, and the move would close a loop. The change is then
                // skipped, but the order is still checked.
                for (const Node* p = parent; p; p = p->getParent()) inside = inside || p == n;
                if (inside) break;
                n->retain();
                // False keeps the listeners of n and its subtree registered, and the retain above
                // keeps n alive until it has its new parent.
                n->removeFromParentAndCleanup(false);
                parent->addChild(n, z());
                n->release();
                break;
            }
            default: {
                const std::string name = "new" + std::to_string(change);
                Node* added = listened(n, name, z());
                names[added] = name;
                nodes.push_back(added);
                break;
            }
        }
        Lines drawn;
        walk(scene, drawn);
        Lines expected;
        // The topmost node is asked first, so the expected lines are the drawing order read
        // backwards.
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) expected.push_back(*it + ":began");
        driver.touchBegan(Vec2(1, 1));
        driver.step();
        Lines asked;
        for (const std::string& line : take())
            if (line.ends_with(":began")) asked.push_back(line);
        // Stops at the first mismatch, as later changes build on the same tree. The number tells
        // which change caused it.
        ASSERT_EQ(asked, expected) << "after change " << change;
        // Ends the touch before the next round begins a new one, then throws away whatever that
        // logged.
        driver.touchEnded(Vec2(1, 1));
        driver.step();
        take();
    }
}

// Keys are not claimed: each press or release goes to the fixed listener at -1 and then to the one
// on the scene. The paused node's listener is skipped for both events.
TEST_F(EventDispatcherTest, KeysReachRunningUnpausedListenersInOrder) {
    auto keyListener = [this](const std::string& name) {
        auto* k = EventListenerKeyboard::create();
        k->onKeyPressed = [this, name](KeyCode code, Event*) {
            log.push_back(name + ":down:" + std::to_string(static_cast<int>(code)));
        };
        k->onKeyReleased = [this, name](KeyCode code, Event*) {
            log.push_back(name + ":up:" + std::to_string(static_cast<int>(code)));
        };
        return k;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener("scene"), scene);
    Node* paused = Node::create();
    scene->addChild(paused);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener("paused"), paused);
    paused->pause();
    dispatcher()->addEventListenerWithFixedPriority(keyListener("first"), -1);
    driver.keyPressed(KeyCode::KEY_BACK);
    driver.keyReleased(KeyCode::KEY_F1);
    driver.step();
    // The numbers are the engine's codes: 6 for KEY_BACK and 47 for KEY_F1.
    EXPECT_EQ(take(), (Lines{"first:down:6", "scene:down:6", "first:up:47", "scene:up:47"}));
}

TEST_F(EventDispatcherTest, CustomEventsGoByNameWithTheirPayload) {
    int payload = 42;
    std::vector<int> got;
    // The payload travels as an untyped pointer, so sender and listener must agree on its type;
    // here it is an int.
    dispatcher()->addCustomEventListener("coins",
                                         [&](EventCustom* e) { got.push_back(*static_cast<int*>(e->getUserData())); });
    dispatcher()->addCustomEventListener("coins", [&](EventCustom* e) {
        got.push_back(-*static_cast<int*>(e->getUserData()));
        e->stopPropagation();
    });
    dispatcher()->addCustomEventListener("coins", [&](EventCustom*) { got.push_back(0); });
    dispatcher()->addCustomEventListener("other", [&](EventCustom*) { got.push_back(99); });
    dispatcher()->dispatchCustomEvent("coins", &payload);
    // Listeners of one name run in the order they were added. The second stops the event, so the
    // third never adds its 0.
    EXPECT_EQ(got, (std::vector<int>{42, -42}));
    dispatcher()->removeCustomEventListeners("coins");
    got.clear();
    dispatcher()->dispatchCustomEvent("coins", &payload);
    // Sent without a payload, which works because this listener doesn't read one.
    dispatcher()->dispatchCustomEvent("other");
    EXPECT_EQ(got, std::vector<int>{99});
    // Removal by name took the three "coins" listeners and left "other".
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
}

TEST_F(EventDispatcherTest, BadRegistrationsAreRefusedAndLogged) {
    auto* l = touchListener("twice", false, false);
    // Priority 0 is refused because that place belongs to listeners bound to nodes. The refused
    // listener stays unregistered and can still be added properly below.
    dispatcher()->addEventListenerWithFixedPriority(l, 0);
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
    dispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    // The second registration is ignored and logged. The null node after it is refused too, so the
    // count stays at 1.
    dispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("no node", false, false), nullptr);
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    EXPECT_TRUE(driver.logContains("added twice"));
    tap();
    // A listener that had really been added twice would show up here with two lines.
    EXPECT_EQ(take(), Lines{"twice:began"});
}
