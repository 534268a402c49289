/*
 * Plays a one-shot attack animation and lets its events resize the collision box. activate sets
 * activated_ and starts the animation, the "attack" and "stop" events switch armed_ and the box,
 * and the completion callback allows the next swing.
 */
#include "Classes/objects/Hoe.h"

#include <string>

#include "Classes/app/Picture.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

Hoe::Hoe() {
    setType(EntityType::HOE);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    inViewTolerance_ = VIEW_TOLERANCE;
    engine::Node* look = Picture::skeleton("hoe", engine::Size(WIDTH, HEIGHT));
    skeleton_ = dynamic_cast<spine::SkeletonAnimation*>(look);
    // The skeleton's origin is the hoe's bottom; a named box stays centred.
    if (skeleton_) look->setPositionY(-HEIGHT / 2);
    addChild(look);
    // With a plain picture in place of the skeleton there is nothing to listen to.
    if (!skeleton_) return;
    skeleton_->setEventListener([this](spine::TrackEntry*, spine::Event* event) {
        if (event) onAnimationEvent(event->getName());
    });
    skeleton_->setCompleteListener([this](spine::TrackEntry* entry) {
        if (entry && entry->getAnimation() && entry->getAnimation()->getName() == "attack") onAttackComplete();
    });
}

void Hoe::activate() {
    if (activated_) return;
    activated_ = true;
    if (!skeleton_) return;
    skeleton_->setTimeScale(ATTACK_SPEED);
    // If the animation cannot start, no completion will come, so the flag is dropped here to let a
    // later touch try again.
    if (!skeleton_->setAnimation(0, "attack", false)) activated_ = false;
}

void Hoe::resize(float w, float h) {
    const float bottom = getBottom();
    setRect(w, h);
    // Keeps the bottom fixed: going from 25 to 95 px tall lifts the centre by 35 px, and the
    // skeleton's offset goes from -12.5 to -47.5 to stay on the ground.
    setPositionY(bottom + h / 2);
    if (skeleton_) skeleton_->setPositionY(-h / 2);
}

void Hoe::onAnimationEvent(const std::string& name) {
    if (name == "attack") {
        resize(ARMED_WIDTH, ARMED_HEIGHT);
        armed_ = true;
    } else if (name == "stop") {
        resize(WIDTH, HEIGHT);
        armed_ = false;
    }
}

void Hoe::onAttackComplete() { activated_ = false; }
