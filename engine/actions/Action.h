// Actions: timed changes of a node's state, run by the action manager.
//
// Every action is reference counted and autoreleased by its `create`.
// `startWithTarget` binds it to a node; `step(dt)` advances it; it is done
// when `isDone()`. Interval actions map elapsed time to a progress value in
// [0, 1] and call `update(progress)`; they reach exactly 1 on their last
// step, so end values are exact.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// A fresh copy, not started (autoreleased).
    virtual Action* clone() const = 0;
    /// The reverse action, when it has one (else null).
    virtual Action* reverse() const { return nullptr; }

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    /// Called once when the action is stopped or finished.
    virtual void stop();
    /// Advances by dt seconds.
    virtual void step(float dt) = 0;
    /// Applies progress t in [0, 1].
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

/// An action that lasts a duration (seconds).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0;
};

/// Base of every action with a duration: tracks elapsed time and turns it
/// into progress. A duration of 0 finishes on the first step with progress 1.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(elapsed_); }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    /// Slack when comparing accumulated time with a duration, so that five
    /// steps of 0.1 s finish a 0.5 s action on the fifth step (seconds).
    static constexpr double TIME_EPSILON = 1e-6;

protected:
    // Double so that long runs of float frame steps do not drift.
    double elapsed_ = 0;
    bool firstTick_ = true;
    bool done_ = false;
};

/// Base of actions that act at once (call a function, show, hide, place).
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;

protected:
    bool done_ = false;
};

}  // namespace engine
