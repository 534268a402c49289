#include "Classes/objects/BulletWater.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

BulletWater::BulletWater() {
    bulletType_ = BulletType::WATER;
    damage_ = 1;
    addChild(Picture::frame("bullet_water.png", engine::Size(SIZE, SIZE)));
}
