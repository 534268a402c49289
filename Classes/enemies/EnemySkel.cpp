#include "Classes/enemies/EnemySkel.h"

EnemySkel::EnemySkel(engine::ParticleSystemQuad* fire, Entity* leftHand, Entity* rightHand)
    : fire(fire), leftHand(leftHand), rightHand(rightHand) {
    enemyType = SKELETON_BIG;
}

void EnemySkel::burn(bool on) { burning = on; }

void EnemySkel::getHands(Entity*& left, Entity*& right) const {
    left = leftHand;
    right = rightHand;
}
