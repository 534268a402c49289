/*
 * Advances the animation tracks, poses the skeleton from them and runs the listeners, putting off
 * the bone work until something reads it. The shared flag is bonesPending_: poseAfterUpdate raises
 * it, and settle does the owed work and clears it. A full pose or a reset to the setup pose clears
 * it too, because either replaces what was owed. Code that changes the tracks must settle first,
 * since bones are posed from the tracks as they stand at that moment.
 */
#include "engine/spine/SkeletonAnimation.h"

#include "engine/base/Log.h"
#include "engine/spine/SkeletonDataCache.h"

namespace spine {

float SkeletonAnimation::timeScale2 = 1;

namespace {
std::shared_ptr<const SkeletonData> orEmpty(std::shared_ptr<const SkeletonData> data) {
    // An empty JSON object stands in for null data, so the members built from it can dereference
    // it freely.
    return data ? std::move(data) : SkeletonData::readJson("{}", 1, "");
}
}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonJsonFile,
                                                         const std::string& atlasFile, float scale) {
    SkeletonDataCache* cache = SkeletonDataCache::getInstance();
    SkeletonAnimation* node = createWithData(cache->load(skeletonJsonFile, atlasFile, scale));
    node->atlas_ = cache->loadAtlas(atlasFile);
    return node;
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data) {
    auto* node = new SkeletonAnimation(std::move(data));
    node->init();
    node->autorelease();
    return node;
}

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data)
    : data_(orEmpty(std::move(data))), skeleton_(data_), state_(data_) {}

SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::update(float dt) {
    if (updating_) return;
    updating_ = true;
    // A listener may drop the last other reference to this node.
    retain();
    // The factors multiply: 0.016 s at 0.5 and 0.25 advances the tracks by 0.002 s.
    state_.update(dt * timeScale_ * timeScale2);
    poseAfterUpdate();
    // Drops the mark left by the advance itself, so the test after dispatch sees just the
    // listeners' changes.
    state_.takeTracksChanged();
    state_.dispatch();
    if (state_.takeTracksChanged()) poseAfterUpdate();
    updating_ = false;
    // Comes last because it may destroy the node.
    release();
}

void SkeletonAnimation::pose() {
    bonesPending_ = false;
    state_.apply(skeleton_);
    skeleton_.updateWorldTransform();
}

void SkeletonAnimation::poseAfterUpdate() {
    if (poseEveryUpdate_) {
        pose();
        return;
    }
    state_.applyIkAndSlots(skeleton_);
    // Several updates without a read in between cost one bone pose.
    bonesPending_ = true;
}

void SkeletonAnimation::settle() const {
    if (!bonesPending_) return;
    bonesPending_ = false;
    state_.applyBones(skeleton_);
    skeleton_.updateWorldTransform();
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    // Bones still owed from the last update must be posed before the new entry alters the tracks.
    settle();
    const Animation* animation = data_->findAnimation(name);
    if (!animation) {
        engine::logOnce("spine: skeleton '%s' has no animation '%s'", data_->name.c_str(), name.c_str());
        return nullptr;
    }
    TrackEntry* entry = state_.setAnimation(trackIndex, animation, loop);
    if (!entry) engine::logOnce("spine: track %d is out of range", trackIndex);
    return entry;
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    settle();
    const Animation* animation = data_->findAnimation(name);
    if (!animation) {
        engine::logOnce("spine: skeleton '%s' has no animation '%s'", data_->name.c_str(), name.c_str());
        return nullptr;
    }
    TrackEntry* entry = state_.addAnimation(trackIndex, animation, loop, delay);
    if (!entry) engine::logOnce("spine: track %d is out of range", trackIndex);
    return entry;
}

void SkeletonAnimation::setToSetupPose() {
    // A pose still owed would otherwise overwrite the setup pose at the next read.
    bonesPending_ = false;
    skeleton_.setToSetupPose();
    skeleton_.updateWorldTransform();
}

void SkeletonAnimation::setBonesToSetupPose() {
    bonesPending_ = false;
    skeleton_.setBonesToSetupPose();
    skeleton_.updateWorldTransform();
}

}  // namespace spine
