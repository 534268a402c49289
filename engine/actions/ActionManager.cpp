// Stepping order: elements (one per node) in the order their first action
// arrived, and each node's actions in the order they were added. Actions and
// nodes added while the manager steps wait for the next update. Removal while
// stepping only empties the slot; the slots and elements are compacted when
// the pass is over, so the loop's indices stay valid.
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

struct ActionManager::Element {
    Node* target = nullptr;
    std::vector<Action*> actions;  // retained; null once removed mid-pass
    bool paused = false;
    bool removed = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    purge();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    for (Element* e : elements_) {
        if (!e->removed && e->target == target) return e;
    }
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // One action object keeps one timeline; running it twice would restart
    // it under its first owner.
    if (action->getTarget()) {
        log("ActionManager: action already running; run a clone instead");
        return;
    }
    Element* e = find(target);
    if (!e) {
        e = new Element;
        e->target = target;
        e->paused = paused;
        elements_.push_back(e);
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

// Takes the action out of its slot, stops it and drops the manager's
// reference. The caller's own reference (if stepping it) keeps it alive.
static void dropAction(std::vector<Action*>& actions, size_t index) {
    Action* a = actions[index];
    actions[index] = nullptr;
    if (!a) return;
    a->stop();
    a->release();
}

void ActionManager::removeAllActions() {
    for (Element* e : elements_) {
        for (size_t i = 0; i < e->actions.size(); ++i) dropAction(e->actions, i);
        e->removed = true;
    }
    if (!updating_) purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) dropAction(e->actions, i);
    e->removed = true;
    if (!updating_) purge();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Element* e : elements_) {
        if (e->removed) continue;
        auto it = std::find(e->actions.begin(), e->actions.end(), action);
        if (it != e->actions.end()) {
            dropAction(e->actions, static_cast<size_t>(it - e->actions.begin()));
            if (!updating_) purge();
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            dropAction(e->actions, i);
            break;
        }
    }
    if (!updating_) purge();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) dropAction(e->actions, i);
    }
    if (!updating_) purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG) return nullptr;
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions) {
        if (a && a->getTag() == tag) return a;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (Element* e : elements_) {
        if (!e->removed) n += getNumberOfRunningActionsInTarget(e->target);
    }
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    if (updating_) return;
    updating_ = true;
    const size_t elementCount = elements_.size();
    for (size_t i = 0; i < elementCount; ++i) {
        Element* e = elements_[i];
        if (e->removed || e->paused) continue;
        // A callback may remove the node from its parent; it must outlive
        // the steps of this pass.
        Node* target = e->target;
        target->retain();
        const size_t actionCount = e->actions.size();
        for (size_t j = 0; j < actionCount && !e->removed && !e->paused; ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            a->retain();
            a->step(dt);
            if (e->actions[j] == a && a->isDone()) dropAction(e->actions, j);
            a->release();
        }
        // Releasing may destroy the node, whose destructor removes this
        // element's actions (marked, freed by purge below).
        target->release();
    }
    updating_ = false;
    purge();
}

void ActionManager::purge() {
    for (Element* e : elements_) {
        std::erase(e->actions, nullptr);
        if (e->actions.empty()) e->removed = true;
    }
    std::erase_if(elements_, [](Element* e) {
        if (!e->removed) return false;
        delete e;
        return true;
    });
}

}  // namespace engine
