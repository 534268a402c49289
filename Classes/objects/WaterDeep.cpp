#include "Classes/objects/WaterDeep.h"

#include "framework/physics/EntityType.h"

WaterDeep::WaterDeep(float width, float height) {
    setType(EntityType::WATER_DEEP);
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
}
