#include "Classes/objects/Clam.h"

#include "framework/physics/EntityType.h"

Clam::Clam() {
    setType(EntityType::CLAM);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
}
