/*
 * Runs a robot fight that ends in a battery drop and opens the way out. Map objects supply the
 * robot and two exit sensors, and build skips the fight when its reward is already held. The robot
 * reports through enemyListener: its destruction throws the debris, drops the battery and opens
 * the exits, and updatePlay watches for the battery to land. Touching an open exit fades out,
 * saves the bag and leaves; a mechanic sells repairs here.
 */
#include "Classes/story/LevelRobotBattery.h"

#include <algorithm>
#include <cmath>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy1Robot.h"
#include "Classes/enemies/Enemy1RobotDebris.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/story/StoryKit.h"
#include "Classes/ui/CoinCounter.h"
#include "Classes/ui/NPC.h"
#include "engine/base/Random.h"
#include "framework/audio/MediaMap.h"

namespace {

constexpr float DEGREES = 3.14f / 180;

}  // namespace

LevelRobotBattery::LevelRobotBattery(const LevelConfig& config) : Level(config) {}

void LevelRobotBattery::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                          engine::ValueMap& values) {
    if (name == "enemy1_robot") {
        robotGhost = new Enemy1Robot();
        createEnemy(centre.x, centre.y - size.height / 2, robotGhost, values);
    } else if (name == "robot_end") {
        exitZone = StoryKit::addSensor(this, centre, size, false);
    } else if (name == "robot_end2") {
        exitZone2 = StoryKit::addSensor(this, centre, size, false);
    }
}

void LevelRobotBattery::setExitsOpen(bool open) {
    if (exitZone) exitZone->setCollision(open);
    if (exitZone2) exitZone2->setCollision(open);
}

void LevelRobotBattery::build() {
    Level::build();
    // A carried battery or the magnet robot's equipment record means the fight is over; a hero who
    // left with neither meets the robot again.
    if (haveItem(PickableItem::BATTERY_ROBOT) || getEquipment(Equipment::TYPE_ROBOT_MAGNETA)) {
        if (robotGhost) removeEntity(robotGhost, true);
        robotGhost = nullptr;
        setExitsOpen(true);
    }
    mechanic = getNPCByName("npc1");
    if (mechanic) mechanic->setVisible(false);
    // The mechanic appears only to an owner whose robot is marked as dead, so there is always
    // something to repair when he is first shown.
    if (mechanic && getEquipment(Equipment::TYPE_ROBOT_MAGNETA) && GData::getInstance()->isMagnetaDied())
        mechanic->setVisible(true);
}

void LevelRobotBattery::enemyListener(Enemy* enemy, int code) {
    Level::enemyListener(enemy, code);
    if (!enemy || enemy != robotGhost) return;
    if (code == Enemy1Robot::MSG_ROBOT_LANDING) {
        earthQuake(false, QUAKE);
    } else if (code == Enemy1Robot::MSG_ROBOT_DESTROYED) {
        robotDestroyed();
    }
}

void LevelRobotBattery::robotDestroyed() {
    const engine::Vec2 at = robotGhost->getPosition();
    for (Enemy1RobotDebris* piece : robotGhost->getDebrises()) {
        if (piece->wasThrown()) continue;
        const float angle = engine::random(-DEBRIS_SPREAD, DEBRIS_SPREAD) * DEGREES;
        piece->setPosition(at + piece->getOffset());
        // Angle 0 throws a piece straight up; at 30 degrees half the speed goes to the left and
        // about 0.87 of it upward.
        piece->setV(-DEBRIS_SPEED * std::sin(angle), DEBRIS_SPEED * std::cos(angle));
        addEntity(piece);
    }
    fallingBattery = createPickable(PickableItem::BATTERY_ROBOT, at.x, robotGhost->getTop(), 0, -1);
    if (fallingBattery) {
        fallingBattery->setGravityRatio(BATTERY_GRAVITY);
        fallingBattery->setV(0, BATTERY_SPEED);
        // Collision stays off while the battery flies; updatePlay turns it on once the battery is
        // on the ground.
        fallingBattery->setCollision(false);
    }
    setExitsOpen(true);
    reportEvent("robot destroyed, battery drops");
    getDelayer()->addDelay(DROP_SOUND_DELAY, []() {
        if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-double_coins.ogg", 1, 0);
    });
}

void LevelRobotBattery::updatePlay(float dt) {
    Level::updatePlay(dt);
    if (fallingBattery && fallingBattery->isOnGround()) {
        fallingBattery->setCollision(true);
        // Clearing the pointer makes the landing count once; the battery itself stays in the
        // level.
        fallingBattery = nullptr;
        reportEvent("battery landed");
    }
}

bool LevelRobotBattery::onHeroHit(Entity* entity) {
    if (Level::onHeroHit(entity)) return true;
    if (!entity || (entity != exitZone && entity != exitZone2) || !entity->isAllowCollision()) return false;
    // Closed at once, so a second touch during the fade fails the collision test above and cannot
    // queue another departure.
    setExitsOpen(false);
    StoryKit::fadeToBlack(this, FADE_TIME);
    getDelayer()->addDelay(FADE_TIME, [this]() {
        stopMusic();
        saveBag();
        call(LevelEvent::LEAVE, 1);
    });
    return true;
}

void LevelRobotBattery::onAfterTalkingWithAnswer(NPC* npc, bool yes) {
    Level::onAfterTalkingWithAnswer(npc, yes);
    if (!yes || !npc || npc != mechanic) return;
    // Nothing to mend, or not enough coins: nothing is charged.
    GData* data = GData::getInstance();
    // The dead flag is tested first, so spendCoins runs only when there is a repair to sell.
    if (!data->isMagnetaDied() || !spendCoins(REVIVAL_PRICE)) return;
    data->setMagnetaDied(false);
    if (Equipment* record = getEquipment(Equipment::TYPE_ROBOT_MAGNETA)) record->value = 100;
    saveEquipments(Equipment::TYPE_ROBOT_MAGNETA);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-buy", 1, 0);
    mechanic->setVisible(false);
    reportEvent("magnet robot repaired");
}
