// The robot companion that follows the hero and pulls coins, and the ghost
// sensor.
//
// The robot's battery lives in its equipment record while the robot is in the
// bag and in the robot while it is out; every way back copies it over.
#include "Classes/level/Level.h"

#include <algorithm>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/Knife.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/ui/GhostSensor.h"
#include "engine/sprite/Sprite.h"
#include "framework/analytics/EventTracker.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

constexpr float ROBOT_START_ABOVE = 200;
constexpr float ROBOT_STEP = 10;
constexpr float ROBOT_LIGHT_SCALE = 3;
/// Each "nudge until free" walk moves its point at most this many steps:
/// 200 px, the robot's height above the hero, in 10-px steps. A point still
/// not free by then gives up (the robot asks again on its own timer).
constexpr int ROBOT_MAX_NUDGES = 20;
/// The robot asks for a route only when the hero is farther (px).
constexpr float ROBOT_FOLLOW_DISTANCE = 200;
constexpr float ROBOT_GOAL_ABOVE = 200;
constexpr float ROBOT_LOS_STEP = 5;
constexpr float ROBOT_LOS_RANGE = 200;
/// Coins and unstuck knives within this distance (px) are pulled.
constexpr float ROBOT_PULL_RANGE = 600;
constexpr float INDICATOR_X = 54;
constexpr float INDICATOR_BELOW_TOP = 90;
constexpr float SENSOR_LEFT_OF_MISSION = 60;

constexpr float RING_IDLE = 1.2f;
constexpr float RING_FAR = 0.6f;
constexpr float RING_NEAR = 0.2f;
constexpr float RING_ALARM = 2.0f;
// Squared distances, compared with squared offsets in ghostSensorRing so that no square root is
// needed.
constexpr float FAR2 = 1000.0f * 1000.0f;
constexpr float NEAR2 = 700.0f * 700.0f;
constexpr float ALARM2 = 500.0f * 500.0f;

void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

}  // namespace

void Level::createMagneta(const engine::Vec2& position) {
    Kerno::EventTracker::getInstance()->trackEvent("activate_magneta", 1);
    const Equipment* record = getEquipment(Equipment::TYPE_ROBOT_MAGNETA);
    // Without an equipment record the robot starts with an empty battery.
    const float battery = record ? record->value : 0;
    robot = new RobotMagneta(this, battery);

    engine::Vec2 p(position.x, position.y + ROBOT_START_ABOVE);
    // Starts 200 px above the given position and steps down until the point is free. From y 300 it
    // tries 500, 490, 480 and so on; after 20 steps it is back at 300, and that point is used even
    // if it is still blocked.
    for (int i = 0; i < ROBOT_MAX_NUDGES && isPointHitStatic(p, false); ++i) p.y -= ROBOT_STEP;
    robot->setPosition(p.x, p.y - robot->getContentSize().height / 2);
    addEntity(robot);
    if (darkLayer) {
        darkLayer->addEntity(robot, ROBOT_LIGHT_SCALE, engine::Sprite::create("images/char_light.png"), false, nullptr);
    }

    auto* indicator = RobotMagneta::Indicator::create();
    indicator->setPosition(INDICATOR_X, getHeight() - INDICATOR_BELOW_TOP);
    // The indicator takes a fraction of a full battery, not the raw battery value.
    indicator->setValue(battery / Robot::BATTERY_FULL);
    addOverlayChild(indicator);
    robotIndicator = indicator;

    robot->setCallback([this](Entity* e, int code) { onRobotMessage(e, code); });
}

void Level::destroyMagneta() {
    if (!robot) return;
    Kerno::EventTracker::getInstance()->trackEvent("deactivate_magneta", 1);
    if (Equipment* record = getEquipment(Equipment::TYPE_ROBOT_MAGNETA)) {
        // The charge has to be read before the robot is removed below. The dark layer also drops
        // its entry first, so it holds no pointer to a removed robot.
        record->value = robot->getBatteryValue();
        saveEquipments(-1);
    }
    if (darkLayer) darkLayer->removeEntity(robot);
    removeEntity(robot, true);
    if (robotIndicator) robotIndicator->removeFromParent();
    robot = nullptr;
    robotIndicator = nullptr;
    GData::getInstance()->setActiveRobotID(0);
    // Pulled entities get their gravity back, or they would hang in the air with no robot to draw
    // them. The list holds plain pointers, so an entity has to leave it before it is freed.
    for (Entity* coin : pulledCoins) coin->setGravityRatio(1);
    pulledCoins.clear();
}

void Level::onRobotMessage(Entity* sender, int code) {
    auto* magneta = dynamic_cast<RobotMagneta*>(sender);
    if (!magneta) return;
    switch (code) {
        case Robot::MSG_ROUTE:
            requestRobotRoute(magneta);
            break;
        case RobotMagneta::MSG_LOOK:
            // The pull and its sound start only when something is in range; otherwise the robot
            // gets no answer to this message.
            if (!robotPullTargets(magneta).empty()) {
                magneta->pullCoins();
                playSound("abs-robot2.ogg");
            }
            break;
        case RobotMagneta::MSG_PULL:
            // Targets are looked up afresh on each message, so the set follows the robot as it
            // moves. Without gravity and static collision they can drift to it through walls. The
            // search below keeps an entity from being listed twice over repeated pulls.
            for (Entity* e : robotPullTargets(magneta)) {
                e->setGravityRatio(0);
                e->setStaticCollision(false);
                if (std::find(pulledCoins.begin(), pulledCoins.end(), e) == pulledCoins.end()) pulledCoins.push_back(e);
            }
            break;
        default:
            break;
    }
}

