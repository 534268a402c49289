/*
 * Retypes the water splash as toxic and swaps its drops for toxic frames.
 */
#include "Classes/objects/BulletToxicSplash.h"

#include "framework/physics/EntityType.h"

BulletToxicSplash::BulletToxicSplash() {
    setType(EntityType::TOXIC_SPLASH);
    setLook("toxic");
}
