#include "Classes/objects/KnifeBomb.h"

KnifeBomb::KnifeBomb(Entity* owner, const engine::Vec2& velocity) : Knife(owner, velocity) {
    knifeType_ = TYPE_EXPLODING;
}

void KnifeBomb::explode() {
    if (exploded_) return;
    exploded_ = true;
    sendMessage(MSG_EXPLODE);
    setCollision(false);
    remove(true);
}

void KnifeBomb::stick() { explode(); }
