/*
 * Creates lava splashes on demand for the pool, here where `BulletLavaSplash` is a complete type.
 */
#include "Classes/objects/BulletLavaPoolSplash.h"

#include "Classes/objects/BulletLavaSplash.h"

BulletLavaPoolSplash::BulletLavaPoolSplash() = default;

BulletLavaPoolSplash::~BulletLavaPoolSplash() = default;

BulletLavaSplash* BulletLavaPoolSplash::newObject() { return new BulletLavaSplash(); }
