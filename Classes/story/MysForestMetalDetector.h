// The metal detector at the mysterious forest's second gate: a 128 x 192
// arch with three lamps. While visible and active it asks its level to test
// the hero once a second (message 1); its alarm flashes the lamps three
// times with three beeps on its own timer.
#pragma once

#include <array>

#include "framework/physics/Entity.h"
#include "framework/scene/Delayer.h"

namespace engine {
class Sprite;
}

class MysForestMetalDetector : public Entity {
public:
    static constexpr int MSG_CHECK = 1;
    static constexpr float WIDTH = 128;
    static constexpr float HEIGHT = 192;
    static constexpr float CHECK_PERIOD = 1;
    static constexpr float FLASH_STEP = 0.25f;
    static constexpr int FLASHES = 3;
    /// The arch, as large as the detector; the lamps stand on its crossbar.
    static constexpr const char* PICTURE = "images/metal_detector.png";
    static constexpr const char* LAMP_OFF = "images/red_off.png";
    static constexpr const char* LAMP_ON = "images/red_on.png";

    MysForestMetalDetector();

    void update(float dt) override;
    void alarm();
    void setActive(bool on) { active = on; }
    bool isActiveDetector() const { return active; }
    /// Seconds until the next test.
    void setNextCheckTime(float seconds) { nextCheckTime = seconds; }
    float getNextCheckTime() const { return nextCheckTime; }
    bool isLampOn() const { return lampsOn; }

private:
    void setLamps(bool on);

    std::array<engine::Sprite*, 3> lamps{};
    Delayer delayer;
    float nextCheckTime = 0;
    bool active = true;
    bool lampsOn = false;
};
