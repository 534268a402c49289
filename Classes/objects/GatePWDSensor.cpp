/*
 * Sets up a weightless touch zone that only carries a pointer to its gate.
 */
#include "Classes/objects/GatePWDSensor.h"

#include "framework/physics/EntityType.h"

GatePWDSensor::GatePWDSensor() {
    setType(EntityType::GATE_PWD_SENSOR);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
}
