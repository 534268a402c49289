// Per-frame callbacks and timers.
//
// Update callbacks run every frame, lowest priority first, ties in the
// order they were scheduled. Timers run after the update callbacks of every
// priority, in the order they were scheduled. A paused target is skipped
// (its timers do not advance).
//
// Scheduling and unscheduling from inside a callback is safe: an entry
// removed during the pass does not run later in it; an entry added during
// the pass first runs in the next frame. Callbacks are held by shared
// pointer, so a callback may replace or unschedule itself while it runs.
//
// Timers keep an elapsed-time accumulator: a 0.1 s timer stepped at 1/60 s
// fires on the 6th frame (elapsed >= interval). A timer fires at most once
// per frame; after a long frame the missed calls are dropped and the phase
// is kept (elapsed minus whole intervals). Its callback receives the time
// since its previous call (since it was scheduled, for the first call).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int REPEAT_FOREVER = 0xfffffffe;
    /// Priority of the engine's own systems that must run first.
    static constexpr int PRIORITY_SYSTEM = INT32_MIN;

    Scheduler();
    ~Scheduler();

    /// Per-frame callback for `target` (one per target; a second call
    /// replaces the callback and keeps its place only when the priority is
    /// unchanged). `paused` true pauses the target; false leaves an earlier
    /// pause of the target in place.
    void scheduleUpdate(void* target, int priority, bool paused, const Callback& callback);
    void unscheduleUpdate(void* target);

    /// Timer `key` of `target`: first call after `delay` (or `interval` when
    /// delay is 0 and interval > 0), then every `interval` seconds, `repeat`
    /// extra times (REPEAT_FOREVER for ever). interval 0 = every frame.
    /// Scheduling an existing key updates its interval and callback (its
    /// elapsed time, repeat count and delay stay).
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    /// Drops every entry of the target and forgets its pause (the address
    /// may be reused by a new object).
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    /// Queues work to run on the main thread during the next frame; safe
    /// to call from any thread.
    void performFunctionInMainThread(std::function<void()> function);
    /// Runs the queued main-thread work (the director calls it each frame).
    /// Work queued while it runs waits for the next call.
    void runFunctionsFromOtherThreads();
    /// Drops queued main-thread work without running it.
    void clearFunctionsFromOtherThreads();

    /// Scales dt for every callback (1 = normal).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    /// One pass: update callbacks by priority, then timers.
    void update(float dt);

private:
    struct TargetState;
    struct UpdateEntry;
    struct TimerEntry;
    /// The target's shared pause state, made on first use.
    const std::shared_ptr<TargetState>& stateOf(void* target);
    void insertUpdate(UpdateEntry* entry);
    void runTimer(TimerEntry* timer, float dt);
    UpdateEntry* findUpdate(const void* target) const;
    TimerEntry* findTimer(const std::string& key, const void* target) const;
    /// Marks an entry removed, to be dropped by the next purge.
    template <typename Entry>
    void retire(Entry* entry);
    void purgeRemoved();
    /// Puts a new callback in `slot`; during a pass the old one is kept
    /// until the pass ends, since it may be the one running.
    void replaceCallback(std::shared_ptr<Callback>& slot, const Callback& callback);

    std::vector<UpdateEntry*> updates_;
    std::vector<TimerEntry*> timers_;
    // Entries added during a pass; they join after it.
    std::vector<UpdateEntry*> pendingUpdates_;
    std::vector<TimerEntry*> pendingTimers_;
    // Every target with entries or a pause, until all its entries are dropped at once.
    std::unordered_map<const void*, std::shared_ptr<TargetState>> targets_;
    bool updating_ = false;
    /// An entry was retired since the lists were last purged.
    bool purgeDue_ = false;
    /// Callbacks replaced during the pass under way.
    std::vector<std::shared_ptr<Callback>> retired_;
    uint64_t nextSequence_ = 0;
    float timeScale_ = 1;

    mutable std::mutex functionsMutex_;
    std::deque<std::function<void()>> functions_;
};

}  // namespace engine
