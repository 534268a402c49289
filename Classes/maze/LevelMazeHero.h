// The head the player steers through the toilet maze: a 20 x 20 box that
// stops dead at walls (no bounce, no friction) with its picture as a child.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class Sprite;
}

class LevelMazeHero : public Entity {
public:
    static constexpr float SIZE = 20;
    static constexpr const char* PICTURE = "images/t_head.png";
    static constexpr const char* PICTURE_SOLVED = "images/t_head2.png";
    /// Size of the placeholder box when the picture is missing, px.
    static constexpr float PICTURE_BOX = 24;

    LevelMazeHero();

    /// Replaces the picture by the happy head.
    void setSuccess();

    engine::Sprite* getPicture() const { return picture_; }

private:
    engine::Sprite* picture_ = nullptr;
};
