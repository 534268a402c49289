// A map's fixed flame in its brazier. The flame's particles are made by the
// level and added to the level on their own; the torch runs them only while
// it is in view, so flames off screen neither show nor advance. The stand
// (the brazier) is the torch's own picture, on the torch's bottom edge.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystemQuad;
}

class Torch : public Entity {
public:
    static constexpr float WIDTH = 40;
    static constexpr float HEIGHT = 50;
    static constexpr float FLAME_SCALE = 0.8f;
    static constexpr const char* STAND_PICTURE = "images/torch.png";

    /// The flame is retained, not placed: the level puts it in the world.
    explicit Torch(engine::ParticleSystemQuad* flame);
    ~Torch() override;

    engine::ParticleSystemQuad* getParticle() const { return flame_; }
    /// Shows and resumes the flame while in view, hides and pauses it out of view.
    void update(float dt) override;

protected:
    engine::ParticleSystemQuad* flame_;
};
