#include "Classes/objects/IceKnifeDebris.h"

#include <string>

#include "engine/sprite/Sprite.h"

IceKnifeDebris::IceKnifeDebris(int look) : look_(look) {
    setRect(SIZE, SIZE);
    setCollision(false);
    setStaticCollision(false);
    setAngularSpeed(SPIN);
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("ice_knife_d" + std::to_string(look) + ".png"))
        addChild(picture);
}

void IceKnifeDebris::update(float dt) {
    Entity::update(dt);
    life_ -= dt;
    if (life_ <= 0 && !gone_) {
        gone_ = true;
        remove(true);
    }
}
