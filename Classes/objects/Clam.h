// A clam on the bottom of deep water (36 x 36 px closed). The hero's stick
// opens it once (message 1); it then grows to 64 x 64 on the same bottom and
// bubbles for 2 s (message 2 every 0.1 to 0.3 s), giving breath meanwhile.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class Sprite;
}

class Clam : public Entity {
public:
    static constexpr float SIZE = 36;
    static constexpr float OPEN_SIZE = 64;
    static constexpr int MSG_OPENED = 1;
    static constexpr int MSG_BUBBLE = 2;
    /// Seconds of bubbling after it opened.
    static constexpr float BUBBLING_TIME = 2;
    static constexpr float BUBBLE_MIN = 0.1f;
    static constexpr float BUBBLE_MAX = 0.3f;

    Clam();

    /// Opens the clam; later calls do nothing.
    void open();
    bool isOpened() const { return opened_; }
    /// True while the clam is open and its 2 s of bubbling last.
    bool isBubbling() const { return opened_ && bubblingTimer_ > 0; }

    void update(float dt) override;

protected:
    engine::Sprite* openImage_ = nullptr;
    engine::Sprite* closedImage_ = nullptr;
    bool opened_ = false;
    float bubblingTimer_ = 0;
    float bubbleTimer_ = 0;
};
