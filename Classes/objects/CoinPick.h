// The sparkle left where a coin is taken: its clip plays once at 12 frames
// per second and the sparkle leaves the world at the clip's end.
#pragma once

#include "framework/physics/Entity.h"

class Clip;

class CoinPick : public Entity {
public:
    static constexpr float RADIUS = 24;
    static constexpr int CLIP_FRAME = 70;
    static constexpr int CLIP_FPS = 12;

    CoinPick();

    Clip* getClip() const { return clip_; }
    bool isDone() const { return done_; }
    void update(float dt) override;

private:
    void finish();

    Clip* clip_ = nullptr;
    /// The clip's own length: a sheet without whole frames still ends.
    float life_ = 0;
    bool done_ = false;
};
