#include "Classes/objects/Coin.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/Clip.h"

Coin::Coin() {
    setType(EntityType::COIN);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
    setLook("coin.png");
}

void Coin::setLook(const std::string& frame) {
    if (look_) look_->removeFromParent();
    look_ = Clip::create(Picture::frame(frame, engine::Size(CLIP_FRAME, CLIP_FRAME)), CLIP_FRAME, CLIP_FRAME);
    look_->setFPS(CLIP_FPS);
    look_->playAllFrames(true);
    look_->updateClip(0);
    look_->setDraw();
    addChild(look_);
}

void Coin::setThrowUp(const engine::Vec2& velocity) {
    setV(velocity);
    setGravityRatio(1);
    setStaticCollision(true);
    enablePick_ = false;
}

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
    if (!particle_) return;
    particleTimer_ -= dt;
    if (particleTimer_ < 0) remove(true);
}

void Coin::onLanding(Entity* s) {
    Entity::onLanding(s);
    enablePick_ = true;
}
