/*
 * Configures an enemy clod with 1 damage, choosing its picture by the normalised look.
 */
#include "Classes/objects/BulletSnow.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

BulletSnow::BulletSnow(int look) : snowType_(look == LOOK_SOIL ? LOOK_SOIL : LOOK_SNOW) {
    bulletType_ = BulletType::CLOD;
    damage_ = 1;
    heroSide_ = false;
    // The base constructor has already set a 14 px box and zero gravity; these two calls replace
    // both.
    setRect(CLOD_SIZE, CLOD_SIZE);
    setGravityRatio(GRAVITY_RATIO);
    const char* frame = snowType_ == LOOK_SOIL ? "bullet_soil.png" : "bullet_snow.png";
    addChild(Picture::frame(frame, engine::Size(CLOD_SIZE, CLOD_SIZE)));
}
