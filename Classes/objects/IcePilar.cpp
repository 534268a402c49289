#include "Classes/objects/IcePilar.h"

#include "framework/physics/EntityType.h"

IcePilar::IcePilar(Entity* block, int id) : block_(block), id_(id) {
    setType(EntityType::ICE_PILLAR);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
}
