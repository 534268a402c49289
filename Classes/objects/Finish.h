// The finish zone of a map; the hero touching it wins the map. It has no kind
// code: the level knows its one finish by pointer. Its look is a spotlight
// standing at its right edge.
#pragma once

#include "framework/physics/Entity.h"

class Finish : public Entity {
public:
    /// The spotlight's lower-right corner, from the zone's lower-right corner (px).
    static constexpr float SPOT_X = 34;
    static constexpr float SPOT_Y = -20;
    /// The spotlight's size (px) when the sheet lacks its frame.
    static constexpr float SPOT_WIDTH = 128;
    static constexpr float SPOT_HEIGHT = 192;

    /// The spotlight dims to this opacity for the last 0.02 s of each flicker.
    static constexpr int DIM_OPACITY = 120;
    static constexpr float DIM_TIME = 0.02f;
    /// Seconds between two flickers: drawn in [FLICKER_MIN, FLICKER_MAX).
    static constexpr float FLICKER_MIN = 0.1f;
    static constexpr float FLICKER_MAX = 0.4f;
    static constexpr float VIEW_TOLERANCE = 100;

    /// Size in px.
    Finish(float width, float height);

    engine::Node* getSpotlight() const { return spotlight_; }
    /// While in view, the spotlight dims briefly at random intervals.
    void update(float dt) override;

private:
    engine::Node* spotlight_ = nullptr;
    float flickerTimer_ = 0;
};
