/*
 * Advances the animations on each track, records what they pass and reports it to listeners in a
 * separate step. update moves each track's current entry and appends starts, events, completions
 * and ends to pending_; dispatch then walks that list, calls the listeners and frees ended
 * entries. tracks_ and next_ are plain pointers into entries_, which owns the entries, so one
 * taken off its track stays valid until freeEnded runs. ended_ marks an entry for freeing, while
 * silenced_ mutes its events and completions still waiting. The apply methods change no playback
 * state and pose a skeleton from the current entries.
 */
#include "engine/spine/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/spine/Skeleton.h"

namespace spine {

namespace {
// Bounds on the work of one update, for very short loops and long chains of
// queued zero-length entries.
constexpr int kMaxWrapsPerUpdate = 64;
// Past this many switches the current entry takes the rest of the frame time, and its successor
// waits for the next update.
constexpr int kMaxSwitchesPerUpdate = 16;

// NaN fails the comparison, so it becomes 0 as well.
float nonNegative(float value) { return value > 0 ? value : 0; }

// Calls a copy: the listener may replace itself while it runs.
void call(const AnimationState::EntryListener& listener, TrackEntry* entry) {
    if (!listener) return;
    AnimationState::EntryListener copy = listener;
    copy(entry);
}
}  // namespace

// An end set before the start counts as zero length.
float TrackEntry::playDuration() const { return nonNegative(animationEnd_ - animationStart_); }

float TrackEntry::getAnimationTime() const {
    double duration = playDuration();
    double time = std::max(trackTime_, 0.0);
    // Returns before the fmod below, which would give NaN for a zero length.
    if (duration <= 0) return animationStart_;
    // With start 1, end 3 and track time 5, a looping entry poses 1 + fmod(5, 2) = 2, and a
    // non-looping one is held at 3.
    time = loop_ ? std::fmod(time, duration) : std::min(time, duration);
    return static_cast<float>(animationStart_ + time);
}

AnimationState::~AnimationState() = default;

TrackEntry* AnimationState::newEntry(int trackIndex, const Animation* animation, bool loop) {
    auto entry = std::make_unique<TrackEntry>();
    entry->animation_ = animation;
    entry->trackIndex_ = trackIndex;
    entry->loop_ = loop;
    entry->animationEnd_ = animation->getDuration();
    TrackEntry* raw = entry.get();
    // Growing entries_ moves only the unique_ptrs, so raw entry pointers held elsewhere stay
    // valid.
    entries_.push_back(std::move(entry));
    return raw;
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const Animation* animation, bool loop) {
    if (!animation || trackIndex < 0 || trackIndex > kMaxTrack) return nullptr;
    size_t index = static_cast<size_t>(trackIndex);
    if (tracks_.size() <= index) tracks_.resize(index + 1, nullptr);
    if (TrackEntry* current = tracks_[index]) {
        // Queued entries go first, while next_ still leads to them; they never started, so they
        // report no end.
        discardQueue(current);
        endEntry(current, true);
    }
    TrackEntry* entry = newEntry(trackIndex, animation, loop);
    tracks_[index] = entry;
    tracksChanged_ = true;
    return entry;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const Animation* animation, bool loop, float delay) {
    if (!animation || trackIndex < 0 || trackIndex > kMaxTrack) return nullptr;
    size_t index = static_cast<size_t>(trackIndex);
    if (tracks_.size() <= index) tracks_.resize(index + 1, nullptr);
    TrackEntry* entry = newEntry(trackIndex, animation, loop);
    TrackEntry* last = tracks_[index];
    if (!last) {
        entry->delay_ = nonNegative(delay);
        // A delay of 0.5 starts the track time at -0.5; advance reports the start once it reaches
        // 0.
        entry->trackTime_ = -entry->delay_;
        tracks_[index] = entry;
        tracksChanged_ = true;
        return entry;
    }
    while (last->next_) last = last->next_;
    // Written as a negation so that NaN also takes this branch.
    if (!(delay > 0)) {
        float duration = last->playDuration();
        float completion = duration;
        // A loop counts to its next end: with length 2 and track time 5 that is 2 * (floor(2.5) +
        // 1) = 6, so a delay of -0.5 gives 5.5. Exactly on a loop end, the following one is used.
        if (last->loop_ && duration > 0 && last->trackTime_ > 0)
            completion = duration * static_cast<float>(std::floor(last->trackTime_ / duration) + 1);
        delay = nonNegative(completion + (std::isfinite(delay) ? delay : 0));
    }
    entry->delay_ = delay;
    last->next_ = entry;
    return entry;
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(trackIndex)];
}

