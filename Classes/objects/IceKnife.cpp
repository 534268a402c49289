#include "Classes/objects/IceKnife.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

namespace {
/// The icicle's picture trails its box by this much (px).
constexpr float PICTURE_X = -24;
}  // namespace

IceKnife::IceKnife() {
    setType(EntityType::ICE_KNIFE);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    engine::Sprite* icicle = Picture::frame("knife_ice.png", engine::Size(WIDTH, HEIGHT));
    icicle->setPositionX(PICTURE_X);
    addChild(icicle);
}

void IceKnife::throwV(const engine::Vec2& velocity) {
    setV(velocity);
    setScaleX(velocity.x < 0 ? -1 : 1);
}

void IceKnife::report(int code) {
    if (reported_) return;
    reported_ = true;
    setV(0, 0);
    sendMessage(code);
}

void IceKnife::onHitWall(Entity*) { report(MSG_WALL); }
void IceKnife::onLanding(Entity*) { report(MSG_FLOOR); }
void IceKnife::onHitCeilling(Entity*) { report(MSG_CEILING); }
