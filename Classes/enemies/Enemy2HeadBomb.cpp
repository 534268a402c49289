#include "Classes/enemies/Enemy2HeadBomb.h"

#include "framework/physics/EntityType.h"

Enemy2HeadBomb::Enemy2HeadBomb() {
    setType(EntityType::HEAD_BOMB);
    setRect(SIZE, SIZE);
}

void Enemy2HeadBomb::explode() {
    if (exploded_) return;
    exploded_ = true;
    sendMessage(MSG_EXPLODE);
    setCollision(false);
    remove(true);
}
