// The spark of a racket swing: it shows after its delay and is gone 0.1 s
// after showing.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class RacketSpark : public engine::Node {
public:
    static constexpr float LIFE = 0.1f;

    /// `delay` in seconds.
    static RacketSpark* create(float delay);
    bool isShown() const;
    void update(float dt) override;

private:
    explicit RacketSpark(float delay) : delay_(delay) {}
    bool init() override;

    float delay_;
    float life_ = LIFE;
    engine::Sprite* spark_ = nullptr;
};
