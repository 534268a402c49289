/*
 * Implements the tree node: child links, transforms, cascaded opacity and colour, the enter and
 * exit lifecycle, and forwarding to the director's scheduler, action manager and event dispatcher.
 * children_ is kept in z order, then order of arrival, and drawing relies on that. A parent owns
 * one reference to each child, and lifecycle passes walk a retained snapshot because hooks may
 * edit the tree. onEnter and onExit resume and pause a node's work, while cleanup drops its
 * actions and callbacks for good. Displayed opacity and colour are computed when something changes
 * and pushed down to the children.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

constexpr float DEGREES_TO_RADIANS = 3.14159265358979323846f / 180.0f;

// Children are retained while a pass walks them: a callback may remove (and
// so free) a sibling.
class ChildrenSnapshot {
public:
    explicit ChildrenSnapshot(const std::vector<Node*>& children) : nodes_(children) {
        for (Node* node : nodes_) node->retain();
    }
    ~ChildrenSnapshot() {
        for (Node* node : nodes_) node->release();
    }
    // A copied snapshot would release nodes it had never retained.
    ChildrenSnapshot(const ChildrenSnapshot&) = delete;
    ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;
    const std::vector<Node*>& nodes() const { return nodes_; }

private:
    std::vector<Node*> nodes_;
};

// Treats 255 as one and rounds down: 255 with 255 stays 255, while 128 with 128 gives 16384 / 255,
// so 64. Widening to unsigned keeps the product from being cut to eight bits.
uint8_t multiply(uint8_t own, uint8_t parent) {
    return static_cast<uint8_t>(static_cast<unsigned>(own) * parent / 255u);
}

}  // namespace

Node* Node::create() {
    Node* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    // The caller gets a pooled reference. The node is freed when the pool is next drained unless
    // something retains it first, as addChild does.
    node->autorelease();
    return node;
}

Node::Node() = default;

Node::~Node() {
    // During Director::reset the instance is already null; getInstance here would create a new
    // director in the middle of teardown.
    if (Director* director = Director::peekInstance()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        // The callback made by scheduleUpdateWithPriority captures a bare `this`, so its entry
        // must not outlive the node.
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    std::vector<Node*> children;
    // The list is moved out first, so a child's exit hook that looks at or edits this node's
    // children finds an empty list and cannot disturb the loop.
    children.swap(children_);
    for (Node* child : children) {
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        child->cleanup();
        // A child that someone else still holds outlives this node and must not keep a pointer to
        // it.
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::init() { return true; }

// --- tree -------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Checked here although canAdopt also rejects null, because the child's z and name are read
    // before canAdopt runs.
    if (!child) {
        log("Node::addChild: no child");
        return;
    }
    addChild(child, child->localZOrder_, child->name_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: no child");
        return;
    }
    addChild(child, localZOrder, child->name_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Comes before the tag is written, so a refused child is left unchanged.
    if (!canAdopt(child)) return;
    child->tag_ = tag;
    attachChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(child)) return;
    child->name_ = name;
    attachChild(child, localZOrder);
}

bool Node::canAdopt(const Node* child) const {
    if (!child) {
        log("Node::addChild: no child");
        return false;
    }
    if (child->parent_) {
        log("Node::addChild: the child already has a parent");
        return false;
    }
    // Starting at this node also catches adding a node to itself. A cycle would make the loops
    // that climb parent_, such as those in getScene and getNodeToWorldTransform, run forever.
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child) {
            log("Node::addChild: a node cannot be added inside itself");
            return false;
        }
    }
    return true;
}

void Node::attachChild(Node* child, int localZOrder) {
    child->retain();
    insertChild(child, localZOrder);
    // The child is fully linked before its hooks run, so they can use its parent and siblings.
    // Under a parent that is not running, the hooks wait until the parent's own onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = nextArrival_++;
    placeChild(child);
    // Applies a fraction that was set before there was a parent: (0.5, 0.5) under a 960x540 parent
    // becomes (480, 270). This happens once, and later changes to the parent's size do not move
    // the child.
    if (child->normalizedPending_) {
        child->normalizedPending_ = false;
        child->setNormalizedPosition(child->normalizedPosition_);
    }
    // Recomputed on every insertion, since the child may still carry values from an earlier
    // parent. A parent that does not cascade passes the neutral 255 and white.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
}

void Node::placeChild(Node* child) {
    // The child has the newest order of arrival, so it goes after every
    // sibling of equal or lower z.
    auto at = std::upper_bound(children_.begin(), children_.end(), child->localZOrder_,
                               [](int z, const Node* n) { return z < n->localZOrder_; });
    // With siblings at z 0, 0 and 1, a new child at z 0 lands at index 2, just before the last.
    children_.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    // Only direct children match; a node that belongs elsewhere is ignored.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, cleanup);
}

// Hooks and cleanup run while the child is still linked, so they can reach its parent and scene.
// Unlinking comes next and the release last, as it may free the child.
void Node::detachChild(Node* child, bool cleanup) {
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit hooks may have re-arranged the children: look again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // A hook has already taken the child out, and the list's reference went with it, so releasing
    // again would be one too many.
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Detaches directly: a subclass may redirect `removeChild` elsewhere.
    ChildrenSnapshot snapshot(children_);
    // A hook may detach siblings that are still to come in the snapshot; the parent check skips
    // those.
    for (Node* child : snapshot.nodes())
        if (child->parent_ == this) detachChild(child, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent's reference may be the last one, so this node may no longer exist after the call.
    if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only, in drawing order, so among equal tags the one drawn first wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const { return children_; }

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // Null when the topmost ancestor is not a Scene, as in a subtree that has not been added to
    // one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setLocalZOrder(int z) {
    // Setting the same z again does not bring the node in front of its equals.
    if (z == localZOrder_) return;
    localZOrder_ = z;
    if (!parent_) return;
    // A new z puts the child on top of the siblings that share it.
    auto& siblings = parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    // The node must leave the list before placeChild runs: its z has already changed, and the
    // binary search there needs the remaining entries in order.
    if (it != siblings.end()) siblings.erase(it);
    orderOfArrival_ = parent_->nextArrival_++;
    parent_->placeChild(this);
}

void Node::sortAllChildren() {
    // Gives the order that placeChild maintains on each insertion.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
}

// --- geometry ---------------------------------------------------------------

void Node::setPosition(const Vec2& position) { position_ = position; }

void Node::getPosition(float* x, float* y) const {
    if (x) *x = position_.x;
    if (y) *y = position_.y;
}

void Node::setNormalizedPosition(const Vec2& fraction) {
    // Without a parent there is no size to take a fraction of, so the value waits until
    // insertChild applies it.
    if (!parent_) {
        normalizedPending_ = true;
        normalizedPosition_ = fraction;
        return;
    }
    const Size& size = parent_->getContentSize();
    setPosition(Vec2(size.width * fraction.x, size.height * fraction.y));
}

void Node::setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

void Node::setContentSize(const Size& size) { contentSize_ = size; }

void Node::setScale(float scale) { scaleX_ = scaleY_ = scale; }

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }

void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }

void Node::setRotation(float degrees) { rotation_ = degrees; }

void Node::setSkewX(float degrees) { skewX_ = degrees; }

void Node::setSkewY(float degrees) { skewY_ = degrees; }

Rect Node::getBoundingBox() const {
    // The result is in the parent's coordinates and covers this node's own content size, not its
    // children.
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

AffineTransform Node::getNodeToParentTransform() const {
    // parent = T(position [+ anchor when ignored]) * R * K * S * T(-anchor),
    // with y up and clockwise-positive rotation.
    const Vec2 anchor = getAnchorPointInPoints();
    const float radians = rotation_ * DEGREES_TO_RADIANS;
    const float cosR = std::cos(radians);
    const float sinR = std::sin(radians);
    const float tanX = std::tan(skewX_ * DEGREES_TO_RADIANS);
    const float tanY = std::tan(skewY_ * DEGREES_TO_RADIANS);

    // Clockwise with y up: at 90 degrees the node's x axis points down, along (0, -1).
    AffineTransform rotate{cosR, -sinR, sinR, cosR, 0, 0};
    AffineTransform skew{1, tanY, tanX, 1, 0, 0};
    AffineTransform scale{scaleX_, 0, 0, scaleY_, 0, 0};
    // The right-hand operand applies first: scale, then skew, then rotation.
    AffineTransform linear = rotate.concat(skew.concat(scale));

    // With the anchor ignored, position places the untransformed lower-left corner, yet rotation
    // and scale still turn about the anchor.
    Vec2 origin = ignoreAnchor_ ? position_ + anchor : position_;
    // Must run while tx and ty are still zero. For a 100x50 node, centre anchor, scale 2 and
    // position (200, 100), this gives (-100, -50), so the translation is (100, 50) and the anchor
    // lands exactly on the position.
    Vec2 shifted = linear.apply(-anchor);
    linear.tx = origin.x + shifted.x;
    linear.ty = origin.y + shifted.y;
    return linear;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    // Each ancestor's transform is applied after those below it. Nothing is cached, so every
    // conversion walks the whole chain again.
    for (const Node* p = parent_; p; p = p->parent_) transform = p->getNodeToParentTransform().concat(transform);
    return transform;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor instead of the lower-left corner: a world point on the anchor gives
    // (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- appearance -------------------------------------------------------------

void Node::setVisible(bool visible) { visible_ = visible; }

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    uint8_t parentOpacity = 255;
    // Uses the parent's displayed value, which already includes its ancestors. Own opacity 128
    // under a cascading parent displayed at 128 shows as 64, and as 128 when the parent does not
    // cascade.
    if (parent_ && parent_->cascadeOpacity_) parentOpacity = parent_->displayedOpacity_;
    updateDisplayedOpacity(parentOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    // Done directly because updateDisplayedOpacity skips the children once cascading is off;
    // passing 255 gives them back their own opacity.
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Derived from the untouched opacity_ each time, so rounding losses do not build up over
    // repeated updates.
    displayedOpacity_ = multiply(opacity_, parentOpacity);
    // A node that does not cascade ends the pass, as its children's values do not depend on it.
    if (cascadeOpacity_)
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    Color3B parentColor = Color3B::WHITE;
    if (parent_ && parent_->cascadeColor_) parentColor = parent_->displayedColor_;
    updateDisplayedColor(parentColor);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Channels multiply separately: red 200 under a parent red of 100 gives 78.
    displayedColor_ = Color3B(multiply(color_.r, parentColor.r), multiply(color_.g, parentColor.g),
                              multiply(color_.b, parentColor.b));
    if (cascadeColor_)
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

// --- lifecycle --------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked: a child added by a hook during the walk is entered by
    // attachChild, and the running_ test below keeps any child from being entered twice.
    running_ = true;
    resume();
    ChildrenSnapshot snapshot(children_);
    for (Node* child : snapshot.nodes())
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    ChildrenSnapshot snapshot(children_);
    for (Node* child : snapshot.nodes())
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
    {
        // Children exit before this node pauses, the reverse of onEnter. The block ends the
        // snapshot first, so its references are gone before this node is marked as not running.
        ChildrenSnapshot snapshot(children_);
        for (Node* child : snapshot.nodes())
            if (child->parent_ == this && child->running_) child->onExit();
    }
    // Paused rather than removed, so a node that enters again carries on with its timers and
    // actions.
    pause();
    running_ = false;
}

void Node::onExitTransitionDidStart() {
    ChildrenSnapshot snapshot(children_);
    for (Node* child : snapshot.nodes())
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::cleanup() {
    // Without a director (torn down) there is nothing left to stop.
    if (Director::peekInstance()) {
        // The helpers called here go through getInstance, which would create a director if the
        // check above were missing. Event listeners are left alone; the destructor removes them.
        stopAllActions();
        unscheduleAllCallbacks();
    }
    ChildrenSnapshot snapshot(children_);
    for (Node* child : snapshot.nodes())
        if (child->parent_ == this) child->cleanup();
}

void Node::pause() {
    paused_ = true;
    // The flag alone is enough without a director: scheduling and actions
    // read it when they start.
    Director* director = Director::peekInstance();
    if (!director) return;
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
    director->getEventDispatcher()->pauseEventListenersForTarget(this, false);
}

void Node::resume() {
    paused_ = false;
    // The flag alone is enough without a director: scheduling and actions
    // read it when they start.
    Director* director = Director::peekInstance();
    if (!director) return;
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
    director->getEventDispatcher()->resumeEventListenersForTarget(this, false);
}

// --- actions ----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: no action");
        return nullptr;
    }
    // The paused state goes along, so an action started on a paused node waits for resume.
    getActionManager()->addAction(action, this, isScheduledPaused());
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action) getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return getActionManager()->getNumberOfRunningActionsInTarget(this); }

// --- scheduling -------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a bare pointer to the node; cleanup and the destructor remove the entry
    // before it can dangle.
    getScheduler()->scheduleUpdate(this, priority, isScheduledPaused(), [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const SchedulerCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const SchedulerCallback& callback, const std::string& key) {
    schedule(callback, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

// The other schedule overloads and scheduleOnce end up here, where the node is added as the target
// together with its current paused state.
void Node::schedule(const SchedulerCallback& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(callback, this, interval, repeat, delay, isScheduledPaused(), key);
}

void Node::scheduleOnce(const SchedulerCallback& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

// The entry is looked up by key and node together, so different nodes can use the same key.
void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() {
    Scheduler* scheduler = getScheduler();
    scheduler->unscheduleAllForTarget(this);
    // Dropping the entries also forgets the pause; a paused node stays so.
    if (isScheduledPaused()) scheduler->pauseTarget(this);
}

// This accessor and the two after it create a director when none exists, so teardown paths must
// test peekInstance before using them.
Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }

ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }

EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// --- drawing ----------------------------------------------------------------

void Node::visit(const Visitor& visitor, const AffineTransform& parentWorld) {
    // A hidden node hides its whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    // The parent's world transform is handed down, so each node adds only its own step instead of
    // climbing to the root.
    const AffineTransform world = parentWorld.concat(getNodeToParentTransform());
    size_t i = 0;
    // Relies on children_ being in z order. Children at z -1, 0 and 2 are drawn as -1, then this
    // node, then 0 and 2, because the second loop continues from the same index.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(visitor, world);
    visitor(this, world);
    for (; i < children_.size(); ++i) children_[i]->visit(visitor, world);
}

}  // namespace engine
