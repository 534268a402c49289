/*
 * Holds a reference to a flame that lives elsewhere in the scene and switches its drawing and
 * simulation with the torch's own visibility.
 */
#include "Classes/objects/Torch.h"

#include "engine/particles/ParticleSystemQuad.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

Torch::Torch(engine::ParticleSystemQuad* flame) : flame_(flame) {
    setType(EntityType::TORCH);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    if (engine::Sprite* stand = engine::Sprite::create(STAND_PICTURE)) {
        stand->setAnchorPoint(engine::Vec2(0.5f, 0));
        stand->setPosition(0, -HEIGHT / 2);
        addChild(stand);
    }
    if (flame_) {
        // Keeps the pointer valid for update even if the level drops the flame first; the
        // destructor gives the reference back.
        flame_->retain();
        flame_->setScale(FLAME_SCALE);
        // Starts hidden and paused, so nothing runs until the first update in view.
        flame_->setVisible(false);
        flame_->pause();
    }
}

Torch::~Torch() { engine::safeRelease(flame_); }

void Torch::update(float dt) {
    Entity::update(dt);
    if (!flame_) return;
    // Compared with the flame itself: entering the stage resumes it.
    const bool seen = isInView();
    if (flame_->isVisible() != seen) flame_->setVisible(seen);
    if (seen && flame_->isPaused()) flame_->resume();
    if (!seen && !flame_->isPaused()) flame_->pause();
}
