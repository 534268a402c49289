/*
 * Marks a width by height area as a crawl passage that gravity does not move.
 */
#include "Classes/objects/Crawl.h"

#include "framework/physics/EntityType.h"

Crawl::Crawl(float width, float height) {
    setType(EntityType::CRAWL);
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
}
