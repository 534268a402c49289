/*
 * Creates toxic shots on demand for the pool, here where `BulletToxic` is a complete type.
 */
#include "Classes/objects/BulletToxicPool.h"

#include "Classes/objects/BulletToxic.h"

BulletToxicPool::BulletToxicPool() = default;

BulletToxicPool::~BulletToxicPool() = default;

BulletToxic* BulletToxicPool::newObject() { return new BulletToxic(); }
