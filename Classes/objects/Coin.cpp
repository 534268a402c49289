/*
 * Runs a looping coin clip and switches the coin between three behaviours: resting, thrown up
 * under gravity, and flying as a short-lived particle. A resting coin has no gravity and no
 * collision; `setThrowUp` and `setParticle` change those settings along with the velocity.
 * `update` watches for the top of a throw and drains two independent countdowns, either of which
 * removes the coin.
 */
#include "Classes/objects/Coin.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/Clip.h"

// A null clip selects the standard coin.png look.
Coin::Coin() : Coin(nullptr) {}

Coin::Coin(Clip* clip) {
    setType(EntityType::COIN);
    setCircle(RADIUS);
    setGravityRatio(0);
    setStaticCollision(false);
    // The level tests coins against the hero itself (and only pickable
    // ones), so they stay out of the world's pair tests.
    setCollision(false);
    restitution_ = RESTITUTION;
    if (clip) {
        showClip(clip);
    } else {
        setLook("coin.png");
    }
}

void Coin::setLook(const std::string& frame) {
    showClip(Clip::create(Picture::frame(frame, engine::Size(CLIP_FRAME, CLIP_FRAME)), CLIP_FRAME, CLIP_FRAME));
}

void Coin::showClip(Clip* clip) {
    // The old clip must leave first, or both would be drawn on the coin.
    if (look_) look_->removeFromParent();
    look_ = clip;
    look_->setFPS(CLIP_FPS);
    look_->playAllFrames(true);
    look_->updateClip(0);
    look_->setDraw();
    addChild(look_);
}

void Coin::setThrowUp(const engine::Vec2& velocity) {
    setV(velocity);
    setGravityRatio(1);
    // The constructor switched this off; a falling coin needs it to meet the ground.
    setStaticCollision(true);
    rising_ = true;
}

// Resets gravity and collision as well, so a coin that was thrown before flies straight at the
// given velocity.
void Coin::setParticle(const engine::Vec2& velocity) {
    particle_ = true;
    particleTimer_ = PARTICLE_TIME;
    setV(velocity);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
}

void Coin::update(float dt) {
    Entity::update(dt);
    // Positive y is up, so a negative speed means the coin has passed its peak.
    if (rising_ && getV().y < 0) rising_ = false;
    // Zero means no removal is pending, so an ordinary coin skips this countdown.
    if (removeTimer_ > 0) {
        removeTimer_ -= dt;
        if (removeTimer_ < 0) {
            remove(true);
            // Stops here so the particle countdown cannot remove the coin a second time in this
            // step.
            return;
        }
    }
    if (particleTimer_ > 0) {
        particleTimer_ -= dt;
        if (particleTimer_ < 0) {
            setV(0, 0);
            remove(true);
        }
    }
}
