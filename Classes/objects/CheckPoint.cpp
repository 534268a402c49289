#include "Classes/objects/CheckPoint.h"

#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

CheckPoint::CheckPoint(int kind) : kind_(kind), allowReward_(kind == KIND_NORMAL) {
    setType(EntityType::CHECKPOINT);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
}

bool CheckPoint::hitHero() {
    if (activated_) return false;
    setActivated();
    return true;
}

void CheckPoint::setActivated() { activated_ = true; }

void CheckPoint::playSound() {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(soundKey_, 1, 0);
}
