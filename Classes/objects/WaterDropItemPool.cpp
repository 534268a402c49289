/*
 * Supplies the pool with a new WaterDropItem whenever it asks for one.
 */
#include "Classes/objects/WaterDropItemPool.h"

#include "Classes/objects/WaterDropItem.h"

WaterDropItemPool::WaterDropItemPool() = default;

WaterDropItemPool::~WaterDropItemPool() = default;

WaterDropItem* WaterDropItemPool::newObject() { return new WaterDropItem(); }
