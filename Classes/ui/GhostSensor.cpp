#include "Classes/ui/GhostSensor.h"

#include "engine/actions/ActionInterval.h"
#include "framework/audio/MediaMap.h"

namespace {
constexpr float BLINK_TIME = 0.4f;
constexpr int BLINKS = 2;
}  // namespace

GhostSensor* GhostSensor::create() {
    auto* sensor = new GhostSensor();
    if (!sensor->init()) {
        delete sensor;
        return nullptr;
    }
    sensor->autorelease();
    return sensor;
}

void GhostSensor::alarm() {
    ++alarms_;
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(ALARM_SOUND, 1, 0);
    runAction(engine::Blink::create(BLINK_TIME, BLINKS));
}
