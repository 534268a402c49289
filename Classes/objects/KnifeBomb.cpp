#include "Classes/objects/KnifeBomb.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

KnifeBomb::KnifeBomb(Entity* owner, const engine::Vec2& velocity) : Knife(owner, velocity) {
    knifeType_ = TYPE_EXPLODING;
    look_->removeFromParent();
    look_ = Picture::frame("knife_bomb.png", engine::Size(WIDTH, HEIGHT));
    addChild(look_);
}

void KnifeBomb::explode() {
    if (exploded_) return;
    exploded_ = true;
    sendMessage(MSG_EXPLODE);
    setCollision(false);
    remove(true);
}

void KnifeBomb::stick() { explode(); }
