/*
 * Sets up a toxic shot with 2 damage that adds a hit sound to the base's explosion report.
 */
#include "Classes/objects/BulletToxic.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"

BulletToxic::BulletToxic() {
    bulletType_ = BulletType::TOXIC;
    damage_ = 2;
    addChild(Picture::frame("bullet_toxic.png", engine::Size(SIZE, SIZE)));
}

void BulletToxic::explode() {
    Bullet::explode();
    // `Bullet::update` also explodes shots out of view; those are reported but stay silent.
    if (!isInView()) return;
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("hero_water_hit", 1, 0);
}
