// One dust puff thrown up by the colosseum rising on the world map. The map
// moves it (speeds in px/s, its own gravity) and removes it when its life
// runs out; the puff only holds its picture.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class GameMapDust : public engine::Node {
public:
    static constexpr const char* PICTURE = "images/dust.png";
    static constexpr int MIN_OPACITY = 100;
    static constexpr int MAX_OPACITY = 255;
    static constexpr float MIN_SCALE = 1;
    static constexpr float MAX_SCALE = 2;

    /// Draws its opacity and scale from the shared random engine. Autoreleased.
    static GameMapDust* create();

    float vx = 0;
    float vy = 0;
    /// Seconds left.
    float life = 0;

    engine::Sprite* getPicture() const { return picture_; }

private:
    GameMapDust() = default;
    void setup();

    engine::Sprite* picture_ = nullptr;
};
