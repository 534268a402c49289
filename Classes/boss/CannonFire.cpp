/*
 * Counts a timer down through silence, flame and burning, and drives the jet, the sound and the
 * collision flag from it on each update.
 */
#include "Classes/boss/CannonFire.h"

#include "Classes/app/Picture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"

namespace {
/// The nozzle picture (px) at the cannon's left end.
constexpr float NOZZLE_SIZE = 64;
}  // namespace

CannonFire::CannonFire(const engine::Size& size, engine::ParticleSystem* jet) : jet_(jet) {
    setRect(size.width, size.height);
    setStaticCollision(false);
    setGravityRatio(0);
    engine::Sprite* nozzle = Picture::frame("fire_cannon.png", engine::Size(NOZZLE_SIZE, NOZZLE_SIZE));
    nozzle->setPositionX(-size.width / 2 + NOZZLE_SIZE / 2);
    addChild(nozzle);
}

void CannonFire::setJet(bool on) {
    // `jetOn_` starts true, so the first switch-off really reaches the particle system; repeated
    // calls then do not restart it.
    if (jetOn_ == on) return;
    jetOn_ = on;
    if (!jet_) return;
    if (on)
        jet_->resetSystem();
    else
        jet_->stopSystem();
}

void CannonFire::update(float dt) {
    Entity::update(dt);
    // Cleared first on each step, so leaving view or the burn phase ends contact at once.
    setCollision(false);
    if (!isInView()) {
        setJet(false);
        return;
    }
    const float before = timer_;
    timer_ -= dt;
    if (timer_ < FLAME_FROM) {
        // True only on the step that crosses the threshold, giving one sound per flame.
        if (before >= FLAME_FROM) {
            if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-fire.ogg", 1, 0);
        }
        setJet(true);
        if (timer_ < BURN_FROM) setCollision(true);
    } else {
        setJet(false);
    }
    if (timer_ < 0) timer_ = CYCLE;
}
