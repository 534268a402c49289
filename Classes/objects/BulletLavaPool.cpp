/*
 * Creates lava shots on demand for the pool, here where `BulletLava` is a complete type.
 */
#include "Classes/objects/BulletLavaPool.h"

#include "Classes/objects/BulletLava.h"

BulletLavaPool::BulletLavaPool() = default;

BulletLavaPool::~BulletLavaPool() = default;

BulletLava* BulletLavaPool::newObject() { return new BulletLava(); }
