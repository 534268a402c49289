/*
 * Supplies the pool with a new puff, not yet reset.
 */
#include "Classes/objects/DustPool.h"

#include "Classes/objects/Dust.h"

Dust* DustPool::newObject() { return new Dust(); }
