// The talking owl; it may carry a picture to show the hero.
#pragma once

#include "Classes/ui/NPC.h"

namespace engine {
class Sprite;
}

class Owl : public NPC {
public:
    Owl();

    /// The owl carries `picture` (added as its child).
    void bring(engine::Sprite* picture);
    engine::Sprite* getBrought() const { return brought_; }

protected:
    engine::Sprite* brought_ = nullptr;
};