std::vector<Entity*> Level::robotPullTargets(const Robot* magneta) const {
    std::vector<Entity*> near;
    const engine::Vec2 at = magneta->getPosition();
    for (Entity* e : getEntityList()) {
        if (e->getType() == EntityType::COIN) {
            // The type tag and the actual class must both match, so an entity that only carries
            // the coin tag is passed over.
            if (!dynamic_cast<Coin*>(e)) continue;
        } else if (e->getType() == EntityType::KNIFE) {
            auto* knife = dynamic_cast<Knife*>(e);
            if (!knife || knife->isStuck()) continue;
        } else {
            continue;
        }
        const engine::Vec2 d = e->getPosition() - at;
        // The limit itself is outside: an offset of (360, 480) gives 129600 + 230400 = 360000,
        // exactly 600 squared, and is not pulled.
        if (d.x * d.x + d.y * d.y < ROBOT_PULL_RANGE * ROBOT_PULL_RANGE) near.push_back(e);
    }
    return near;
}

// Returns true only when a search was handed to findRoute. False means nothing was started, either
// because the robot is close enough or because no usable goal was found.
bool Level::requestRobotRoute(Robot* requester) {
    if (phase != LevelPhase::PLAYING || !hero || hero->isDied() || !requester) return false;
    const engine::Vec2 heroAt = hero->getPosition();
    const engine::Vec2 from = requester->getPosition();
    // A robot on its way to the bag must reach the hero, so the distance check, which would stop
    // it 200 px short, is skipped.
    if (!requester->isToBag()) {
        const engine::Vec2 d = heroAt - from;
        if (d.x * d.x + d.y * d.y <= ROBOT_FOLLOW_DISTANCE * ROBOT_FOLLOW_DISTANCE) return false;
    }
    engine::Vec2 goal = requester->isToBag() ? heroAt : heroAt + engine::Vec2(0, ROBOT_GOAL_ABOVE);
    int nudges = 0;
    // Lowers the goal until it and the hero can see each other, for example under a low ceiling.
    // With the hero at y 300 it starts at 500, and the 20 allowed steps bring it down to the
    // hero's own height.
    while (!isLOS(goal, heroAt, ROBOT_LOS_STEP, ROBOT_LOS_RANGE)) {
        if (++nudges > ROBOT_MAX_NUDGES) return false;
        goal.y -= ROBOT_STEP;
    }
    // The second walk gets its own 20 steps, so the goal may end up below the hero.
    nudges = 0;
    while (isPointHitStatic(goal, false)) {
        if (++nudges > ROBOT_MAX_NUDGES) return false;
        goal.y -= ROBOT_STEP;
    }
    goal.y -= requester->getContentSize().height / 2;
    const float cell = static_cast<float>(CELL_SIZE);
    // The route search works in grid cells, so pixel positions are divided by the cell size,
    // keeping the fraction.
    findRoute(ROUTE_ROBOT, engine::Vec2(from.x / cell, from.y / cell), engine::Vec2(goal.x / cell, goal.y / cell));
    return true;
}

void Level::setGhostSensorActive(bool active) {
    sensorActive = active;
    Equipment::setSensorAcrive(active);
    // The node exists only while the sensor is on. Repeating a call with the same value neither
    // adds a second node nor removes one twice.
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
    // Set before the early return, so the timer is restarted even with no enemies or no hero.
    sensorRingTimer = RING_IDLE;
    if (enemies.empty() || !hero) return;
    // `found` rather than a zero distance marks the first near enemy, so
    // that one standing right on the hero still raises the alarm.
    bool found = false;
    float nearest = 0;
    Enemy* target = nullptr;
    const engine::Vec2 heroPosition = hero->getPosition();
    for (Enemy* e : enemies) {
        // The sensor reports only enemies the player cannot see yet: those not activated, or those
        // in the dark while the lamp is off.
        const bool hidden = !e->isActivated() || (!hero->isUsingLamp() && e->isInDark());
        if (!hidden) continue;
        const engine::Vec2 d = e->getPosition() - heroPosition;
        const float d2 = d.x * d.x + d.y * d.y;
        // The closer the enemy, the shorter the wait: at 900 px it is 0.6, at 600 px 0.2. Once an
        // enemy within 500 px has set the alarm value 2.0, `found` stops later, farther enemies
        // from shortening it again.
        if (!found && d2 < FAR2 && sensorRingTimer > RING_FAR) sensorRingTimer = RING_FAR;
        if (!found && d2 < NEAR2 && sensorRingTimer > RING_NEAR) sensorRingTimer = RING_NEAR;
        if (d2 < ALARM2) {
            sensorRingTimer = RING_ALARM;
            if (!found || d2 < nearest) {
                found = true;
                nearest = d2;
                // Only a self-activating enemy becomes the pointer's target. A nearer one of
                // another kind updates the distance but leaves the earlier target, so the alarm
                // can also sound with no pointer at all.
                if (e->isSelfActivation()) target = e;
            }
        }
    }
    if (found) {
        if (auto* sensor = dynamic_cast<GhostSensor*>(sensorNode)) sensor->alarm();
        if (target) sensorShowPointer(target->getPosition());
    }
}