void AnimationState::clearTrack(int trackIndex) {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return;
    // A reference to the slot, so that clearing it below empties the track itself.
    TrackEntry*& current = tracks_[static_cast<size_t>(trackIndex)];
    if (!current) return;
    discardQueue(current);
    endEntry(current, true);
    current = nullptr;
    tracksChanged_ = true;
}

void AnimationState::clearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(static_cast<int>(i));
}

void AnimationState::endEntry(TrackEntry* entry, bool silence) {
    entry->ended_ = true;
    endedEntries_ = true;
    // Silence is kept once set; a later end without it does not bring the entry's events back.
    entry->silenced_ = entry->silenced_ || silence;
    // An entry ended while still waiting out its delay has reported no start, so it reports no
    // end.
    if (entry->started_) pending_.push_back({Kind::End, entry, nullptr});
}

void AnimationState::discardQueue(TrackEntry* entry) {
    for (TrackEntry* queued = entry->next_; queued; queued = queued->next_) {
        queued->ended_ = true;
        // Without this flag freeEnded would return early and keep the discarded entries.
        endedEntries_ = true;
    }
    entry->next_ = nullptr;
}

void AnimationState::update(float delta) {
    // A delta of 0 still goes through advance, so a new entry without a delay starts even then.
    delta = nonNegative(delta);
    for (size_t i = 0; i < tracks_.size(); ++i) {
        if (tracks_[i]) updateTrack(i, delta);
    }
}

void AnimationState::updateTrack(size_t index, float delta) {
    TrackEntry* entry = tracks_[index];
    float remaining = delta;
    for (int switches = 0; entry; ++switches) {
        float scale = nonNegative(entry->timeScale_);
        TrackEntry* next = entry->next_;
        // A scale of 0 holds the entry and its queue, and must not reach the division below.
        if (next && scale > 0 && switches < kMaxSwitchesPerUpdate) {
            // Real seconds until the queued entry is due.
            double until = (next->delay_ - entry->trackTime_) / scale;
            // With delay 1, track time 0.9, scale 2 and 0.1 s left, until is 0.05, and the next
            // entry gets the other 0.05 s. A delay already passed makes until negative: the switch
            // happens at once and uses no time.
            if (until <= remaining) {
                // Exactly to the delay, so a completion there is not lost
                // to rounding.
                advance(*entry, std::max<double>(next->delay_, entry->trackTime_));
                remaining = nonNegative(remaining - static_cast<float>(std::max(until, 0.0)));
                entry->next_ = nullptr;
                // Not silenced, so a completion collected by the advance just above still reaches
                // its listener.
                endEntry(entry, false);
                tracks_[index] = next;
                tracksChanged_ = true;
                entry = next;
                continue;
            }
        }
        advance(*entry, entry->trackTime_ + static_cast<double>(remaining) * scale);
        break;
    }
}

void AnimationState::advance(TrackEntry& entry, double now) {
    double previous = entry.trackTime_;
    entry.trackTime_ = now;
    if (now < 0) return;  // still waiting out its delay
    bool first = !entry.started_;
    if (first) {
        entry.started_ = true;
        pending_.push_back({Kind::Start, &entry, nullptr});
        // A step from -0.1 to 0.05 is collected from 0, as the delay is not part of the animation.
        previous = std::max(previous, 0.0);
    }
    double duration = entry.playDuration();
    double start = entry.animationStart_;
    if (!entry.loop_) {
        if (first || now > previous)
            collectEvents(entry, start + std::min(previous, duration), start + std::min(now, duration), first);
        // Needs the step to cross the end, so later updates of a held entry do not complete it
        // again.
        if ((first || previous < duration) && now >= duration) pending_.push_back({Kind::Complete, &entry, nullptr});
        return;
    }
    // A zero-length loop has no loop count to divide out; it completes once per advance that moves
    // time.
    if (duration <= 0) {
        if (first) collectEvents(entry, start, start, true);
        if (first || now > previous) pending_.push_back({Kind::Complete, &entry, nullptr});
        return;
    }
    // With length 1, a step from 0.8 to 2.3 has two wraps: it collects 0.8 to 1, then 0 to 1, each
    // with a completion, and lastly 0 to 0.3.
    double previousLoop = std::floor(previous / duration);
    double nowLoop = std::floor(now / duration);
    double from = previous - previousLoop * duration;
    bool includeFrom = first;
    // Loops beyond the cap lose their events and completions, but the track time itself is not
    // cut.
    int wraps = static_cast<int>(std::min(nowLoop - previousLoop, static_cast<double>(kMaxWrapsPerUpdate)));
    for (int i = 0; i < wraps; ++i) {
        collectEvents(entry, start + from, start + duration, includeFrom);
        pending_.push_back({Kind::Complete, &entry, nullptr});
        from = 0;
        // Keys at the start time belong to the new pass, so they fire after each wrap.
        includeFrom = true;
    }
    double to = std::clamp(now - nowLoop * duration, 0.0, duration);
    if (includeFrom || to > from) collectEvents(entry, start + from, start + to, includeFrom);
}

