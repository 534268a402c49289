/*
 * Builds a short-lived drop with random scale, opacity and lifetime, which passes through
 * everything and removes itself when the time drawn in the constructor runs out.
 */
#include "Classes/objects/GluePart.h"

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"

GluePart::GluePart() {
    setRect(SIZE, SIZE);
    setCollision(false);
    setStaticCollision(false);
    setGravityRatio(GRAVITY_RATIO);
    picture_ = Picture::frame("glue_part.png", engine::Size(SIZE, SIZE));
    picture_->setScale(engine::random(SCALE_MIN, SCALE_MAX));
    picture_->setOpacity(static_cast<uint8_t>(engine::random(OPACITY_MIN, OPACITY_MAX)));
    addChild(picture_);
    life_ = engine::random(LIFE_MIN, LIFE_MAX);
}

void GluePart::update(float dt) {
    Entity::update(dt);
    // Returning once life_ is spent keeps remove from being called twice.
    if (life_ <= 0) return;
    life_ -= dt;
    if (life_ <= 0 && !gone_) {
        gone_ = true;
        remove(true);
    }
}
