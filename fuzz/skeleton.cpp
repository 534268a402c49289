// Skeleton JSON text: read it, then play every animation (a few at most)
// for some frames with the pose applied, as a node would.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/spine/AnimationState.h"
#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    engine::Log* log = engine::Log::getInstance();
    log->setEcho(false);
    std::string text(reinterpret_cast<const char*>(bytes), size);
    auto data = spine::SkeletonData::readJson(text, 0.5f, "fuzz");

    spine::Skeleton skeleton(data);
    spine::AnimationState state(data);
    // Whenever an entry completes, its animation is queued again on track 0 without looping, so
    // the queue is extended while it is being played.
    state.setCompleteListener([&](spine::TrackEntry* entry) { state.addAnimation(0, entry->getAnimation(), false, 0); });
    size_t played = 0;
    for (const spine::Animation& animation : data->animations) {
        // Only the first eight animations are played, which bounds the time spent on one input.
        if (++played > 8) break;
        // The second, fourth and later even ones loop; the odd ones play once.
        state.setAnimation(0, &animation, played % 2 == 0);
        // A zero step, one 60 Hz frame and two long jumps.
        for (float dt : {0.0f, 1.0f / 60, 0.25f, 3.0f}) {
            state.update(dt);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
            state.dispatch();
        }
    }
    // The last skin is chosen; back() may not be called on an empty list.
    skeleton.setSkin(data->skins.empty() ? "" : data->skins.back().name);
    skeleton.setToSetupPose();

    log->clear();
    log->resetOnce();
    return 0;
}
