#include "Classes/ui/GhostSensor.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

#include "engine/actions/ActionInterval.h"
#include "framework/audio/MediaMap.h"

namespace {
constexpr float BLINK_TIME = 0.4f;
constexpr int BLINKS = 2;
/// The gauge's size (px) when the sheet lacks its frames, and the lamp's lift.
constexpr float BASE_SIZE = 48;
constexpr float LAMP_SIZE = 24;
constexpr float LAMP_Y = 6;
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
    if (alert_) alert_->setVisible(true);
    runAction(engine::Blink::create(BLINK_TIME, BLINKS));
}

bool GhostSensor::init() {
    if (!engine::Node::init()) return false;
    addChild(Picture::frame("sensor_ui.png", engine::Size(BASE_SIZE, BASE_SIZE)));
    engine::Sprite* lamp = Picture::frame("sensor_ui1.png", engine::Size(LAMP_SIZE, LAMP_SIZE));
    lamp->setPositionY(LAMP_Y);
    addChild(lamp);
    engine::Sprite* alert = Picture::frame("sensor_ui2.png", engine::Size(LAMP_SIZE, LAMP_SIZE));
    alert->setPositionY(LAMP_Y);
    alert->setVisible(false);
    addChild(alert);
    alert_ = alert;
    return true;
}
