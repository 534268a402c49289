#include "Classes/objects/Plupuk.h"

#include "framework/physics/EntityType.h"

Plupuk::Plupuk() {
    setType(EntityType::PLUPUK);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
}
