// A drifting fog bank of the snow map (one of four looks). It drifts left at
// 200 to 500 px/s and asks the level every 3 s (message 1, the first at its
// first step) to move it back beyond the right of the view once it has
// left the view on the left.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class Sprite;
}

class Fog : public Entity {
public:
    /// The picture's size (px) when the file is missing.
    static constexpr float WIDTH = 512;
    static constexpr float HEIGHT = 256;
    static constexpr float SCALE_MIN = 1.5f;
    static constexpr float SCALE_MAX = 3.0f;
    /// Drift speeds (px/s), leftward.
    static constexpr int SPEED_MIN = 200;
    static constexpr int SPEED_MAX = 500;
    static constexpr float MESSAGE_PERIOD = 3;
    static constexpr float UPDATE_DISTANCE = 2000;
    static constexpr int MSG_RECYCLE = 1;

    /// Look 1 to 4.
    explicit Fog(int n);

    int getLook() const { return look_; }
    /// A new scale, size and drift speed.
    void reset();

    void update(float dt) override;

protected:
    int look_;
    float messageTimer_ = 0;
    engine::Sprite* image_ = nullptr;
};