// Collects keys after `from` up to and including `to`, so adjoining steps never repeat a key. The
// break relies on keys sorted by time. pending_ keeps the key's address, so the animation must
// live until dispatch.
void AnimationState::collectEvents(TrackEntry& entry, double from, double to, bool includeFrom) {
    for (const EventKey& key : entry.animation_->events) {
        double time = key.time;
        if (time < from || (time == from && !includeFrom)) continue;
        if (time > to) break;
        pending_.push_back({Kind::Event, &entry, &key});
    }
}

void AnimationState::dispatch() {
    // Most steps of a looping animation have nothing to tell or free.
    if (dispatching_ || (pending_.empty() && !endedEntries_)) return;
    dispatching_ = true;
    // Index loop: listeners may append (an entry they replace queues its end).
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied, because a listener that appends to pending_ can move its storage.
        Pending item = pending_[i];
        TrackEntry* entry = item.entry;
        switch (item.kind) {
            case Kind::Start:
                call(startListener_, entry);
                break;
            case Kind::End:
                call(endListener_, entry);
                break;
            case Kind::Complete:
                // Checked at call time, so a listener that replaces the entry also mutes its items
                // later in this list.
                if (!entry->silenced_) call(completeListener_, entry);
                break;
            case Kind::Event: {
                size_t eventIndex = static_cast<size_t>(item.key->event);
                if (entry->silenced_ || !eventListener_ || eventIndex >= data_->events.size()) break;
                // Lives only for this call; a listener must not keep the pointer.
                Event event(data_->events[eventIndex], *item.key);
                EventListener listener = eventListener_;
                listener(entry, &event);
                break;
            }
        }
    }
    // pending_ holds raw entry pointers, so it is emptied before the entries are freed.
    pending_.clear();
    dispatching_ = false;
    freeEnded();
}

void AnimationState::freeEnded() {
    if (!endedEntries_) return;
    endedEntries_ = false;
    std::erase_if(entries_, [](const std::unique_ptr<TrackEntry>& entry) { return entry->ended_; });
}

// Switches made by update raise the flag too, as do set and clear calls from outside a listener;
// reading it resets it.
bool AnimationState::takeTracksChanged() {
    bool changed = tracksChanged_;
    tracksChanged_ = false;
    return changed;
}

void AnimationState::apply(Skeleton& skeleton) const {
    skeleton.setBonesToSetupPose();
    for (const TrackEntry* entry : tracks_) {
        // An entry still waiting out its delay has a negative track time and adds nothing to the
        // pose.
        if (entry && entry->trackTime_ >= 0) entry->animation_->apply(skeleton, entry->getAnimationTime());
    }
}

void AnimationState::applyBones(Skeleton& skeleton) const {
    skeleton.setBonesToSetupPose();
    for (const TrackEntry* entry : tracks_) {
        if (entry && entry->trackTime_ >= 0) entry->animation_->applyBones(skeleton, entry->getAnimationTime());
    }
}

// Does not reset the bones, since that would wipe the pose applyBones has just made; call it after
// that.
void AnimationState::applyIkAndSlots(Skeleton& skeleton) const {
    for (const TrackEntry* entry : tracks_) {
        if (entry && entry->trackTime_ >= 0) entry->animation_->applyIkAndSlots(skeleton, entry->getAnimationTime());
    }
}

}  // namespace spine
