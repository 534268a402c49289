/*
 * Launches a spinning bone to the chosen side and reports when it meets a wall or leaves the view.
 */
#include "Classes/enemies/Enemy5Weapon.h"

#include "Classes/app/Picture.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

Enemy5Weapon::Enemy5Weapon(bool right) : facingRight_(right) {
    setType(EntityType::ENEMY_WEAPON);
    setRect(WIDTH, HEIGHT);
    restitution_ = 1.0f;
    setGravityRatio(GRAVITY_RATIO);
    setV(right ? SPEED_X : -SPEED_X, SPEED_Y);
    setAngularSpeed(right ? SPIN : -SPIN);
    addChild(Picture::frame("bone_s.png", engine::Size(WIDTH, HEIGHT)));
}

// Only sends the message, so it can repeat on each tick spent out of view.
void Enemy5Weapon::hit() { sendMessage(MSG_HIT); }

void Enemy5Weapon::update(float dt) {
    Entity::update(dt);
    if (fire_) fire_->setPosition(getPosition());
    if (!isInView()) hit();
}

void Enemy5Weapon::onHitWall(Entity* s) {
    Entity::onHitWall(s);
    hit();
}
