/*
 * Sets up a SHOOTER bullet off the hero's side, with gravity switched off so it does not drop.
 */
#include "Classes/enemies/Enemy2ShootBullet.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

Enemy2ShootBullet::Enemy2ShootBullet() {
    bulletType_ = BulletType::SHOOTER;
    heroSide_ = false;
    setGravityRatio(0);
    addChild(Picture::frame("bullet_red.png", engine::Size(SIZE, SIZE)));
}
