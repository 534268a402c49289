/*
 * Drives the smoke of a lava pool from update(): the emission rate follows visibility, and a timer
 * that runs only in view moves the emitter.
 */
#include "Classes/objects/Lava.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "framework/physics/EntityType.h"

Lava::Lava(float width, float height, engine::ParticleSystemQuad* smoke) : smoke_(smoke) {
    setType(EntityType::LAVA);
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
    // Whole tiles count, with one as the least: 200 px gives 3 tiles and rate 6, 32 px gives rate
    // 2.
    smokeRate_ = SMOKE_PER_TILE * std::max(1.0f, std::floor(width / TILE));
    if (!smoke_) return;
    smoke_->retain();
    smokeHomeX_ = smoke_->getPositionX();
    smoke_->setEmissionRate(smokeRate_);
}

Lava::~Lava() {
    if (smoke_) smoke_->release();
}

void Lava::update(float dt) {
    Entity::update(dt);
    if (!smoke_) return;
    if (!isInView()) {
        smoke_->setEmissionRate(0);
        return;
    }
    smoke_->setEmissionRate(smokeRate_);
    moveTimer_ -= dt;
    if (moveTimer_ >= 0) return;
    moveTimer_ = SMOKE_MOVE_PERIOD;
    const float w = getContentSize().width;
    // The emitter's first x is taken as the pool's middle: with home 100 and width 200 it lands
    // between 0 and 170.
    smoke_->setPositionX(smokeHomeX_ - w / 2 + engine::random(0.0f, 1.0f) * (w - SMOKE_RIGHT_MARGIN));
}
