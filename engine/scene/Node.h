// The scene-graph node.
//
// Children are kept sorted by local z-order, ties in the order they were
// added (order of arrival). A child is retained by its parent. `onEnter`
// and `onExit` run when a subtree joins or leaves the running scene;
// `cleanup` stops the actions and timers of a whole subtree.
//
// `pause` / `resume` act on this node only (not its children): its actions,
// timers, update callback and touch listeners freeze. A node added to a
// running parent is resumed by `onEnter`; it is paused again by `onExit`.
// `onEnter` runs on the parent before its children; `onExit` on the children
// first. Actions and callbacks of a node that is not running wait, paused,
// until it enters.
//
// The destructor stops the node's actions, unschedules its callbacks,
// removes its event listeners and detaches its children with cleanup.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class ActionManager;
class Scheduler;
class EventDispatcher;
class Scene;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();

    Node();
    ~Node() override;

    /// Called by `create()`; subclasses extend. Returns false on failure.
    virtual bool init();

    // --- tree -------------------------------------------------------------
    /// The one- and two-argument forms go through the named form (virtual);
    /// the tag and named forms do the work. A child that already has a
    /// parent, null or an ancestor is refused (logged).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    /// Detaches `child`; with cleanup its actions and timers (and its
    /// subtree's) are stopped first. The parent's reference is released.
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Children in drawing order (z-order, then order of arrival).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// The scene at the root of this node's tree, or null.
    Scene* getScene() const;

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    /// Order of arrival among siblings; larger was added later.
    unsigned getOrderOfArrival() const { return orderOfArrival_; }
    /// Children are kept sorted as they are added and re-ordered; this only
    /// re-establishes the order (kept for callers that ask for it).
    void sortAllChildren();

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- geometry ---------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void getPosition(float* x, float* y) const;
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    /// Position as a fraction of the parent's content size (applied when the
    /// node is added, if it has no parent yet).
    void setNormalizedPosition(const Vec2& fraction);

    /// Anchor as a fraction of the content size; (0, 0) for a plain node.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    /// Anchor in points (anchor x content size).
    Vec2 getAnchorPointInPoints() const;
    /// When false (plain nodes) the anchor point sits at the position. When
    /// true (scenes and layers) the node's origin sits at the position; the
    /// anchor stays the pivot of rotation and scale.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /// The x scale; callers that set x and y apart read them apart.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    /// Degrees, clockwise positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    /// Skews in degrees (x skew tilts vertical lines).
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    /// Rectangle of the content in the parent's space (transform applied).
    virtual Rect getBoundingBox() const;
    /// Transform from this node's space to the parent's.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// Like the plain forms, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- appearance -------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    /// True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    /// Own opacity times the parent's displayed opacity when cascading.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- lifecycle --------------------------------------------------------
    /// The subtree joined the running scene. Overrides must call the base.
    virtual void onEnter();
    /// After a scene transition finished (called right after onEnter here).
    virtual void onEnterTransitionDidFinish();
    /// The subtree is leaving the running scene. Overrides must call the base.
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    /// Stops every action and timer of this node and its subtree.
    /// Overrides must call the base.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    /// Freezes this node's actions, timers, update and touch listeners.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // --- actions ----------------------------------------------------------
    /// Runs the action on this node; returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling -------------------------------------------------------
    /// Per-frame `update(dt)` at priority 0.
    void scheduleUpdate();
    /// Per-frame `update(dt)`; lower priorities run first.
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /// Called every frame once `scheduleUpdate` was asked; does nothing here.
    virtual void update(float dt);

    using SchedulerCallback = std::function<void(float)>;
    /// Timer every `interval` seconds (0 = every frame), under `key`.
    void schedule(const SchedulerCallback& callback, float interval, const std::string& key);
    void schedule(const SchedulerCallback& callback, const std::string& key);
    /// Timer repeating `repeat` more times after the first (so repeat + 1
    /// calls), first after `delay`.
    void schedule(const SchedulerCallback& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const SchedulerCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // --- drawing ----------------------------------------------------------
    /// A short kind name for drawing backends and dumps ("Node", "Sprite").
    virtual const char* getDescription() const { return "Node"; }
    /// Walks the visible subtree in drawing order with the parent's world
    /// transform; `visitor` is called for each node with its world transform.
    using Visitor = std::function<void(Node* node, const AffineTransform& world)>;
    virtual void visit(const Visitor& visitor, const AffineTransform& parentWorld);

protected:
    void insertChild(Node* child, int z);
    /// Exits (and cleans up when asked), then unlinks and releases the child.
    void detachChild(Node* child, bool cleanup);
    /// False (logged) for null, an already parented node or an ancestor.
    bool canAdopt(const Node* child) const;
    /// Retains, inserts and enters a child that `canAdopt` accepted.
    void attachChild(Node* child, int localZOrder);
    /// Puts a child at its sorted place (z-order, then order of arrival).
    void placeChild(Node* child);
    bool isScheduledPaused() const { return !running_ || paused_; }

    Node* parent_ = nullptr;
    std::vector<Node*> children_;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;
    bool ignoreAnchor_ = false;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    Color3B displayedColor_;
    bool cascadeColor_ = false;

    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    unsigned nextArrival_ = 0;  // handed to the next child added or re-ordered
    bool normalizedPending_ = false;
    Vec2 normalizedPosition_;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;

    bool running_ = false;
    bool paused_ = false;
};

}  // namespace engine
