/*
 * Adds a flame, which may be null, to the kind 1 skeleton. activate restarts it, updateLife moves
 * it along, and deactivate or a water shot stops it. The stomp test asks the particle system
 * itself whether it burns, so no separate flag has to be kept in step.
 */
#include "Classes/enemies/Enemy5Fire.h"

#include "Classes/hero/Hero.h"
#include "Classes/objects/Bullet.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "framework/physics/EntityType.h"

Enemy5Fire::Enemy5Fire(engine::ParticleSystemQuad* fire) : Enemy5(1), fire(fire) {
    enemyType = SKELETON_FIRE;
    if (fire) {
        fire->stopSystem();
        fire->setVisible(false);
    }
}

bool Enemy5Fire::isFireActive() const { return fire && fire->isActive(); }

void Enemy5Fire::placeFire() {
    if (fire) fire->setPosition(getPositionX(), getPositionY() + FIRE_Y);
}

void Enemy5Fire::updateLife(float dt) {
    Enemy5::updateLife(dt);
    if (!fire) return;
    placeFire();
    fire->setVisible(isInView());
}

bool Enemy5Fire::activate() {
    Enemy5::activate();
    if (fire) {
        fire->setVisible(true);
        placeFire();
        fire->resetSystem();
    }
    return true;
}

void Enemy5Fire::deactivate() {
    Enemy::deactivate();
    if (fire) fire->stopSystem();
}

bool Enemy5Fire::stompedBy(Entity* stomper) {
    const bool immune =
        stomper && stomper->getType() == EntityType::HERO && static_cast<Hero*>(stomper)->antiFlameTime > 0;
    // Once the flame is out, or with immunity time left, the stomp goes on to the plain skeleton's
    // handling.
    if (isFireActive() && !immune) return false;
    return Enemy5::stompedBy(stomper);
}

bool Enemy5Fire::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    const bool counted = Enemy5::attackedBy(attacker, push, damage, hitPoint);
    if (!counted || !attacker || attacker->getType() != EntityType::BULLET) return counted;
    auto* shot = dynamic_cast<Bullet*>(attacker);
    // The height test is exclusive: with the centre at y 100, the hit must land above 120.
    if (shot && shot->getBulletType() == BulletType::WATER && hitPoint.y > getPositionY() + FIRE_OUT_Y && fire) {
        fire->stopSystem();
        sendMessage(MSG_SKELETON_FIRE_OUT);
    }
    return counted;
}
