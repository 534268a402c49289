#include "Classes/objects/Knife.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

Knife::Knife(Entity* owner, const engine::Vec2& velocity) : owner_(owner) {
    setType(EntityType::KNIFE);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setV(velocity);
    if (velocity.x < 0) setScaleX(-1);
    look_ = Picture::frame("knife.png", engine::Size(WIDTH, HEIGHT));
    addChild(look_);
}

void Knife::bounce() {
    if (stuck_) return;
    onWayBack_ = true;
    setV(-getV().x, -getV().y);
    setScaleX(-getScaleX());
}

void Knife::update(float dt) {
    Entity::update(dt);
    age_ += dt;
}

void Knife::stick() {
    stuck_ = true;
    setV(0, 0);
}

void Knife::onHitWall(Entity*) { stick(); }
void Knife::onLanding(Entity*) { stick(); }
void Knife::onHitCeilling(Entity*) { stick(); }
