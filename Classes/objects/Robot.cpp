#include "Classes/objects/Robot.h"

#include "framework/physics/EntityType.h"

Robot::Robot(float battery) : battery_(battery) {
    setType(EntityType::ROBOT);
    setGravityRatio(0);
    setStaticCollision(false);
}
