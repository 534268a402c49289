#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Tolerance on "elapsed >= interval" so that whole multiples of dt reach
// the interval despite float rounding.
constexpr double TIME_EPSILON = 1e-6;
/// How many update entries ahead a pass fetches an entry, and its fields.
constexpr size_t PREFETCH_ENTRY_AHEAD = 8;
constexpr size_t PREFETCH_FIELDS_AHEAD = 4;
}  // namespace

// Whether a target is paused, shared by all of its entries so that a pass
// reads a flag instead of looking the target up, and the target's entries
// not yet dropped, so that unscheduling a target walks only its own.
struct Scheduler::TargetState {
    bool paused = false;
    std::vector<UpdateEntry*> updates;
    std::vector<TimerEntry*> timers;
};

namespace {

template <typename T>
void forget(std::vector<T*>& list, const T* entry) {
    auto at = std::find(list.begin(), list.end(), entry);
    if (at != list.end()) list.erase(at);
}

}  // namespace

struct Scheduler::UpdateEntry {
    void* target;
    std::shared_ptr<TargetState> state;
    int priority;
    uint64_t sequence;
    std::shared_ptr<Callback> callback;
    bool removed = false;
};

struct Scheduler::TimerEntry {
    void* target;
    std::shared_ptr<TargetState> state;
    std::string key;
    std::shared_ptr<Callback> callback;
    float interval;
    unsigned int repeat;
    float delay;
    double elapsed = 0;
    double sinceLastCall = 0;
    bool waitingDelay = false;
    unsigned int timesExecuted = 0;
    bool removed = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (UpdateEntry* entry : updates_) delete entry;
    for (UpdateEntry* entry : pendingUpdates_) delete entry;
    for (TimerEntry* timer : timers_) delete timer;
    for (TimerEntry* timer : pendingTimers_) delete timer;
}

const std::shared_ptr<Scheduler::TargetState>& Scheduler::stateOf(void* target) {
    std::shared_ptr<TargetState>& state = targets_[target];
    if (!state) state = std::make_shared<TargetState>();
    return state;
}

// Every live entry is listed by its target's state.
Scheduler::UpdateEntry* Scheduler::findUpdate(const void* target) const {
    auto found = targets_.find(target);
    if (found == targets_.end()) return nullptr;
    for (UpdateEntry* entry : found->second->updates)
        if (!entry->removed) return entry;
    return nullptr;
}

Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, const void* target) const {
    auto found = targets_.find(target);
    if (found == targets_.end()) return nullptr;
    for (TimerEntry* timer : found->second->timers)
        if (!timer->removed && timer->key == key) return timer;
    return nullptr;
}

template <typename Entry>
void Scheduler::retire(Entry* entry) {
    entry->removed = true;
    purgeDue_ = true;
}

void Scheduler::insertUpdate(UpdateEntry* entry) {
    // Sequences only grow, so the entry goes after every entry of equal or
    // lower priority.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry->priority,
                               [](int priority, const UpdateEntry* e) { return priority < e->priority; });
    updates_.insert(at, entry);
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const Callback& callback) {
    if (!target || !callback) return;
    const std::shared_ptr<TargetState>& state = stateOf(target);
    if (paused) state->paused = true;
    if (UpdateEntry* existing = findUpdate(target)) {
        if (existing->priority == priority) {
            replaceCallback(existing->callback, callback);
            return;
        }
        retire(existing);
    }
    auto* entry = new UpdateEntry{target, state, priority, nextSequence_++, std::make_shared<Callback>(callback)};
    state->updates.push_back(entry);
    if (updating_)
        pendingUpdates_.push_back(entry);
    else
        insertUpdate(entry);
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* entry = findUpdate(target)) retire(entry);
    if (!updating_) purgeRemoved();
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    if (!target || !callback) return;
    const std::shared_ptr<TargetState>& state = stateOf(target);
    if (paused) state->paused = true;
    interval = std::max(0.0f, interval);
    if (TimerEntry* existing = findTimer(key, target)) {
        existing->interval = interval;
        replaceCallback(existing->callback, callback);
        return;
    }
    delay = std::max(0.0f, delay);
    auto* timer = new TimerEntry{target, state, key,      std::make_shared<Callback>(callback), interval, repeat, delay,
                                 0,      0,     delay > 0};
    state->timers.push_back(timer);
    if (updating_)
        pendingTimers_.push_back(timer);
    else
        timers_.push_back(timer);
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (TimerEntry* timer = findTimer(key, target)) retire(timer);
    if (!updating_) purgeRemoved();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::replaceCallback(std::shared_ptr<Callback>& slot, const Callback& callback) {
    if (updating_) retired_.push_back(std::move(slot));
    slot = std::make_shared<Callback>(callback);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto found = targets_.find(target);
    if (found == targets_.end()) return;
    TargetState& state = *found->second;
    for (UpdateEntry* entry : state.updates) retire(entry);
    for (TimerEntry* timer : state.timers) retire(timer);
    state.paused = false;
    targets_.erase(found);
    if (!updating_) purgeRemoved();
}

