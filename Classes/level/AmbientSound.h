// One ambient sound of a level description: a key played at random
// intervals and volumes. Owned by the level.
#pragma once

#include <string>

class AmbientSound {
public:
    std::string file;
    /// Seconds between plays.
    float min = 0;
    float max = 0;
    /// Seconds to the next play; 0 until the first frame sets it.
    float countdown = 0;
    float vmin = 0;
    float vmax = 0;
};
