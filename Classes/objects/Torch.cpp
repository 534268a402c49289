#include "Classes/objects/Torch.h"

#include "framework/physics/EntityType.h"

Torch::Torch(engine::ParticleSystemQuad* flame) : flame_(flame) {
    setType(EntityType::TORCH);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
}
