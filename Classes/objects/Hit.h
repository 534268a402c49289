// The spark of a hit: shown where its creator puts it, turned at random,
// gone 0.1 s later.
#pragma once

#include "engine/scene/Node.h"

class Hit : public engine::Node {
public:
    static constexpr float LIFE = 0.1f;

    static Hit* create();
    float getLife() const { return life_; }
    void update(float dt) override;

private:
    bool init() override;

    float life_ = LIFE;
};
