/*
 * Creates water shots on demand for the pool, here where `BulletWater` is a complete type.
 */
#include "Classes/objects/BulletWaterPool.h"

#include "Classes/objects/BulletWater.h"

BulletWaterPool::BulletWaterPool() = default;

BulletWaterPool::~BulletWaterPool() = default;

BulletWater* BulletWaterPool::newObject() { return new BulletWater(); }
