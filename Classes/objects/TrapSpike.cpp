/*
 * Fills the trap's width with clips and lets a clock, advanced only in view, decide whether they
 * are out. Each step update passes the wanted state to setState, which acts only on a change.
 */
#include "Classes/objects/TrapSpike.h"

#include <algorithm>
#include <string>

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/Clip.h"

namespace {
constexpr int FRAMES = 4;
constexpr int OUT_FRAMES[FRAMES] = {0, 1, 2, 3};
constexpr int IN_FRAMES[FRAMES] = {3, 2, 1, 0};
}  // namespace

TrapSpike::TrapSpike(int tiles, float onTime, float offTime) : onTime_(onTime), offTime_(offTime) {
    const int n = std::max(tiles, 0);
    setType(EntityType::TRAP_SPIKE);
    setRect(TILE * static_cast<float>(n), HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    // Two clips per tile: 3 tiles give 6, 0 tiles still give 1. Capping n before doubling keeps a
    // huge width from overflowing.
    const int clips = std::clamp(2 * std::min(n, MAX_CLIPS), 1, MAX_CLIPS);
    for (int k = 0; k < clips; ++k) {
        engine::Sprite* frames[FRAMES];
        for (int i = 0; i < FRAMES; ++i)
            frames[i] = Picture::frame("spike" + std::to_string(i) + ".png", engine::Size(CLIP_STEP, HEIGHT));
        Clip* clip = Clip::create(frames, FRAMES);
        clip->setFPS(CLIP_FPS);
        clip->singleFrame(0);
        clip->updateClip(0);
        // Centres the row: for 3 tiles the clips run from x = -80 to 80.
        clip->setPosition(CLIP_STEP / 2 + CLIP_STEP * static_cast<float>(k) - CLIP_STEP * static_cast<float>(n),
                          CLIP_Y);
        addChild(clip);
        clips_.push_back(clip);
    }
}

void TrapSpike::setState(bool out, bool withSound) {
    // Without this the sound and frames would restart every step.
    if (out == out_) return;
    out_ = out;
    if (withSound)
        if (MediaMap* media = MediaMap::getInstance()) media->playSound(out ? "spike_on" : "spike_off", 1, 0);
    setCollision(out);
    for (Clip* clip : clips_) clip->playFrames(out ? OUT_FRAMES : IN_FRAMES, FRAMES, false);
}

void TrapSpike::update(float dt) {
    Entity::update(dt);
    // Out of view the clock waits where it was.
    if (!isInView()) return;
    clock_ += dt;
    setState(clock_ >= offTime_, true);
    // With 1 s off and 2 s on, the clock restarts just past 3; the next step pulls the spikes in.
    if (clock_ > offTime_ + onTime_) clock_ = 0;
}
