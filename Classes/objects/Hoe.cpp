#include "Classes/objects/Hoe.h"

#include "framework/physics/EntityType.h"

Hoe::Hoe() {
    setType(EntityType::HOE);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
}
