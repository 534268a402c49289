// Delivers input and custom events to listeners (see Events.h for the
// touch order rules). Adding or removing listeners from inside a callback
// is safe: removed listeners get nothing more; added ones take part from
// the next event on. Removed listeners are released once the outermost
// dispatch is over.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Events.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    /// Binds the listener to the node: it is asked in drawing order (topmost
    /// first) and only while the node is in the running scene, running and
    /// not paused (touches: and the node itself visible). The dispatcher
    /// retains the listener; a listener can be added only once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Unbound listener; priority must not be 0. Lower runs first.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    /// Convenience: a custom listener at fixed priority 1; returns it.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);
    void removeEventListener(EventListener* listener);
    /// Every listener bound to the node (and, when recursive, its subtree).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    /// Pauses or resumes the listeners bound to the node.
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    /// Touch phases; the director turns raw input into these.
    void dispatchTouch(EventTouch::EventCode code, Touch* touch);

    size_t getListenerCount() const;

private:
    /// The live listeners of a type in asking order; with `claimedTouch`,
    /// only the touch listeners that claimed that touch id.
    std::vector<EventListener*> orderedListeners(EventListener::Type type,
                                                 std::optional<int> claimedTouch = std::nullopt) const;
    bool isPausedTarget(const EventListener* listener) const;
    /// Not removed, enabled, and (when bound) its node in the running scene,
    /// running and not paused.
    bool isReachable(const EventListener* listener) const;
    void registerListener(EventListener* listener, Node* node, int priority);
    void dispatchKeyboard(EventKeyboard* event);
    void dispatchCustom(EventCustom* event);
    void beginDispatch() { ++dispatching_; }
    void endDispatch();
    void purgeRemoved();

    std::vector<EventListener*> listeners_;
    std::vector<Node*> pausedNodes_;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
