/*
 * Launches a weightless sign upwards at constant speed and removes it once its age passes the
 * limit.
 */
#include "Classes/objects/CheckPointAcc.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

CheckPointAcc::CheckPointAcc() {
    setRect(WIDTH, HEIGHT);
    setCollision(false);
    setStaticCollision(false);
    setGravityRatio(0);
    setVY(RISE);
    addChild(Picture::frame("check_point2.png", engine::Size(WIDTH, HEIGHT)));
}

void CheckPointAcc::update(float dt) {
    Entity::update(dt);
    age_ += dt;
    // `gone_` keeps removal to a single request, even if `update` runs again afterwards.
    if (age_ > LIFE && !gone_) {
        gone_ = true;
        remove(true);
    }
}
