// Asking order for every event: fixed priorities below 0 (lowest first), then
// listeners bound to nodes, topmost drawn first, then fixed priorities above 0.
// The drawing index comes from a walk of the running scene in drawing order
// (children with z < 0, the node, the other children), made once per event.
// Listeners on one node, and equal fixed priorities, keep the order they were
// added in.
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

void indexInDrawingOrder(const Node* node, int& next, std::unordered_map<const Node*, int>& index) {
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) indexInDrawingOrder(children[i], next, index);
    index[node] = next++;
    for (; i < children.size(); ++i) indexInDrawingOrder(children[i], next, index);
}

// 0: fixed below 0, 1: bound to a node, 2: fixed above 0.
int priorityGroup(const EventListener* l) {
    if (l->getAssociatedNode()) return 1;
    return l->getFixedPriority() < 0 ? 0 : 2;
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

std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type, VisitIndex& index) const {
    std::vector<EventListener*> out;
    bool bound = false;
    for (EventListener* l : listeners_) {
        if (l->removed_ || l->type_ != type) continue;
        out.push_back(l);
        bound = bound || l->node_;
    }
    index.clear();
    if (bound) {
        Director* director = Director::peekInstance();
        Scene* scene = director ? director->getRunningScene() : nullptr;
        int next = 0;
        if (scene) indexInDrawingOrder(scene, next, index);
    }
    auto drawIndex = [&index](const EventListener* l) {
        auto it = index.find(l->node_);
        return it == index.end() ? -1 : it->second;
    };
    std::stable_sort(out.begin(), out.end(), [&](const EventListener* a, const EventListener* b) {
        int ga = priorityGroup(a), gb = priorityGroup(b);
        if (ga != gb) return ga < gb;
        if (ga == 1) return drawIndex(a) > drawIndex(b);
        return a->fixedPriority_ < b->fixedPriority_;
    });
    return out;
}

bool EventDispatcher::isPausedTarget(const EventListener* l) const {
    if (!l->node_) return false;
    return l->node_->isPaused() || std::find(pausedNodes_.begin(), pausedNodes_.end(), l->node_) != pausedNodes_.end();
}

bool EventDispatcher::isReachable(const EventListener* l, const VisitIndex& index) const {
    if (l->removed_ || !l->enabled_) return false;
    if (!l->node_) return true;
    return index.count(l->node_) && l->node_->isRunning() && !isPausedTarget(l);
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
    VisitIndex index;
    for (EventListener* l : orderedListeners(EventListener::Type::KEYBOARD, index)) {
        if (!isReachable(l, index)) continue;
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
    VisitIndex index;
    for (EventListener* l : orderedListeners(EventListener::Type::CUSTOM, index)) {
        auto* c = static_cast<EventListenerCustom*>(l);
        if (c->eventName_ != event->getEventName() || !isReachable(l, index)) continue;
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
    VisitIndex index;
    std::vector<EventListener*> ordered = orderedListeners(EventListener::Type::TOUCH_ONE_BY_ONE, index);
    EventTouch event(code);
    const int id = touch->getID();

    if (code == EventTouch::EventCode::BEGAN) {
        for (EventListener* l : ordered) {
            auto* t = static_cast<EventListenerTouchOneByOne*>(l);
            if (!isReachable(l, index) || (l->node_ && !l->node_->isVisible()) || !t->onTouchBegan) continue;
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
    std::vector<EventListenerTouchOneByOne*> claimers;
    for (EventListener* l : ordered) {
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        auto it = std::find(t->claimedTouches.begin(), t->claimedTouches.end(), id);
        if (it == t->claimedTouches.end()) continue;
        if (ending) t->claimedTouches.erase(it);
        claimers.push_back(t);
    }
    for (EventListenerTouchOneByOne* t : claimers) {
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
