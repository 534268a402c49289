// The process-wide queue of scene events: screens without a callback of
// their own report (event, param) here, and the queue hands each event to
// the installed receiver at least 0.05 s of frame time later, at most one per
// frame, in queue order.
//
// The queue is an engine node that is never attached to a scene; its frame
// step is scheduled directly on the director's scheduler. When the director
// has been reset (tests), the next `getInstance` schedules it on the new one
// and drops the events queued under the old one.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Node.h"

class StageGame;

/// One queued event; owned by the queue until handled.
struct StageEventListenerEntry {
    /// Identity only: the reporting screen may be gone by delivery time.
    StageGame* scene = nullptr;
    int event = 0;
    int param = 0;
    /// Seconds until due.
    float time = 0;
};

class StageEventListener : public engine::Node {
public:
    using Receiver = std::function<void(StageGame* scene, int event, int param)>;

    /// Delay of a queued event (s).
    static constexpr float EVENT_DELAY = 0.05f;

    /// The one queue, created (and scheduled) on first use.
    static StageEventListener* getInstance();
    /// The queue if it exists; never creates it.
    static StageEventListener* peekInstance();
    /// Tears the queue down (tests only): entries dropped, step unscheduled.
    static void destroyInstance();

    /// Appends an event due in 0.05 s; the queue keeps the entry.
    StageEventListenerEntry* addEvent(StageGame* scene, int event, int param);
    /// Installs the receiver, replacing any earlier one. `owner` identifies
    /// the installer for `uninstallCallback`.
    void setCallback(Receiver receiver, const void* owner = nullptr);
    /// Clears the receiver when `owner` installed it.
    void uninstallCallback(const void* owner);
    bool hasCallback() const { return static_cast<bool>(receiver_); }
    /// Takes the entry out of the queue, hands it to the receiver, frees it.
    void processEvent(StageEventListenerEntry* entry);

    /// Frame step (s): advances the oldest entries up to the first due one,
    /// which is handed on.
    void update(float dt) override;

    size_t getEventCount() const { return entries_.size(); }

private:
    StageEventListener();
    ~StageEventListener() override;
    void scheduleOnCurrentDirector();
    bool isScheduledOnCurrentDirector() const;
    void dropEntries();

    std::vector<StageEventListenerEntry*> entries_;
    Receiver receiver_;
    const void* receiverOwner_ = nullptr;
};
