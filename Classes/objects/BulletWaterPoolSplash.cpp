/*
 * Creates water splashes on demand for the pool, here where `BulletWaterSplash` is a complete
 * type.
 */
#include "Classes/objects/BulletWaterPoolSplash.h"

#include "Classes/objects/BulletWaterSplash.h"

BulletWaterPoolSplash::BulletWaterPoolSplash() = default;

BulletWaterPoolSplash::~BulletWaterPoolSplash() = default;

BulletWaterSplash* BulletWaterPoolSplash::newObject() { return new BulletWaterSplash(); }
