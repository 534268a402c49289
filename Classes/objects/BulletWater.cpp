/*
 * Sets up a water shot with 1 damage that adds a hit sound to the base's explosion report.
 */
#include "Classes/objects/BulletWater.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"

BulletWater::BulletWater() {
    bulletType_ = BulletType::WATER;
    damage_ = 1;
    addChild(Picture::frame("bullet_water.png", engine::Size(SIZE, SIZE)));
}

void BulletWater::explode() {
    Bullet::explode();
    // The report above goes out either way; only the sound depends on being in view.
    if (!isInView()) return;
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("hero_water_hit", 1, 0);
}
