#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

// A null target tells composite actions that they were stopped from inside
// one of their children (a call that stopped the node's actions).
void Action::stop() { target_ = nullptr; }

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0;
    firstTick_ = true;
    done_ = false;
    return true;
}

bool ActionInterval::isDone() const { return done_; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    // The first step counts its whole dt: an action started in a frame
    // advances in that frame.
    firstTick_ = false;
    elapsed_ += std::max(0.0f, dt);
    double duration = duration_;
    done_ = elapsed_ + TIME_EPSILON >= duration;
    float t = done_ ? 1.0f : static_cast<float>(std::clamp(elapsed_ / duration, 0.0, 1.0));
    update(t);
}

bool ActionInstant::isDone() const { return done_; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    update(1);
}

}  // namespace engine
