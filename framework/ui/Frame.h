// One frame of a `Clip`: a sprite and its size.
#pragma once

namespace engine {
class Sprite;
}

class Frame {
public:
    /// Takes a reference on the sprite; the size is its content size,
    /// truncated.
    explicit Frame(engine::Sprite* sprite);
    virtual ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    int width = 0;
    int height = 0;
    engine::Sprite* sprite = nullptr;
};
