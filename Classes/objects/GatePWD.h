// A gate opened by a four-digit code (64 px wide static). The hero at its
// sensor asks for the keypad (message 100).
#pragma once

#include "framework/physics/Entity.h"

class GatePWDSensor;

class GatePWD : public Entity {
public:
    static constexpr float WIDTH = 64;
    static constexpr int MSG_SHOW_KEYPAD = 100;

    /// Height in px; the sensor is told its owner.
    GatePWD(float height, GatePWDSensor* sensor);

    /// The hero stands at the sensor: asks for the keypad while closed.
    void hitHero();
    GatePWDSensor* getSensor() const { return sensor_; }
    float getH() const { return height_; }
    bool isOpened() const { return opened_; }
    void open() { opened_ = true; }

protected:
    float height_;
    GatePWDSensor* sensor_;
    bool opened_ = false;
};
