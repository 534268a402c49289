/*
 * Gives the base shot the lava type, its picture and 3 damage.
 */
#include "Classes/objects/BulletLava.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

BulletLava::BulletLava() {
    bulletType_ = BulletType::LAVA;
    damage_ = 3;
    addChild(Picture::frame("bullet_lava.png", engine::Size(SIZE, SIZE)));
}
