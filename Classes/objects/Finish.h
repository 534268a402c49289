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

    /// Size in px.
    Finish(float width, float height);

    engine::Node* getSpotlight() const { return spotlight_; }

private:
    engine::Node* spotlight_ = nullptr;
};
