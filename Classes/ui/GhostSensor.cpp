/*
 * Shows a gauge of three stacked pictures and blinks the topmost one on an alarm. `alarm` shows it
 * at once and queues the remaining steps on `timers_`, which `update` drives.
 */
#include "Classes/ui/GhostSensor.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"

namespace {
constexpr float BASE_BOX = 56;
constexpr float LIGHT_BOX = 24;
}  // namespace

GhostSensor* GhostSensor::create() {
    auto* sensor = new GhostSensor();
    if (!sensor->init()) {
        delete sensor;
        return nullptr;
    }
    sensor->autorelease();
    sensor->setup();
    return sensor;
}

void GhostSensor::setup() {
    engine::Sprite* base = Picture::frame("sensor_ui.png", engine::Size(BASE_BOX, BASE_BOX));
    addChild(base);
    setContentSize(base->getContentSize());
    engine::Sprite* light = Picture::frame("sensor_ui1.png", engine::Size(LIGHT_BOX, LIGHT_BOX));
    light->setPosition(0, ALERT_Y);
    addChild(light);
    // Sits exactly on the light and is added after it, so showing it covers the light and hiding
    // it uncovers the light again.
    alert_ = Picture::frame("sensor_ui2.png", engine::Size(LIGHT_BOX, LIGHT_BOX));
    alert_->setPosition(0, ALERT_Y);
    alert_->setVisible(false);
    addChild(alert_);
    scheduleUpdate();
}

void GhostSensor::ring() {
    alert_->setVisible(true);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(ALARM_SOUND, 1, 0);
}

// Alarms share one alert, and the latest step decides. With a second alarm 0.3 s after the first,
// its hide at 0.5 s cuts short the blink the first began at 0.4 s.
void GhostSensor::alarm() {
    ++alarms_;
    ring();
    timers_.addDelay(BLINK_OFF_1, [this]() { alert_->setVisible(false); });
    timers_.addDelay(BLINK_ON_2, [this]() { ring(); });
    timers_.addDelay(BLINK_OFF_2, [this]() { alert_->setVisible(false); });
}

void GhostSensor::update(float dt) { timers_.update(dt); }
