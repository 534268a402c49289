/*
 * Sets up a weightless circle that takes part in entity collision but not static collision, and
 * turns it with its picture at a rate scaled by `dt`.
 */
#include "Classes/objects/Portal.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

Portal::Portal() {
    setCircle(RADIUS);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(true);
    setCascadeOpacityEnabled(true);
    engine::Sprite* picture = Picture::file("images/portal.png", engine::Size(2 * RADIUS, 2 * RADIUS));
    picture->setScale(PICTURE_SCALE);
    addChild(picture);
}

void Portal::update(float dt) {
    Entity::update(dt);
    setRotation(getRotation() - SPIN * dt);
}
