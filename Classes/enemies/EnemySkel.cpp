#include "Classes/enemies/EnemySkel.h"

EnemySkel::EnemySkel(engine::ParticleSystemQuad* fire, Entity* leftHand, Entity* rightHand)
    : fire(fire), leftHand(leftHand), rightHand(rightHand) {
    enemyType = SKELETON_BIG;
    setSkeleton("big_skeleton", -15);
}

void EnemySkel::burn(bool on) { burning = on; }

void EnemySkel::getHands(Entity*& left, Entity*& right) const {
    left = leftHand;
    right = rightHand;
}
