#include "Classes/objects/Dust.h"

#include "engine/sprite/Sprite.h"

Dust::Dust() {
    setRect(SIZE, SIZE);
    setCollision(false);
    setStaticCollision(false);
    setGravityRatio(0);
}

Dust* Dust::create() {
    auto* dust = new Dust();
    dust->setDustType(LOOK_DUST);
    return dust;
}

void Dust::setDustType(int look) {
    if (look == look_) return;
    look_ = look;
    if (picture_) picture_->removeFromParent();
    picture_ = engine::Sprite::createWithSpriteFrameName(look == LOOK_SNOW ? "dust_snow.png" : "dust.png");
    if (picture_) addChild(picture_);
}

void Dust::update(float dt) {
    Entity::update(dt);
    life_ -= dt;
    setOpacity(static_cast<uint8_t>(255 * (life_ > 0 ? life_ / LIFE : 0)));
    if (life_ <= 0 && !gone_) {
        gone_ = true;
        remove(true);
    }
}
