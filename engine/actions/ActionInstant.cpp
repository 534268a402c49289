/*
 * Actions that take effect in a single update: calling a function, changing visibility, removing
 * the node or moving it. Each `create` stores its settings in a new autoreleased object, and
 * `clone` passes them to `create` again. The inherited `step` calls `update` once per start, and
 * that is where the effect happens, on the target bound at start.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {

// Callers that want to keep the action beyond the autorelease pool's next drain must retain it.
template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* a = new CallFunc;
    a->function_ = function;
    return autoreleased(a);
}

CallFunc* CallFunc::clone() const { return create(function_); }
// A call has no opposite, so the reversed action calls the same function again.
CallFunc* CallFunc::reverse() const { return clone(); }

void CallFunc::update(float) {
    // Calling an empty `std::function` would throw, so an empty one does nothing.
    if (function_) function_();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    auto* a = new CallFuncN;
    a->function_ = function;
    return autoreleased(a);
}

CallFuncN* CallFuncN::clone() const { return create(function_); }
CallFuncN* CallFuncN::reverse() const { return clone(); }

void CallFuncN::update(float) {
    if (function_ && target_) function_(target_);
}

Show* Show::create() { return autoreleased(new Show); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Toggling twice restores the first state, so the action is its own reverse.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf;
    a->cleanup_ = cleanup;
    return autoreleased(a);
}

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place;
    a->position_ = position;
    return autoreleased(a);
}

Place* Place::clone() const { return create(position_); }

void Place::update(float) {
    // Sets an absolute position, so the node's earlier place is not kept.
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
