// The bouncing marker of a stage screen that shows where to go next: it
// hops 20 px up and back once a second.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class LevelStageHilite : public engine::Node {
public:
    static constexpr float HOP_PERIOD = 1;
    static constexpr float HOP_HEIGHT = 20;
    static constexpr float HOP_SECONDS = 0.3f;
    static constexpr float HOP_EASE = 1.5f;

    /// Autoreleased.
    static LevelStageHilite* create();

    engine::Sprite* getPicture() const { return picture_; }
    void update(float dt) override;

private:
    LevelStageHilite() = default;

    float timer_ = 0;
    engine::Sprite* picture_ = nullptr;
};
