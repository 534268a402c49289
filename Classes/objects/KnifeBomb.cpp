/*
 * Reuses the knife's flight and sticking, and turns the end of the stuck time or a call of
 * explode() into one explosion message.
 */
#include "Classes/objects/KnifeBomb.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

KnifeBomb::KnifeBomb(Entity* owner, const engine::Vec2& velocity) : Knife(owner, velocity) {
    knifeType_ = TYPE_EXPLODING;
    stuckTime_ = BOMB_STUCK_TIME;
    look_->removeFromParent();
    look_ = Picture::frame("knife_bomb.png", engine::Size(PICTURE_WIDTH, PICTURE_HEIGHT));
    addChild(look_);
}

void KnifeBomb::onRemoveOnView() {
    if (exploded_) return;
    // Set before sending, so a receiver that calls explode() in response returns at once.
    exploded_ = true;
    sendMessage(MSG_EXPLODE);
}

void KnifeBomb::explode() {
    if (exploded_) return;
    onRemoveOnView();
    setCollision(false);
    leave();
}
