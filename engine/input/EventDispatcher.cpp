// Asking order for every event: fixed priorities below 0 (lowest first), then
// listeners bound to nodes, topmost drawn first, then fixed priorities above 0.
// Drawing order is that of a walk of the running scene (children with z < 0,
// the node, the other children). Rather than walking the whole scene for each
// event, two bound nodes are ordered by their paths to the root: where the
// paths part, siblings compare by their place among the parent's children
// (kept sorted by z, then order of arrival), and an ancestor comes after the
// descendants under its children with z < 0 and before the others. Nodes
// outside the running scene come after every node in it. Listeners on one
// node, and equal fixed priorities, keep the order they were added in.
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

/// True when sibling a is drawn after sibling b (children are kept sorted by
/// z, then order of arrival).
bool siblingAfter(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() > b->getLocalZOrder();
    return a->getOrderOfArrival() > b->getOrderOfArrival();
}

/// True when the node at the end of path a (root first) is drawn after the
/// one at the end of path b; both paths start at the same root.
bool drawnAfter(const Node* const* a, size_t lengthA, const Node* const* b, size_t lengthB) {
    const size_t common = std::min(lengthA, lengthB);
    size_t k = 0;
    while (k < common && a[k] == b[k]) ++k;
    if (k == lengthA && k == lengthB) return false;
    // a is an ancestor of b: a is drawn after b when b hangs under a child with z < 0.
    if (k == lengthA) return b[k]->getLocalZOrder() < 0;
    if (k == lengthB) return a[k]->getLocalZOrder() >= 0;
    return siblingAfter(a[k], b[k]);
}

// 0: fixed below 0, 1: bound to a node, 2: fixed above 0.
int priorityGroup(const EventListener* l) {
    if (l->getAssociatedNode()) return 1;
    return l->getFixedPriority() < 0 ? 0 : 2;
}

bool inTree(const Node* node, const Node* root) {
    while (node->getParent()) node = node->getParent();
    return node == root;
}

template <typename F>
void forSubtree(Node* node, bool recursive, const F& f) {
    f(node);
    if (!recursive) return;
    // Copy: the callback may change the tree.
    std::vector<Node*> children = node->getChildren();
    for (Node* child : children) forSubtree(child, true, f);
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    for (EventListener* l : listeners_) l->release();
}

void EventDispatcher::registerListener(EventListener* listener, Node* node, int priority) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end() && !listener->removed_) {
        log("EventDispatcher: listener added twice; ignored");
        return;
    }
    // A listener removed during this dispatch and added back keeps its slot
    // (and the dispatcher's reference).
    if (it == listeners_.end()) {
        listener->retain();
        listeners_.push_back(listener);
    }
    listener->removed_ = false;
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    if (listener->type_ == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches.clear();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: scene-graph listener without %s; ignored", listener ? "node" : "listener");
        return;
    }
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; ignored");
        return;
    }
    registerListener(listener, nullptr, priority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* l = EventListenerCustom::create(eventName, callback);
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end() || listener->removed_) return;
    listener->removed_ = true;
    listener->registered_ = false;
    if (listener->type_ == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches.clear();
    if (dispatching_ == 0) purgeRemoved();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forSubtree(node, recursive, [this](Node* n) {
        std::erase(pausedNodes_, n);
        std::vector<EventListener*> bound;
        for (EventListener* l : listeners_) {
            if (!l->removed_ && l->node_ == n) bound.push_back(l);
        }
        for (EventListener* l : bound) removeEventListener(l);
    });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> named;
    for (EventListener* l : listeners_) {
        if (!l->removed_ && l->type_ == EventListener::Type::CUSTOM &&
            static_cast<EventListenerCustom*>(l)->getEventName() == eventName)
            named.push_back(l);
    }
    for (EventListener* l : named) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = listeners_;
    for (EventListener* l : all) removeEventListener(l);
    pausedNodes_.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forSubtree(node, recursive, [this](Node* n) {
        if (std::find(pausedNodes_.begin(), pausedNodes_.end(), n) == pausedNodes_.end()) pausedNodes_.push_back(n);
    });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forSubtree(node, recursive, [this](Node* n) { std::erase(pausedNodes_, n); });
}

size_t EventDispatcher::getListenerCount() const {
    return static_cast<size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const EventListener* l) { return !l->removed_; }));
}

std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type,
                                                              std::optional<int> claimedTouch) const {
    struct Ranked {
        EventListener* listener;
        int group;
        /// The node's path from the running scene in `paths`; length 0 when
        /// the node is not in the running scene.
        size_t pathStart;
        size_t pathLength;
    };
    Director* director = Director::peekInstance();
    const Node* scene = director ? director->getRunningScene() : nullptr;
    std::vector<Ranked> ranked;
    std::vector<const Node*> paths;
    for (EventListener* l : listeners_) {
        if (l->removed_ || l->type_ != type) continue;
        if (claimedTouch) {
            const std::vector<int>& claims = static_cast<const EventListenerTouchOneByOne*>(l)->claimedTouches;
            if (std::find(claims.begin(), claims.end(), *claimedTouch) == claims.end()) continue;
        }
        Ranked r{l, priorityGroup(l), paths.size(), 0};
        if (l->node_ && scene) {
            for (const Node* n = l->node_; n; n = n->getParent()) paths.push_back(n);
            if (paths.back() == scene) {
                r.pathLength = paths.size() - r.pathStart;
                std::reverse(paths.begin() + static_cast<std::ptrdiff_t>(r.pathStart), paths.end());
            } else {
                paths.resize(r.pathStart);
            }
        }
        ranked.push_back(r);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [&paths](const Ranked& a, const Ranked& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.group != 1) return a.listener->fixedPriority_ < b.listener->fixedPriority_;
        if (a.pathLength == 0 || b.pathLength == 0) return a.pathLength != 0 && b.pathLength == 0;
        return drawnAfter(paths.data() + a.pathStart, a.pathLength, paths.data() + b.pathStart, b.pathLength);
    });
    std::vector<EventListener*> out;
    out.reserve(ranked.size());
    for (const Ranked& r : ranked) out.push_back(r.listener);
    return out;
}

