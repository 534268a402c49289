/*
 * Supplies the pool with a heap-allocated bubble when it asks for one.
 */
#include "Classes/objects/BubblePool.h"

#include "Classes/objects/Bubble.h"

Bubble* BubblePool::newObject() { return new Bubble(); }
