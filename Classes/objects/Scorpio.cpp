#include "Classes/objects/Scorpio.h"

#include "framework/physics/EntityType.h"

Scorpio::Scorpio(bool pass) : pass(pass) {
    setType(EntityType::SCORPIO);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(1);
    setStaticCollision(true);
    setCollision(false);
}