void Scheduler::unscheduleAll() {
    for (UpdateEntry* entry : updates_) retire(entry);
    for (UpdateEntry* entry : pendingUpdates_) retire(entry);
    for (TimerEntry* timer : timers_) retire(timer);
    for (TimerEntry* timer : pendingTimers_) retire(timer);
    for (auto& [target, state] : targets_) state->paused = false;
    targets_.clear();
    if (!updating_) purgeRemoved();
}

void Scheduler::pauseTarget(void* target) {
    if (target) stateOf(target)->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (auto found = targets_.find(target); found != targets_.end()) found->second->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    auto found = targets_.find(target);
    return found != targets_.end() && found->second->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    if (!function) return;
    std::lock_guard<std::mutex> lock(functionsMutex_);
    functions_.push_back(std::move(function));
}

void Scheduler::runFunctionsFromOtherThreads() {
    std::deque<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(functionsMutex_);
        queued.swap(functions_);
    }
    for (auto& function : queued) function();
}

void Scheduler::clearFunctionsFromOtherThreads() {
    std::lock_guard<std::mutex> lock(functionsMutex_);
    functions_.clear();
}

void Scheduler::runTimer(TimerEntry* timer, float dt) {
    timer->elapsed += dt;
    timer->sinceLastCall += dt;
    double due = timer->waitingDelay ? timer->delay : timer->interval;
    if (timer->elapsed + TIME_EPSILON < due) return;

    if (timer->waitingDelay || timer->interval <= 0) {
        timer->elapsed = 0;
    } else {
        timer->elapsed = std::fmod(timer->elapsed - due, static_cast<double>(timer->interval));
        if (timer->elapsed < 0) timer->elapsed = 0;
    }
    timer->waitingDelay = false;
    float passed = static_cast<float>(timer->sinceLastCall);
    timer->sinceLastCall = 0;

    bool last = timer->repeat != REPEAT_FOREVER && timer->timesExecuted >= timer->repeat;
    ++timer->timesExecuted;
    // Marked before the call so that the callback may schedule the same key
    // again as a new timer.
    if (last) retire(timer);
    // The entry lives until the pass ends and a callback replaced meanwhile
    // is kept as long (`retired_`).
    (*timer->callback)(passed);
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    updating_ = true;
    // Entries added during the pass go to the pending lists, so these
    // vectors keep their size while they are walked.
    // The entries, their states, callbacks and targets lie all over the
    // heap: each is fetched a few entries ahead of its turn.
    const size_t count = updates_.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + PREFETCH_ENTRY_AHEAD < count) __builtin_prefetch(updates_[i + PREFETCH_ENTRY_AHEAD]);
        if (i + PREFETCH_FIELDS_AHEAD < count) {
            const UpdateEntry* ahead = updates_[i + PREFETCH_FIELDS_AHEAD];
            __builtin_prefetch(ahead->state.get());
            __builtin_prefetch(ahead->callback.get());
            __builtin_prefetch(ahead->target);
        }
        UpdateEntry* entry = updates_[i];
        if (entry->removed || entry->state->paused) continue;
        (*entry->callback)(dt);
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        TimerEntry* timer = timers_[i];
        if (timer->removed || timer->state->paused) continue;
        runTimer(timer, dt);
    }
    updating_ = false;
    // Let go outside the list: a callback's end may run code that schedules.
    std::vector<std::shared_ptr<Callback>> retired;
    retired.swap(retired_);

    for (UpdateEntry* entry : pendingUpdates_) insertUpdate(entry);
    pendingUpdates_.clear();
    timers_.insert(timers_.end(), pendingTimers_.begin(), pendingTimers_.end());
    pendingTimers_.clear();
    purgeRemoved();
}

void Scheduler::purgeRemoved() {
    // Most steps retire nothing: the lists are walked only when something was.
    if (!purgeDue_) return;
    purgeDue_ = false;
    auto dropUpdate = [](UpdateEntry* e) {
        if (!e->removed) return false;
        forget(e->state->updates, e);
        delete e;
        return true;
    };
    auto dropTimer = [](TimerEntry* t) {
        if (!t->removed) return false;
        forget(t->state->timers, t);
        delete t;
        return true;
    };
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), dropUpdate), updates_.end());
    pendingUpdates_.erase(std::remove_if(pendingUpdates_.begin(), pendingUpdates_.end(), dropUpdate),
                          pendingUpdates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), dropTimer), timers_.end());
    pendingTimers_.erase(std::remove_if(pendingTimers_.begin(), pendingTimers_.end(), dropTimer), pendingTimers_.end());
}

}  // namespace engine
