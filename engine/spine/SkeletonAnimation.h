// The skeleton node: a skeleton pose and its animation tracks.
//
// When it advances: the node schedules its `update` with `scheduleUpdate()`
// (priority 0) in `onEnter`, so skeletons advance in the scheduler pass of
// the frame, after the actions, and not while the node is paused or out of
// the running scene. The frame time is multiplied by the node's time scale
// and by the process-wide `timeScale2`.
//
// One update: the tracks advance, the pose is applied and the world
// transforms computed, then the listeners run (start, events, completions,
// ends, in the order they happened), so listeners read the new pose. When a
// listener changes the tracks the pose is applied again before `update`
// returns. The node is retained for the whole update: a listener may remove
// it from its parent. A nested `update` from a listener does nothing.
//
// The bones are posed when they are first read after an update, not in it:
// most skeletons of a level are neither drawn nor asked where a bone is in
// most frames. Every way to the bones (`getSkeleton`, `findBone`,
// `findSlot`) and every way to change the tracks (`setAnimation`,
// `getCurrent`, `getState`, ...) poses them first, from the tracks as they
// stood at the update, so what is read is what an eager pose would have
// given. Slots and ik constraints, which keep what earlier animations set,
// are posed in every update. An owner that keeps a bone pointer and reads it
// later asks for the eager pose with `setPoseEveryUpdate(true)`.
//
// The drawing backend reads the pose through `getSkeleton()` (bones' world
// transforms in the node's space, slots' colours and attachments) and the
// region pictures through `getAtlas()`.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/spine/AnimationState.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonData.h"

namespace spine {

class SkeletonAnimation : public engine::Node {
public:
    using StartListener = AnimationState::EntryListener;
    using EndListener = AnimationState::EntryListener;
    using CompleteListener = AnimationState::EntryListener;
    using EventListener = AnimationState::EventListener;

    /// Multiplies every skeleton's frame time (1 = normal; 0.25 slow motion).
    static float timeScale2;

    /// A skeleton from a JSON file and its atlas at a scale; the data is read
    /// once per file (SkeletonDataCache). Never null: a missing or malformed
    /// file gives an empty skeleton (logged). Autoreleased.
    static SkeletonAnimation* createWithJsonFile(const std::string& skeletonJsonFile, const std::string& atlasFile,
                                                 float scale = 1);
    /// A skeleton over data read elsewhere (SkeletonData::readJson); null
    /// data gives an empty skeleton. Autoreleased.
    static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data);

    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);
    ~SkeletonAnimation() override;

    void onEnter() override;
    /// Advances by dt seconds (see the top of the file).
    void update(float dt) override;
    const char* getDescription() const override { return "SkeletonAnimation"; }

    /// Plays the named animation on a track at once. Unknown name or track:
    /// logged once, nothing changes, null.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    /// Queues the named animation behind the track's last entry; `delay` in
    /// seconds (<= 0: from that entry's next completion). Null when unknown.
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    /// The entry playing on the track, or null.
    TrackEntry* getCurrent(int trackIndex = 0) const {
        settle();
        return state_.getCurrent(trackIndex);
    }
    void clearTracks() {
        settle();
        state_.clearTracks();
    }
    void clearTrack(int trackIndex = 0) {
        settle();
        state_.clearTrack(trackIndex);
    }
    const Animation* findAnimation(const std::string& name) const { return data_->findAnimation(name); }

    /// False (logged once) for an unknown skin.
    bool setSkin(const std::string& skinName) { return skeleton_.setSkin(skinName); }
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose() { skeleton_.setSlotsToSetupPose(); }
    /// Null when the skeleton has no such bone / slot.
    Bone* findBone(const std::string& boneName) {
        settle();
        return skeleton_.findBone(boneName);
    }
    Slot* findSlot(const std::string& slotName) {
        settle();
        return skeleton_.findSlot(slotName);
    }
    /// "" clears the slot. False (logged once) for an unknown slot or
    /// attachment.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName) {
        return skeleton_.setAttachment(slotName, attachmentName);
    }

    /// This node's own factor on the frame time (1 = normal).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    void setStartListener(StartListener listener) { state_.setStartListener(std::move(listener)); }
    void setEndListener(EndListener listener) { state_.setEndListener(std::move(listener)); }
    void setCompleteListener(CompleteListener listener) { state_.setCompleteListener(std::move(listener)); }
    void setEventListener(EventListener listener) { state_.setEventListener(std::move(listener)); }

    Skeleton* getSkeleton() {
        settle();
        return &skeleton_;
    }
    const Skeleton* getSkeleton() const {
        settle();
        return &skeleton_;
    }
    AnimationState* getState() {
        settle();
        return &state_;
    }
    /// Poses the bones in every update too (for owners that keep bone pointers).
    void setPoseEveryUpdate(bool every) { poseEveryUpdate_ = every; }
    const SkeletonData& getSkeletonData() const { return *data_; }
    /// The atlas given at creation; null for skeletons made from data or
    /// whose atlas file is missing.
    const Atlas* getAtlas() const { return atlas_.get(); }

private:
    void pose();
    /// The pose point of an update: slots and ik now, bones now or later.
    void poseAfterUpdate();
    /// Poses the bones when an update left them to be posed.
    void settle() const;

    std::shared_ptr<const SkeletonData> data_;
    std::shared_ptr<const Atlas> atlas_;
    // Posed on first read after an update (`settle`), from const readers
    // too: only the pose changes, the node is logically the same.
    mutable Skeleton skeleton_;
    AnimationState state_;
    float timeScale_ = 1;
    bool updating_ = false;
    bool poseEveryUpdate_ = false;
    // The bones wait for the pose of the tracks as the last update left them.
    mutable bool bonesPending_ = false;
};

}  // namespace spine
