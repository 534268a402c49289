// Tracks of animations playing on one skeleton, and their listeners.
//
// Timing rules (all times in seconds):
// - A track entry's track time advances by the frame time x its own time
//   scale. The posed animation time is animation start + track time, wrapped
//   into [animation start, animation end] when looping and held at the end
//   otherwise. A negative entry time scale counts as 0.
// - An event key fires when the animation time passes it: each key once per
//   pass, keys at the start time included on the first update and after
//   every loop wrap. Completion fires when a non-looping entry reaches its
//   end, and at every loop end of a looping one.
// - Start fires on the entry's first update; end when it is replaced or
//   cleared after having started. An entry replaced (or cleared) fires no
//   further events or completions, even those already due in the same
//   update.
// - `update` only advances and collects; `dispatch` calls the listeners in
//   the order things happened. Listeners may call back into the state
//   (setAnimation, clearTracks): entries are freed only once no dispatch
//   runs, so a replaced entry stays readable until the end of the next
//   dispatch.
// - Queued entries (`addAnimation`) start when the entry before them reaches
//   its delay; a delay <= 0 counts from that entry's next completion.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/spine/SkeletonData.h"

namespace spine {

class Skeleton;
class AnimationState;

/// One keyed event as the listener sees it.
class Event {
public:
    Event(const EventData& data, const EventKey& key) : data_(&data), time_(key.time), stringValue_(key.stringValue) {}

    const EventData& getData() const { return *data_; }
    const std::string& getName() const { return data_->name; }
    /// The key's string, or the event's default when the key has none.
    const std::string& getStringValue() const { return stringValue_; }
    /// Animation time of the key (s).
    float getTime() const { return time_; }

private:
    const EventData* data_;
    float time_;
    std::string stringValue_;
};

class TrackEntry {
public:
    const Animation* getAnimation() const { return animation_; }
    int getTrackIndex() const { return trackIndex_; }
    bool getLoop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    /// Multiplies the frame time for this entry (1 = normal speed).
    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale; }
    /// Seconds since the entry started, scaled; negative while a queued
    /// delay on an empty track runs.
    float getTrackTime() const { return static_cast<float>(trackTime_); }
    void setTrackTime(float seconds) { trackTime_ = seconds; }
    /// The stretch of the animation that plays (s); defaults 0 and the
    /// animation's duration.
    float getAnimationStart() const { return animationStart_; }
    void setAnimationStart(float seconds) { animationStart_ = seconds; }
    float getAnimationEnd() const { return animationEnd_; }
    void setAnimationEnd(float seconds) { animationEnd_ = seconds; }
    /// Delay before a queued entry starts, in the previous entry's track time.
    float getDelay() const { return delay_; }
    /// The animation time that is posed now (s).
    float getAnimationTime() const;
    /// True once a non-looping entry reached its end.
    bool isComplete() const { return !loop_ && trackTime_ >= playDuration(); }

private:
    friend class AnimationState;
    float playDuration() const;

    const Animation* animation_ = nullptr;
    int trackIndex_ = 0;
    bool loop_ = false;
    float timeScale_ = 1;
    double trackTime_ = 0;  // double: long loops keep their precision
    float animationStart_ = 0;
    float animationEnd_ = 0;
    float delay_ = 0;
    TrackEntry* next_ = nullptr;
    bool started_ = false;
    bool ended_ = false;
    bool silenced_ = false;
};

class AnimationState {
public:
    using EntryListener = std::function<void(TrackEntry* entry)>;
    using EventListener = std::function<void(TrackEntry* entry, Event* event)>;
    /// Highest track index accepted (tracks 0..kMaxTrack).
    static constexpr int kMaxTrack = 15;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;
    ~AnimationState();

    /// Plays the animation on the track at once, replacing what plays and
    /// what is queued there. Null (and nothing changes) for a null
    /// animation or a track outside 0..kMaxTrack.
    TrackEntry* setAnimation(int trackIndex, const Animation* animation, bool loop);
    /// Queues the animation behind the last entry of the track; on an empty
    /// track it starts after `delay` seconds.
    TrackEntry* addAnimation(int trackIndex, const Animation* animation, bool loop, float delay);
    /// The entry playing on the track, or null.
    TrackEntry* getCurrent(int trackIndex) const;
    void clearTrack(int trackIndex);
    void clearTracks();

    /// Advances every track by `delta` seconds and collects what happened.
    void update(float delta);
    /// Bones to setup, then every started track's animation on top in track
    /// order.
    void apply(Skeleton& skeleton) const;
    /// The bone part of `apply`: bones to setup, then every started track's
    /// bone timelines. Bones end up the same whatever they held before.
    void applyBones(Skeleton& skeleton) const;
    /// The rest of `apply`: every started track's ik and slot timelines,
    /// which leave unkeyed constraints and slots as they were.
    void applyIkAndSlots(Skeleton& skeleton) const;
    /// Calls the listeners for what `update` collected (and for entries
    /// ended since), then frees ended entries. Nested calls do nothing.
    void dispatch();
    /// True when a listener changed the tracks since the last call (the
    /// pose then needs applying again).
    bool takeTracksChanged();

    void setStartListener(EntryListener listener) { startListener_ = std::move(listener); }
    void setEndListener(EntryListener listener) { endListener_ = std::move(listener); }
    void setCompleteListener(EntryListener listener) { completeListener_ = std::move(listener); }
    void setEventListener(EventListener listener) { eventListener_ = std::move(listener); }

private:
    enum class Kind { Start, End, Complete, Event };
    struct Pending {
        Kind kind;
        TrackEntry* entry;
        const EventKey* key;
    };

    TrackEntry* newEntry(int trackIndex, const Animation* animation, bool loop);
    /// `silence` drops its events and completion not yet dispatched (a
    /// replacement); a queued successor taking over keeps them.
    void endEntry(TrackEntry* entry, bool silence);
    void discardQueue(TrackEntry* entry);
    void updateTrack(size_t index, float delta);
    /// Moves the entry's track time to `now` (s), collecting what it passes.
    void advance(TrackEntry& entry, double now);
    void collectEvents(TrackEntry& entry, double from, double to, bool includeFrom);
    void freeEnded();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<TrackEntry*> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> entries_;
    std::vector<Pending> pending_;
    bool dispatching_ = false;
    bool tracksChanged_ = false;
    /// An entry was marked ended since the ended ones were last freed.
    bool endedEntries_ = false;

    EntryListener startListener_, endListener_, completeListener_;
    EventListener eventListener_;
};

}  // namespace spine
