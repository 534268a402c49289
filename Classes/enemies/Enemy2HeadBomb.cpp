/*
 * Rolls a frictionless round body and turns its picture by the sign of its horizontal speed. A
 * wall hit leads to the same one-time explosion as a direct call.
 */
#include "Classes/enemies/Enemy2HeadBomb.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

Enemy2HeadBomb::Enemy2HeadBomb() {
    setType(EntityType::HEAD_BOMB);
    setCircle(RADIUS);
    friction_ = 0;
    addChild(Picture::frame("enemy2_head_bomb.png", engine::Size(PICTURE_SIZE, PICTURE_SIZE)));
}

void Enemy2HeadBomb::update(float dt) {
    Entity::update(dt);
    setRotation(getRotation() + (getV().x > 0 ? SPIN : -SPIN) * dt);
}

void Enemy2HeadBomb::onHitWall(Entity*) { explode(); }

void Enemy2HeadBomb::explode() {
    // Set before the message goes out, the flag stops a repeated call from sending a second one.
    if (exploded_) return;
    exploded_ = true;
    sendMessage(MSG_EXPLODE);
    setCollision(false);
    remove(true);
}
