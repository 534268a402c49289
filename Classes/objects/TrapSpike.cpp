#include "Classes/objects/TrapSpike.h"

#include "framework/physics/EntityType.h"

TrapSpike::TrapSpike(float tiles, float onSeconds, float offSeconds)
    : onTime_(onSeconds), offTime_(offSeconds), timer_(offSeconds) {
    setType(EntityType::TRAP_SPIKE);
    setRect(tiles * TILE, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
}

void TrapSpike::update(float dt) {
    Entity::update(dt);
    // Zero times would flip every frame; such a trap just stays as it is.
    if (onTime_ <= 0 || offTime_ <= 0) return;
    timer_ -= dt;
    if (timer_ >= 0) return;
    out_ = !out_;
    timer_ = out_ ? onTime_ : offTime_;
}
