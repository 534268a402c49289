// The forest behind the village, "forrest.tmx": a plain map under its own
// class name.
#pragma once

#include "Classes/level/Level.h"

class ForbiddenForest : public Level {
public:
    using Level::Level;
};