bool EventDispatcher::isPausedTarget(const EventListener* l) const {
    if (!l->node_) return false;
    return l->node_->isPaused() || std::find(pausedNodes_.begin(), pausedNodes_.end(), l->node_) != pausedNodes_.end();
}

bool EventDispatcher::isReachable(const EventListener* l) const {
    if (l->removed_ || !l->enabled_) return false;
    if (!l->node_) return true;
    Director* director = Director::peekInstance();
    const Node* scene = director ? director->getRunningScene() : nullptr;
    return scene && inTree(l->node_, scene) && l->node_->isRunning() && !isPausedTarget(l);
}

void EventDispatcher::endDispatch() {
    if (--dispatching_ == 0) purgeRemoved();
}

void EventDispatcher::purgeRemoved() {
    std::vector<EventListener*> gone;
    std::erase_if(listeners_, [&gone](EventListener* l) {
        if (!l->removed_) return false;
        gone.push_back(l);
        return true;
    });
    // Released after the list is consistent: a listener's destructor may
    // free captures that call back into the dispatcher.
    for (EventListener* l : gone) {
        l->node_ = nullptr;
        l->release();
    }
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!enabled_ || !event) return;
    switch (event->getType()) {
        case Event::Type::KEYBOARD:
            dispatchKeyboard(static_cast<EventKeyboard*>(event));
            break;
        case Event::Type::CUSTOM:
            dispatchCustom(static_cast<EventCustom*>(event));
            break;
        case Event::Type::TOUCH:
            // Touches need their Touch: they come through dispatchTouch.
            break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchKeyboard(EventKeyboard* event) {
    beginDispatch();
    for (EventListener* l : orderedListeners(EventListener::Type::KEYBOARD)) {
        if (!isReachable(l)) continue;
        auto* k = static_cast<EventListenerKeyboard*>(l);
        event->setCurrentTarget(l->node_);
        // A copy: the handler may replace itself on the listener.
        auto handler = event->isPressed() ? k->onKeyPressed : k->onKeyReleased;
        if (handler) handler(event->getKeyCode(), event);
        if (event->isStopped()) break;
    }
    event->setCurrentTarget(nullptr);
    endDispatch();
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    beginDispatch();
    for (EventListener* l : orderedListeners(EventListener::Type::CUSTOM)) {
        auto* c = static_cast<EventListenerCustom*>(l);
        if (c->eventName_ != event->getEventName() || !isReachable(l)) continue;
        event->setCurrentTarget(l->node_);
        auto callback = c->callback_;
        if (callback) callback(event);
        if (event->isStopped()) break;
    }
    event->setCurrentTarget(nullptr);
    endDispatch();
}

void EventDispatcher::dispatchTouch(EventTouch::EventCode code, Touch* touch) {
    if (!enabled_ || !touch) return;
    beginDispatch();
    EventTouch event(code);
    const int id = touch->getID();

    if (code == EventTouch::EventCode::BEGAN) {
        for (EventListener* l : orderedListeners(EventListener::Type::TOUCH_ONE_BY_ONE)) {
            auto* t = static_cast<EventListenerTouchOneByOne*>(l);
            if (!isReachable(l) || (l->node_ && !l->node_->isVisible()) || !t->onTouchBegan) continue;
            event.setCurrentTarget(l->node_);
            auto began = t->onTouchBegan;
            bool claimed = began(touch, &event);
            if (claimed && !l->removed_ &&
                std::find(t->claimedTouches.begin(), t->claimedTouches.end(), id) == t->claimedTouches.end())
                t->claimedTouches.push_back(id);
            if ((claimed && t->isSwallowTouches()) || event.isStopped()) break;
        }
        endDispatch();
        return;
    }

    // Later phases go to the claimers only. An ending releases every claim
    // first, so a claimer that is paused now (or behind a stop) cannot keep a
    // stale claim that a reused touch id would wake.
    const bool ending = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    // Only the claimers are put in asking order: the order of a subset is the
    // same as within the whole list.
    std::vector<EventListener*> claimers = orderedListeners(EventListener::Type::TOUCH_ONE_BY_ONE, id);
    if (ending) {
        for (EventListener* l : claimers) std::erase(static_cast<EventListenerTouchOneByOne*>(l)->claimedTouches, id);
    }
    for (EventListener* l : claimers) {
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        // A claimer still gets the phase after its node was hidden; not while
        // it or its node is paused, or it is disabled.
        if (t->removed_ || !t->enabled_ || isPausedTarget(t)) continue;
        event.setCurrentTarget(t->node_);
        auto handler = code == EventTouch::EventCode::MOVED   ? t->onTouchMoved
                       : code == EventTouch::EventCode::ENDED ? t->onTouchEnded
                                                              : t->onTouchCancelled;
        if (handler) handler(touch, &event);
        if (event.isStopped()) break;
    }
    endDispatch();
}

}  // namespace engine
