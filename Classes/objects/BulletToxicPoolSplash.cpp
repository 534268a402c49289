/*
 * Creates toxic splashes on demand for the pool, here where `BulletToxicSplash` is a complete
 * type.
 */
#include "Classes/objects/BulletToxicPoolSplash.h"

#include "Classes/objects/BulletToxicSplash.h"

BulletToxicPoolSplash::BulletToxicPoolSplash() = default;

BulletToxicPoolSplash::~BulletToxicPoolSplash() = default;

BulletToxicSplash* BulletToxicPoolSplash::newObject() { return new BulletToxicSplash(); }
