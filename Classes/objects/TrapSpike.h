// Floor spikes, n tiles of 64 px: in for the off time, out for the on time,
// and so on, counted only while the trap is in view. Only out do they touch
// (the level hurts the hero by the kind).
#pragma once

#include <vector>

#include "framework/physics/Entity.h"

class Clip;

class TrapSpike : public Entity {
public:
    static constexpr float TILE = 64;
    static constexpr float HEIGHT = 32;
    /// One clip every 32 px, 3 px below the centre, 20 frames per second.
    static constexpr float CLIP_STEP = 32;
    static constexpr float CLIP_Y = -3;
    static constexpr int CLIP_FPS = 20;
    /// A map object of absurd width still makes a bounded number of clips.
    static constexpr int MAX_CLIPS = 512;

    /// `tiles` wide (64 px each, at least one clip); out for `onTime` s, in for `offTime` s.
    TrapSpike(int tiles, float onTime, float offTime);

    /// Turns the spikes out or in; only a change acts (sound, collision, frames).
    void setState(bool out, bool withSound);
    bool isOut() const { return out_; }
    float getOnTime() const { return onTime_; }
    float getOffTime() const { return offTime_; }
    float getClock() const { return clock_; }
    const std::vector<Clip*>& getClips() const { return clips_; }

    void update(float dt) override;

protected:
    float onTime_;
    float offTime_;
    float clock_ = 0;
    bool out_ = false;
    std::vector<Clip*> clips_;
};
