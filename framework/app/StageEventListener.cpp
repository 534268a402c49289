/*
 * Holds scene events for a short time and passes them to one receiver, at most one per frame.
 * addEvent appends an entry, update counts entries down from the front, and processEvent removes,
 * delivers and frees the one that is due. The queue owns its entries and frees those never
 * delivered in dropEntries. getInstance also checks that the frame step is on the current
 * director's scheduler and registers it again if not.
 */
#include "framework/app/StageEventListener.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace {

StageEventListener* instance = nullptr;

// A timer that never fires marks the scheduler the queue's step is on: a
// scheduler created after a director reset does not know it.
constexpr const char* MARKER_KEY = "StageEventListener.marker";
// In seconds, over 31 years, so the marker does not fire in practice.
constexpr float MARKER_INTERVAL = 1.0e9f;

engine::Scheduler* currentScheduler() { return engine::Director::getInstance()->getScheduler(); }

}  // namespace

StageEventListener::StageEventListener() = default;

StageEventListener::~StageEventListener() { dropEntries(); }

StageEventListener* StageEventListener::getInstance() {
    if (!instance) instance = new StageEventListener();
    if (!instance->isScheduledOnCurrentDirector()) {
        // Events queued under a director that is gone refer to its screens.
        instance->dropEntries();
        instance->scheduleOnCurrentDirector();
    }
    return instance;
}

StageEventListener* StageEventListener::peekInstance() { return instance; }

void StageEventListener::destroyInstance() {
    if (!instance) return;
    StageEventListener* queue = instance;
    // Cleared first, so peekInstance no longer hands out the queue while it is being taken down.
    instance = nullptr;
    // Peeking keeps teardown from creating a director only to unschedule from it.
    engine::Director* director = engine::Director::peekInstance();
    if (director && queue->isScheduledOnCurrentDirector()) {
        engine::Scheduler* scheduler = director->getScheduler();
        scheduler->unscheduleUpdate(queue);
        scheduler->unschedule(MARKER_KEY, queue);
    }
    queue->release();
}

void StageEventListener::scheduleOnCurrentDirector() {
    engine::Scheduler* scheduler = currentScheduler();
    scheduler->scheduleUpdate(this, 0, false, [this](float dt) { update(dt); });
    // Registered together with the frame step, so finding this timer means that the step is
    // scheduled too.
    scheduler->schedule([](float) {}, this, MARKER_INTERVAL, false, MARKER_KEY);
}

bool StageEventListener::isScheduledOnCurrentDirector() const {
    return currentScheduler()->isScheduled(MARKER_KEY, this);
}

void StageEventListener::dropEntries() {
    for (StageEventListenerEntry* entry : entries_) delete entry;
    entries_.clear();
}

StageEventListenerEntry* StageEventListener::addEvent(StageGame* scene, int event, int param) {
    auto* entry = new StageEventListenerEntry{scene, event, param, EVENT_DELAY};
    entries_.push_back(entry);
    return entry;
}

void StageEventListener::setCallback(Receiver receiver, const void* owner) {
    receiver_ = std::move(receiver);
    // An empty receiver records no owner, so clearing the callback this way leaves nothing to
    // match later.
    receiverOwner_ = receiver_ ? owner : nullptr;
}

void StageEventListener::uninstallCallback(const void* owner) {
    // If another object has since installed its own receiver, the former owner must not remove it.
    if (receiverOwner_ != owner) return;
    receiver_ = nullptr;
    receiverOwner_ = nullptr;
}

void StageEventListener::processEvent(StageEventListenerEntry* entry) {
    // The pointer is only compared here, so an entry that is no longer queued is ignored without
    // being read.
    auto it = std::find(entries_.begin(), entries_.end(), entry);
    if (it == entries_.end()) return;
    // Removed before delivery, so a receiver that adds events or calls back into the queue cannot
    // meet this entry again.
    entries_.erase(it);
    if (receiver_) {
        // A copy: the receiver may replace itself while it runs.
        Receiver receiver = receiver_;
        receiver(entry->scene, entry->event, entry->param);
    }
    delete entry;
}

void StageEventListener::update(float dt) {
    for (StageEventListenerEntry* entry : entries_) {
        entry->time -= dt;
        if (entry->time <= 0) {
            processEvent(entry);
            // processEvent has changed entries_, so the loop's iterators are no longer valid.
            // Later entries do not age in this frame: with two fresh entries and a step of 0.02,
            // the third frame delivers the first and leaves the second at 0.01, due in the fourth.
            return;
        }
    }
}
