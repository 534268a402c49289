// The robot companion that follows the hero and pulls coins, and the ghost
// sensor.
//
// The robot's battery lives in its equipment record while the robot is in the
// bag and in the robot while it is out; every way back copies it over.
#include "Classes/level/Level.h"

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/ui/GhostSensor.h"
#include "engine/sprite/Sprite.h"
#include "framework/analytics/EventTracker.h"

namespace {

constexpr float ROBOT_START_ABOVE = 200;
constexpr float ROBOT_STEP = 10;
constexpr float ROBOT_LIGHT_SCALE = 3;
constexpr float INDICATOR_X = 54;
constexpr float INDICATOR_BELOW_TOP = 90;
constexpr float SENSOR_LEFT_OF_MISSION = 60;

constexpr float RING_IDLE = 1.2f;
constexpr float RING_FAR = 0.6f;
constexpr float RING_NEAR = 0.2f;
constexpr float RING_ALARM = 2.0f;
constexpr float FAR2 = 1000.0f * 1000.0f;
constexpr float NEAR2 = 700.0f * 700.0f;
constexpr float ALARM2 = 500.0f * 500.0f;

}  // namespace

void Level::createMagneta(const engine::Vec2& position) {
    Kerno::EventTracker::getInstance()->trackEvent("activate_magneta", 1);
    const Equipment* record = getEquipment(Equipment::TYPE_ROBOT_MAGNETA);
    const float battery = record ? record->value : 0;
    robot = new RobotMagneta(this, battery);

    engine::Vec2 p(position.x, position.y + ROBOT_START_ABOVE);
    while (isPointHitStatic(p, false)) p.y -= ROBOT_STEP;
    robot->setPosition(p.x, p.y - robot->getContentSize().height / 2);
    addEntity(robot);
    if (darkLayer) {
        darkLayer->addEntity(robot, ROBOT_LIGHT_SCALE, engine::Sprite::create("images/char_light.png"), false,
                             nullptr);
    }

    auto* indicator = RobotMagneta::Indicator::create();
    indicator->setPosition(INDICATOR_X, getHeight() - INDICATOR_BELOW_TOP);
    indicator->setValue(battery / Robot::BATTERY_FULL);
    addOverlayChild(indicator);
    robotIndicator = indicator;

    robot->setCallback([this](Entity* e, int code) { onRobotMessage(e, code); });
}

void Level::destroyMagneta() {
    if (!robot) return;
    Kerno::EventTracker::getInstance()->trackEvent("deactivate_magneta", 1);
    if (Equipment* record = getEquipment(Equipment::TYPE_ROBOT_MAGNETA)) {
        record->value = robot->getBatteryValue();
        saveEquipments(-1);
    }
    if (darkLayer) darkLayer->removeEntity(robot);
    removeEntity(robot, true);
    if (robotIndicator) robotIndicator->removeFromParent();
    robot = nullptr;
    robotIndicator = nullptr;
    GData::getInstance()->setActiveRobotID(0);
    for (Entity* coin : pulledCoins) coin->setGravityRatio(1);
    pulledCoins.clear();
}

void Level::setGhostSensorActive(bool active) {
    sensorActive = active;
    Equipment::setSensorAcrive(active);
    if (active && !sensorNode) {
        sensorNode = GhostSensor::create();
        if (missionButton)
            sensorNode->setPosition(missionButton->getPosition() + engine::Vec2(-SENSOR_LEFT_OF_MISSION, 0));
        addOverlayChild(sensorNode);
    } else if (!active && sensorNode) {
        sensorNode->removeFromParent();
        sensorNode = nullptr;
    }
}

void Level::ghostSensorRing() {
    sensorRingTimer = RING_IDLE;
    if (enemies.empty() || !hero) return;
    // `found` rather than a zero distance marks the first near enemy, so
    // that one standing right on the hero still raises the alarm.
    bool found = false;
    float nearest = 0;
    Enemy* target = nullptr;
    const engine::Vec2 heroPosition = hero->getPosition();
    for (Enemy* e : enemies) {
        const bool hidden = !e->isActivated() || (!hero->isUsingLamp() && e->isInDark());
        if (!hidden) continue;
        const engine::Vec2 d = e->getPosition() - heroPosition;
        const float d2 = d.x * d.x + d.y * d.y;
        if (!found && d2 < FAR2 && sensorRingTimer > RING_FAR) sensorRingTimer = RING_FAR;
        if (!found && d2 < NEAR2 && sensorRingTimer > RING_NEAR) sensorRingTimer = RING_NEAR;
        if (d2 < ALARM2) {
            sensorRingTimer = RING_ALARM;
            if (!found || d2 < nearest) {
                found = true;
                nearest = d2;
                if (e->isSelfActivation()) target = e;
            }
        }
    }
    if (found) {
        if (auto* sensor = dynamic_cast<GhostSensor*>(sensorNode)) sensor->alarm();
        if (target) sensorShowPointer(target->getPosition());
    }
}
