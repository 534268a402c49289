/*
 * Builds the touch, keyboard and custom event listeners and copies them. Each create method hands
 * out an autoreleased object, so a caller that neither retains it nor adds it to a dispatcher
 * loses it; each clone goes through create, so copies follow the same ownership.
 */
#include "engine/input/Events.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne;
    l->autorelease();
    return l;
}

// Claimed touches, node binding, priority and enabled state are not copied: the clone starts
// unregistered.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* l = create();
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    l->swallow_ = swallow_;
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard;
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    auto* l = create();
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    return l;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    auto* l = new EventListenerCustom;
    l->eventName_ = eventName;
    l->callback_ = callback;
    l->autorelease();
    return l;
}

EventListenerCustom* EventListenerCustom::clone() const { return create(eventName_, callback_); }

}  // namespace engine
