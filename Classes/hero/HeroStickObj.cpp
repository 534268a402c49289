#include "Classes/hero/HeroStickObj.h"

#include "framework/physics/EntityType.h"

HeroStickObj::HeroStickObj(Entity* hero) : hero_(hero) {
    setType(EntityType::HERO_STICK);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
}
