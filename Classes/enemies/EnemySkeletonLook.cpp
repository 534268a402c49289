/*
 * Loads a spine skeleton into a fading wrapper, forwards its callbacks and starts its animations.
 * A null skeleton from the build step may go straight into the other two calls, which then do
 * nothing, so callers need no check of their own.
 */
#include "Classes/enemies/EnemySkeletonLook.h"

#include "engine/platform/FileUtils.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/ui/NodeRTT.h"

spine::SkeletonAnimation* EnemySkeletonLook::build(engine::Node* parent, const std::string& name, float scale, float y,
                                                   int size, NodeRTT*& wrapper) {
    wrapper = nullptr;
    const std::string base = "anim/" + name;
    if (!engine::FileUtils::getInstance()->isFileExist(base + ".json")) return nullptr;
    spine::SkeletonAnimation* skeleton =
        spine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", scale);
    wrapper = NodeRTT::create(skeleton, size, size);
    // This reference is the caller's, on top of the one the parent takes below, so the wrapper
    // outlives removal from its parent until the caller releases it.
    wrapper->retain();
    wrapper->setPosition(0, y);
    parent->addChild(wrapper);
    return skeleton;
}

void EnemySkeletonLook::listen(spine::SkeletonAnimation* skeleton, std::function<void(const std::string&)> completed,
                               std::function<void(const std::string&)> event) {
    if (!skeleton) return;
    // The callbacks are copied into the listeners, so whatever they capture must live as long as
    // the skeleton can still report.
    skeleton->setCompleteListener([completed](spine::TrackEntry* entry) {
        if (entry && entry->getAnimation()) completed(entry->getAnimation()->name);
    });
    skeleton->setEventListener([event](spine::TrackEntry*, spine::Event* e) {
        if (e) event(e->getStringValue());
    });
}

spine::TrackEntry* EnemySkeletonLook::play(spine::SkeletonAnimation* skeleton, const std::string& name, float timeScale,
                                           bool loop) {
    if (!skeleton) return nullptr;
    spine::TrackEntry* entry = skeleton->setAnimation(0, name, loop);
    if (entry) entry->setTimeScale(timeScale);
    return entry;
}
