// One-shot timed callbacks advanced by their owner's frame step.
//
// A pass works on the entries present when it starts, in the order they
// were added. Entries added during a pass wait for the next one; entries
// cancelled during a pass are not advanced or run later in it. Nothing is
// freed while a pass runs (a callback may cancel itself): cancelled and
// finished entries are freed once the outermost pass ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

/// One pending callback; owned by its delayer.
struct DelayerCallbackEntry {
    /// Also advanced by the pause-time pass.
    bool runOnPause = false;
    /// -1 = anonymous; other ids are unique among a delayer's pending entries.
    int id = -1;
    /// Seconds until due.
    float time = 0;
    /// Only for named entries.
    std::string name;
    std::function<void()> function;

private:
    friend class Delayer;
    bool pending = true;
};

class Delayer {
public:
    /// Told the name of a named entry when it falls due.
    class Receiver {
    public:
        virtual ~Receiver() = default;
        virtual void onDelayCall(const std::string& name) = 0;
    };

    /// Shortest delay of a function entry (s).
    static constexpr double MIN_DELAY = 0.05;

    Delayer();
    explicit Delayer(Receiver* receiver);
    virtual ~Delayer();
    Delayer(const Delayer&) = delete;
    Delayer& operator=(const Delayer&) = delete;

    /// Runs `function` once after `seconds` (at least 0.05 s) of owner time.
    /// An id other than -1 first cancels the pending entry with that id.
    /// The returned entry stays owned by the delayer.
    DelayerCallbackEntry* addDelay(float seconds, std::function<void()> function, int id = -1);
    /// Named entry without function or id; the delay is used unchanged.
    DelayerCallbackEntry* addDelay(float seconds, const std::string& name);
    /// Cancels the pending entry with the id (-1: the earliest anonymous one).
    void remove(int id);
    /// One pass of `dt` seconds; with pausedOnly only flagged entries advance.
    void update(float dt, bool pausedOnly = false);
    void updateOnPause(float dt) { update(dt, true); }
    /// Cancels every pending entry.
    void clear();

    size_t size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.empty(); }

private:
    void cancel(size_t index);
    void freeRetired();

    std::vector<DelayerCallbackEntry*> entries_;
    std::vector<DelayerCallbackEntry*> passScratch_;
    std::vector<DelayerCallbackEntry*> due_;
    std::vector<DelayerCallbackEntry*> retired_;
    Receiver* receiver_ = nullptr;
    int passDepth_ = 0;
};
