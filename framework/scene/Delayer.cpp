/*
 * Keeps a list of heap entries whose remaining seconds shrink on each update; an entry that
 * reaches zero first reports its name to the receiver, if there is one, and then runs its
 * function. Entries leave the list through cancel, which deletes at once or parks them in
 * retired_, depending on passDepth_. That counter and the swapped scratch lists let callbacks add,
 * cancel or start a nested pass.
 */
#include "framework/scene/Delayer.h"

#include <algorithm>

Delayer::Delayer() = default;

Delayer::Delayer(Receiver* receiver) : receiver_(receiver) {}

Delayer::~Delayer() {
    for (DelayerCallbackEntry* entry : entries_) delete entry;
    for (DelayerCallbackEntry* entry : retired_) delete entry;
}

DelayerCallbackEntry* Delayer::addDelay(float seconds, std::function<void()> function, int id) {
    // Anonymous entries skip this, so any number of them can wait side by side.
    if (id != -1) remove(id);
    auto* entry = new DelayerCallbackEntry();
    entry->id = id;
    // A delay of 0.01, zero or below becomes 0.05.
    entry->time = static_cast<double>(seconds) < MIN_DELAY ? static_cast<float>(MIN_DELAY) : seconds;
    entry->function = std::move(function);
    entries_.push_back(entry);
    return entry;
}

DelayerCallbackEntry* Delayer::addDelay(float seconds, const std::string& name) {
    auto* entry = new DelayerCallbackEntry();
    // Zero or less is accepted here and falls due on the next pass that advances it.
    entry->time = seconds;
    entry->name = name;
    entries_.push_back(entry);
    return entry;
}

void Delayer::remove(int id) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->id == id) {
            cancel(i);
            return;
        }
    }
}

void Delayer::clear() {
    while (!entries_.empty()) cancel(entries_.size() - 1);
}

void Delayer::cancel(size_t index) {
    DelayerCallbackEntry* entry = entries_[index];
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    // The running pass works on a copy of the list, and this flag is what makes it skip the entry.
    entry->pending = false;
    // A running pass may still hold the entry (its function may be the one
    // running): free it only when no pass runs.
    if (passDepth_ > 0) {
        retired_.push_back(entry);
    } else {
        delete entry;
    }
}

void Delayer::update(float dt, bool pausedOnly) {
    if (entries_.empty()) return;
    ++passDepth_;
    // The scratch lists are taken over for the pass so that a callback that
    // runs a nested pass on this delayer gets lists of its own.
    std::vector<DelayerCallbackEntry*> pass;
    std::vector<DelayerCallbackEntry*> due;
    pass.swap(passScratch_);
    due.swap(due_);
    pass.assign(entries_.begin(), entries_.end());
    due.clear();
    for (DelayerCallbackEntry* entry : pass) {
        if (!entry->pending) continue;
        if (pausedOnly && !entry->runOnPause) continue;
        entry->time -= dt;
        // With 0.1 s left and steps of 0.04 the entry runs on the third pass, at about -0.02.
        if (entry->time > 0) continue;
        // Cleared before the calls, so a nested pass cannot run the same entry again.
        entry->pending = false;
        due.push_back(entry);
        if (receiver_) receiver_->onDelayCall(entry->name);
        if (entry->function) entry->function();
    }
    for (DelayerCallbackEntry* entry : due) {
        // Looked up afresh, because a callback may already have cancelled the entry or shifted its
        // index.
        auto it = std::find(entries_.begin(), entries_.end(), entry);
        if (it != entries_.end()) cancel(static_cast<size_t>(it - entries_.begin()));
    }
    pass.clear();
    due.clear();
    // Hands the buffers back so that the next pass reuses their capacity.
    passScratch_.swap(pass);
    due_.swap(due);
    --passDepth_;
    if (passDepth_ == 0) freeRetired();
}

void Delayer::freeRetired() {
    std::vector<DelayerCallbackEntry*> retired;
    retired.swap(retired_);
    for (DelayerCallbackEntry* entry : retired) delete entry;
}
