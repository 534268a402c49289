// A training doll (50 x 105 px). Each hit of a shot or the stick wobbles its
// picture for 1 s (hits meanwhile are ignored); after the third it fades out
// over 1 s, stops colliding and tells its callback (message 0).
#pragma once

#include "framework/physics/Entity.h"
#include "framework/scene/Delayer.h"

namespace engine {
class Sprite;
}

class Doll : public Entity {
public:
    static constexpr float WIDTH = 50;
    static constexpr float HEIGHT = 105;
    static constexpr float HITS = 3;
    static constexpr int MSG_DONE = 0;
    /// Degrees of the wobble, and its three turns (s).
    static constexpr float WOBBLE_ANGLE = 45;
    static constexpr float WOBBLE_FIRST = 0.2f;
    static constexpr float WOBBLE_SWING = 0.4f;
    static constexpr float WOBBLE_BACK = 0.2f;
    static constexpr float EASE_RATE = 2;
    static constexpr float BUSY_TIME = 1;
    static constexpr float FADE_TIME = 1;

    Doll();

    /// One hit from the left or the right: wobble, count, sound "hit".
    void attacked(bool fromLeft);
    float getHitsLeft() const { return hitsLeft_; }
    /// Hits counted so far.
    int getHits() const { return static_cast<int>(HITS - hitsLeft_); }
    bool isBusy() const { return busy_; }
    engine::Sprite* getImage() const { return image_; }

    void update(float dt) override;

protected:
    float hitsLeft_ = HITS;
    bool busy_ = false;
    Delayer delayer_;
    engine::Sprite* image_ = nullptr;
};
