/*
 * Changes a node's position, scale, rotation, opacity, colour or visibility over time, and
 * combines such changes in order, in parallel, repeated or at another speed. Simple actions read
 * the node's values in startWithTarget and compute each later state from them and the progress t,
 * so an action must be started before it is updated. Sequence, Spawn and Repeat turn t back into
 * seconds to find which child is due and how far it is, while RepeatForever and Speed pass time on
 * through step. Composites retain their children and release them on destruction. A child's update
 * may end the whole composite, so target_ is checked again before the child is touched afterwards.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// The factories return their result through this, so whoever keeps an action must retain it, as
// the composites do with their children.
template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// Exact at both ends: t = 0 gives a, t = 1 gives b.
float lerp(float a, float b, float t) { return a * (1 - t) + b * t; }

// Progress outside 0..1 extrapolates: from 10 to 20, t = 1.2 gives 22, which is how an
// overshooting ease goes past the end.
Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

// Eases may overshoot; a channel must not wrap around.
uint8_t toChannel(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

// Dropping nulls here lets the composites loop over their children without null checks. An action
// listed twice is retained twice, which matches the two releases in releaseAll.
std::vector<FiniteTimeAction*> retainedCopy(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        kept.push_back(a);
    }
    return kept;
}

// Expects a list without nulls, such as one built by retainedCopy. The clones are not retained
// here; the create call that receives them does that.
std::vector<FiniteTimeAction*> clones(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : actions) out.push_back(a->clone());
    return out;
}

// Gives back the references taken by retainedCopy, then empties the list so that no released
// pointer stays in it.
void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions) a->release();
    actions.clear();
}

}  // namespace

// --- MoveBy ---------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy;
    a->initWithDuration(duration);
    a->delta_ = delta;
    return autoreleased(a);
}

// Only the settings are passed on, not the start values or progress, so a clone of a running
// action begins afresh.
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin equal, so the first update sees no outside movement.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last step is kept, so two moves (or
    // a move and the game's own placement) add up.
    Vec2 current = target_->getPosition();
    // With start 0 and delta 100, t = 0.5 puts the node at 50. If something else then shifts it to
    // 60, start_ becomes 10 and t = 0.6 gives 70 instead of 60.
    start_ += current - previous_;
    Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    // Must hold the position just set; otherwise the next update would take this action's own step
    // for outside movement and add it again.
    previous_ = next;
}

// --- MoveTo ---------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo;
    a->initWithDuration(duration);
    a->end_ = position;
    return autoreleased(a);
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// The path is fixed at the start, so unlike MoveBy this overwrites whatever position others set in
// the meantime.
void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

// --- ScaleTo / ScaleBy ----------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo;
    a->initWithDuration(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return autoreleased(a);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleBy;
    a->initWithDuration(duration);
    a->byX_ = scaleX;
    a->byY_ = scaleY;
    return autoreleased(a);
}

ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }

// The reciprocal undoes the factor: 4 becomes 0.25. A factor of 0 has no reciprocal and stays 0,
// which avoids a division by zero.
ScaleBy* ScaleBy::reverse() const { return create(duration_, byX_ != 0 ? 1 / byX_ : 0, byY_ != 0 ? 1 / byY_ : 0); }

// The base call must come first because the end values are products of the start scale it reads.
// The inherited update then interpolates as for ScaleTo. Each start multiplies anew, so factor 2
// run twice takes scale 1 to 2 and then to 4.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// --- RotateTo / RotateBy --------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo;
    a->initWithDuration(duration);
    a->to_ = degrees;
    return autoreleased(a);
}

RotateTo* RotateTo::clone() const { return create(duration_, to_); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // From 350 to 10 the difference is -340, whose remainder by 360 is 20, so the node turns
    // forward by 20 and ends at 370, the same direction as 10.
    float diff = to_ - start_;
    // Within half a turn the end is the asked angle itself, exactly.
    end_ = std::fabs(diff) <= 180 ? to_ : start_ + std::remainder(diff, 360.0f);
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy;
    a->initWithDuration(duration);
    a->by_ = degrees;
    return autoreleased(a);
}

RotateBy* RotateBy::clone() const { return create(duration_, by_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -by_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

// The amount is used as given, with no short way: 720 makes two full turns. Rotation set by others
// meanwhile is overwritten.
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + by_ * t);
}

// --- fades ----------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo;
    a->initWithDuration(duration);
    a->to_ = opacity;
    return autoreleased(a);
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Rounded to the nearest step: 255 to 0 at t = 0.5 is 127.5, set as 128. An ease that
    // overshoots below 0 is held at 0.
    if (target_) target_->setOpacity(toChannel(lerp(from_, to_, t)));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn;
    a->initWithDuration(duration);
    // Only the end is set here. The start is read by FadeTo when the action begins, so a node at
    // opacity 100 fades from 100 and does not jump to 0 first.
    a->to_ = 255;
    return autoreleased(a);
}

FadeIn* FadeIn::clone() const { return create(duration_); }
// Reversing leads to the opposite extreme, not back to the opacity the node had before the fade.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut;
    a->initWithDuration(duration);
    a->to_ = 0;
    return autoreleased(a);
}

FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- tints ----------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo;
    a->initWithDuration(duration);
    a->to_ = color;
    return autoreleased(a);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::clone() const { return create(duration_, to_); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(toChannel(lerp(from_.r, to_.r, t)), toChannel(lerp(from_.g, to_.g, t)),
                              toChannel(lerp(from_.b, to_.b, t))));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* a = new TintBy;
    a->initWithDuration(duration);
    a->dr_ = deltaRed;
    a->dg_ = deltaGreen;
    a->db_ = deltaBlue;
    return autoreleased(a);
}

TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }

// Negating an int16_t yields an int, hence the casts. Reversing does not restore a channel that
// hit its limit: 200 plus 100 stops at 255, and taking 100 off again gives 155.
TintBy* TintBy::reverse() const {
    return create(duration_, static_cast<int16_t>(-dr_), static_cast<int16_t>(-dg_), static_cast<int16_t>(-db_));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

// Each value is computed from the starting colour and limited only afterwards, so limits do not
// add up over steps: 200 with a delta of 100 is 250 at t = 0.5 and 255 at the end.
void TintBy::update(float t) {
    if (!target_) return;
    target_->setColor(
        Color3B(toChannel(from_.r + dr_ * t), toChannel(from_.g + dg_ * t), toChannel(from_.b + db_ * t)));
}

// --- DelayTime / Blink ----------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime;
    a->initWithDuration(duration);
    return autoreleased(a);
}

DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }
// The duration alone does the work: in a Sequence it moves back the start time of the children
// that follow.
void DelayTime::update(float) {}

Blink* Blink::create(float duration, int times) {
    auto* a = new Blink;
    a->initWithDuration(duration);
    // At least one blink, because update divides by times_.
    a->times_ = std::max(1, times);
    return autoreleased(a);
}

Blink* Blink::clone() const { return create(duration_, times_); }
Blink* Blink::reverse() const { return create(duration_, times_); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

// Visibility is restored first, while target_ is still set. This also covers a normal end, since
// update leaves the node alone once t reaches 1.
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!target_ || t >= 1) return;
    // Each of the `times` slices is hidden in its first half, shown in its second.
    float slice = 1.0f / static_cast<float>(times_);
    // With 2 times a slice is 0.5 long: t = 0.6 is 0.1 into the second slice, so hidden, and t =
    // 0.8 is 0.3 into it, past the half at 0.25, so shown. Negative progress counts as 0.
    float within = std::fmod(std::max(0.0f, t), slice);
    target_->setVisible(within > slice / 2);
}

// --- Sequence -------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence;
    s->actions_ = retainedCopy(actions);
    // Start times are running sums kept in double to limit rounding drift. Children of 1, 0 and 2
    // seconds start at 0, 1 and 1, with a total of 3. All three vectors share one index per child.
    double total = 0;
    for (FiniteTimeAction* a : s->actions_) {
        s->starts_.push_back(total);
        total += a->getDuration();
    }
    s->states_.assign(s->actions_.size(), ChildState::WAITING);
    s->initWithDuration(static_cast<float>(total));
    return autoreleased(s);
}

Sequence::~Sequence() { releaseAll(actions_); }

// Children are cloned too, because each holds the state of its own run and cannot serve two
// running sequences.
Sequence* Sequence::clone() const { return create(clones(actions_)); }

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // A single child without a reverse makes the whole sequence irreversible; leaving it out
        // would change the result silently.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// No child is started here. Each starts when its time comes in update, so it reads the node's
// values as the earlier children left them.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    states_.assign(actions_.size(), ChildState::WAITING);
    current_ = 0;
}

// Only the current child can be running: earlier ones were stopped by update and later ones never
// started. The state changes before the call, so a nested stop() cannot stop the child twice.
void Sequence::stop() {
    if (current_ < actions_.size() && states_[current_] == ChildState::RUNNING) {
        states_[current_] = ChildState::FINISHED;
        actions_[current_]->stop();
    }
    ActionInterval::stop();
}

// Walks forward through every child due by now. With children of 1 and 2 seconds and now = 1.25,
// the first gets update(1) and stop(), then the second starts and gets 0.25 / 2 = 0.125 in the
// same call. current_ never goes back here, so finished children are not reopened if t falls.
void Sequence::update(float t) {
    // Time since the start; the last step (t = 1) is the exact end.
    const double now = t >= 1 ? static_cast<double>(duration_) : static_cast<double>(t) * duration_;
    while (current_ < actions_.size() && target_) {
        FiniteTimeAction* child = actions_[current_];
        const double start = starts_[current_];
        const double length = child->getDuration();
        const bool last = current_ + 1 == actions_.size();
        if (states_[current_] == ChildState::WAITING) {
            // The tolerance keeps a rounding error from delaying a child by a whole step.
            if (now + TIME_EPSILON < start) return;
            states_[current_] = ChildState::RUNNING;
            child->startWithTarget(target_);
        }
        // The last child keeps following an ease past its end (overshoot);
        // it is finished by stop(). A zero-length child is always finished.
        const bool ends = length <= 0 || (!last && now + TIME_EPSILON >= start + length);
        if (ends) {
            child->update(1);
            // The child's update ended this sequence, and stop() has already stopped the child, so
            // it must not be stopped again.
            if (!target_) return;
            states_[current_] = ChildState::FINISHED;
            child->stop();
            ++current_;
            continue;
        }
        // At the end the last child gets exactly 1, not a quotient that rounding could leave just
        // short of it.
        float local = t >= 1 && last ? 1.0f : static_cast<float>((now - start) / length);
        // A child started early within the tolerance would otherwise get a slightly negative
        // progress.
        if (!last) local = std::clamp(local, 0.0f, 1.0f);
        child->update(local);
        return;
    }
}

// --- Spawn ----------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn;
    s->actions_ = retainedCopy(actions);
    float longest = 0;
    // Children of 1 and 3 seconds give 3; an empty list gives 0.
    for (FiniteTimeAction* a : s->actions_) longest = std::max(longest, a->getDuration());
    s->finished_.assign(s->actions_.size(), false);
    s->initWithDuration(longest);
    return autoreleased(s);
}

Spawn::~Spawn() { releaseAll(actions_); }

Spawn* Spawn::clone() const { return create(clones(actions_)); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : actions_) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// All children start before any is updated, so each reads the node's state from before the spawn
// changes it.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Children that ended early were already stopped by update. Setting the flag before the
        // call guards against a nested stop().
        if (!finished_[i]) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

// Each child's progress is measured against its own length. In a 3 second spawn at t = 0.5, now is
// 1.5: a 1 second child is finished, a 2 second child gets 0.75 and the 3 second child 0.5.
void Spawn::update(float t) {
    const double now = t >= 1 ? static_cast<double>(duration_) : static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* child = actions_[i];
        const double length = child->getDuration();
        // Several children may tie for longest; all of them stay running until stop().
        const bool longest = length >= duration_;
        if (length <= 0 || (!longest && now + TIME_EPSILON >= length)) {
            // A shorter child ends early and then holds its end state.
            child->update(1);
            // stop() has by now ended every unfinished child, including this one.
            if (!target_) return;
            finished_[i] = true;
            child->stop();
            continue;
        }
        child->update(t >= 1 ? 1.0f : static_cast<float>(now / length));
    }
}

// --- Repeat ---------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* r = new Repeat;
    r->inner_ = action;
    if (action) action->retain();
    // Without an action the count becomes 0, so update returns before it touches inner_. Otherwise
    // the duration covers all runs: 0.5 seconds 4 times is 2.
    r->times_ = action ? times : 0;
    r->initWithDuration(action ? action->getDuration() * static_cast<float>(r->times_) : 0);
    return autoreleased(r);
}

Repeat::~Repeat() { safeRelease(inner_); }

Repeat* Repeat::clone() const { return create(inner_ ? inner_->clone() : nullptr, times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_ ? inner_->reverse() : nullptr;
    // Null covers both a missing inner action and one that has no reverse.
    return r ? create(r, times_) : nullptr;
}

// The inner action is left for update to start, so a count of 0 never starts it.
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

// One call can finish several runs. With a 1 second action run 3 times and now = 2.25, the first
// two runs each get update(1) and stop(), and the third starts and gets 0.25. Every run is started
// anew, so a MoveBy adds its distance each time. A zero-length action does all its runs in the
// first call.
void Repeat::update(float t) {
    if (times_ == 0) return;
    const double length = inner_->getDuration();
    const double now = t >= 1 ? static_cast<double>(duration_) : static_cast<double>(t) * duration_;
    while (completed_ < times_ && target_) {
        if (!innerRunning_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
        }
        const bool lastRun = completed_ + 1 == times_;
        const double runEnd = (completed_ + 1) * length;
        // Runs before the last end as soon as their time is up; the last one
        // is left to stop() so that an eased repeat may overshoot.
        if (length <= 0 || (!lastRun && now + TIME_EPSILON >= runEnd)) {
            inner_->update(1);
            if (!target_) return;
            innerRunning_ = false;
            inner_->stop();
            ++completed_;
            continue;
        }
        float local = t >= 1 && lastRun ? 1.0f : static_cast<float>((now - completed_ * length) / length);
        if (!lastRun) local = std::clamp(local, 0.0f, 1.0f);
        inner_->update(local);
        return;
    }
}

// --- RepeatForever --------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever;
    r->inner_ = action;
    if (action) action->retain();
    // The duration is that of one run, though isDone stays false.
    r->initWithDuration(action ? action->getDuration() : 0);
    return autoreleased(r);
}

RepeatForever::~RepeatForever() { safeRelease(inner_); }

RepeatForever* RepeatForever::clone() const { return create(inner_ ? inner_->clone() : nullptr); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_ ? inner_->reverse() : nullptr;
    return r ? create(r) : nullptr;
}

// Started at once, unlike in Repeat, because step drives the inner action directly and needs it
// running.
void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    // The inner action is stopped only while it has a target, that is, while it is running.
    if (inner_ && inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    inner_->step(dt);
    // A run that ended hands its surplus time to the next; a whole run
    // shorter than a frame repeats within the step, bounded.
    for (int runs = 0; target_ && inner_->isDone() && runs < 1000; ++runs) {
        // Read before the restart begins a new timeline. A 0.5 second run stepped by 0.2 reaches
        // 0.6 on the third step, and the extra 0.1 goes into the next run, so the rhythm does not
        // drift.
        float surplus = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A zero-length action would use up no surplus, so it restarts once per step and does not
        // spin up to the bound.
        if (surplus <= TIME_EPSILON || inner_->getDuration() <= 0) break;
        inner_->step(surplus);
    }
}

// --- Speed ----------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) {
    auto* s = new Speed;
    s->inner_ = action;
    if (action) action->retain();
    s->speed_ = speed;
    return autoreleased(s);
}

Speed::~Speed() { safeRelease(inner_); }

Speed* Speed::clone() const { return create(inner_ ? inner_->clone() : nullptr, speed_); }

// Only the inner action is reversed; the speed factor stays the same.
Speed* Speed::reverse() const {
    ActionInterval* r = inner_ ? inner_->reverse() : nullptr;
    return r ? create(r, speed_) : nullptr;
}

// With no inner action it counts as done, so ActionManager drops it after its first step.
bool Speed::isDone() const { return !inner_ || inner_->isDone(); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void Speed::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    Action::stop();
}

// The factor scales each time slice, not the total elapsed time, so setSpeed takes effect from the
// next step without a jump. At speed 2 a step of 0.02 becomes 0.04; at 0 the inner action stands
// still.
void Speed::step(float dt) {
    if (inner_) inner_->step(dt * speed_);
}

}  // namespace engine
