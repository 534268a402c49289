/*
 * Retypes the water splash as lava and swaps its drops for lava frames.
 */
#include "Classes/objects/BulletLavaSplash.h"

#include "framework/physics/EntityType.h"

BulletLavaSplash::BulletLavaSplash() {
    setType(EntityType::LAVA_SPLASH);
    setLook("lava");
}
