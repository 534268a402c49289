// A coin of the toilet maze: walls do not stop it (it never moves), the
// head picks it up on touch.
#pragma once

#include "framework/physics/Entity.h"

class LevelMazeCoin : public Entity {
public:
    static constexpr float RADIUS = 7;
    static constexpr const char* PICTURE = "images/t_coin.png";
    /// Size of the placeholder box when the picture is missing, px.
    static constexpr float PICTURE_BOX = 12;

    LevelMazeCoin();
};
