// A small glue drop that flies off the hero when he gets stuck: a drawn
// scale and opacity, a short drawn life, then it leaves the world.
#pragma once

#include "framework/physics/Entity.h"

class GluePart : public Entity {
public:
    static constexpr float SIZE = 16;
    static constexpr float SCALE_MIN = 0.5f;
    static constexpr float SCALE_MAX = 1.0f;
    static constexpr int OPACITY_MIN = 100;
    static constexpr int OPACITY_MAX = 200;
    static constexpr float LIFE_MIN = 0.3f;
    static constexpr float LIFE_MAX = 0.5f;
    static constexpr float GRAVITY_RATIO = 0.4f;

    GluePart();

    engine::Node* getPicture() const { return picture_; }
    float getLife() const { return life_; }
    void update(float dt) override;

private:
    engine::Node* picture_ = nullptr;
    float life_ = 0;
    bool gone_ = false;
};
