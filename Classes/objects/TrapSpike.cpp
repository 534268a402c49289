#include "Classes/objects/TrapSpike.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

namespace {
/// One row of spikes every 32 px, shown drawn in while the trap rests.
constexpr float SPIKE_STEP = 32;
constexpr float SPIKE_Y = -3;
}  // namespace

TrapSpike::TrapSpike(float tiles, float onSeconds, float offSeconds)
    : onTime_(onSeconds), offTime_(offSeconds), timer_(offSeconds) {
    setType(EntityType::TRAP_SPIKE);
    setRect(tiles * TILE, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    const float width = getContentSize().width;
    for (float x = SPIKE_STEP / 2 - width / 2; x < width / 2; x += SPIKE_STEP) {
        engine::Sprite* spike = Picture::frame("spike0.png", engine::Size(SPIKE_STEP, HEIGHT));
        spike->setPosition(x, SPIKE_Y);
        addChild(spike);
    }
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
