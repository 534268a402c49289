#include "Classes/objects/Lava.h"

#include "engine/particles/ParticleSystemQuad.h"
#include "framework/physics/EntityType.h"

Lava::Lava(float width, float height, engine::ParticleSystemQuad* smoke) : smoke_(smoke) {
    setType(EntityType::LAVA);
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
    if (smoke_) smoke_->retain();
}

Lava::~Lava() {
    if (smoke_) smoke_->release();
}
