/*
 * Builds a spinning splinter that collides with nothing and removes itself when its random life
 * runs out.
 */
#include "Classes/objects/IceKnifeDebris.h"

#include <string>

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"

IceKnifeDebris::IceKnifeDebris(int look) : look_(look) {
    setRect(SIZE, SIZE);
    setCollision(false);
    setStaticCollision(false);
    setAngularSpeed(engine::random(-SPIN, SPIN));
    life_ = engine::random(LIFE_MIN, LIFE_MAX);
    addChild(Picture::frame("knife_ice_d" + std::to_string(look) + ".png", engine::Size(SIZE, SIZE)));
}

void IceKnifeDebris::update(float dt) {
    Entity::update(dt);
    life_ -= dt;
    // gone_ keeps remove to a single call, even if update runs again afterwards.
    if (life_ < 0 && !gone_) {
        gone_ = true;
        remove(true);
    }
}
