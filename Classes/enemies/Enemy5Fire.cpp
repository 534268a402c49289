#include "Classes/enemies/Enemy5Fire.h"

#include "engine/particles/ParticleSystemQuad.h"

Enemy5Fire::Enemy5Fire(engine::ParticleSystemQuad* fire) : Enemy5(1), fire(fire) {
    enemyType = SKELETON_FIRE;
    if (fire) {
        fire->stopSystem();
        fire->setVisible(false);
    }
}

bool Enemy5Fire::isFireActive() const { return fire && fire->isActive(); }
