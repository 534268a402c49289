#include "Classes/objects/GatePWD.h"

#include "Classes/objects/GatePWDSensor.h"

GatePWD::GatePWD(float height, GatePWDSensor* sensor) : height_(height), sensor_(sensor) {
    setRect(WIDTH, height);
    if (sensor_) sensor_->setOwner(this);
}

void GatePWD::hitHero() {
    if (!opened_) sendMessage(MSG_SHOW_KEYPAD);
}
