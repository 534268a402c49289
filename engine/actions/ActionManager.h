// Runs the actions of every node. The director advances it once per frame,
// before the scheduled callbacks; an action that finishes in that pass is
// stopped and removed before any update callback of the frame runs.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    /// Retains the action and starts it on the target. `paused` freezes it
    /// until `resumeTarget`.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Advances every running action by dt; finished ones are stopped and
    /// released. Safe against adding and removing actions from inside.
    void update(float dt);

private:
    struct Element;
    Element* find(const Node* target) const;
    void purge();

    std::vector<Element*> elements_;
    bool updating_ = false;
};

}  // namespace engine
