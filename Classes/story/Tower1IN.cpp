/*
 * Runs the meeting with the robot as a chain of level hooks: createOtherObject places the sleeping
 * picture, using the battery removes it and opens the dialog of robotNpc, and the end of that talk
 * grants and saves the equipment. sleepingRobot doubles as the state, since null means there is no
 * robot left to wake. Both pointers may be null, so the hooks test them before use.
 */
#include "Classes/story/Tower1IN.h"

#include "Classes/app/Picture.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/story/StoryKit.h"
#include "Classes/ui/NPC.h"
#include "engine/sprite/Sprite.h"
#include "framework/analytics/EventTracker.h"

Tower1IN::Tower1IN(const LevelConfig& config) : Level(config) {}

void Tower1IN::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                 engine::ValueMap&) {
    if (name != "robot") return;
    sleepingRobot = Picture::file("images/robot1_sleep.png", size);
    sleepingRobot->setPosition(centre);
    addChild(sleepingRobot);
}

void Tower1IN::build() {
    Level::build();
    robotNpc = StoryKit::firstNPC(this);
    if (robotNpc) robotNpc->setVisible(false);
    // Needs sleepingRobot to be placed by now, so it comes after Level::build. A hero who already
    // owns the robot finds no sleeper.
    if (sleepingRobot && getEquipment(Equipment::TYPE_ROBOT_MAGNETA)) {
        sleepingRobot->removeFromParent();
        sleepingRobot = nullptr;
    }
}

bool Tower1IN::isAllowUsingItem(int type, std::string& message) {
    if (type != PickableItem::BATTERY_ROBOT) return Level::isAllowUsingItem(type, message);
    if (sleepingRobot && hero && sleepingRobot->getPosition().distance(hero->getPosition()) < NEAR_ROBOT)
        message = Lang::getInstance()->getText(USE_TEXT);
    // The battery is allowed at any distance; only the message depends on being nearer than 200.
    return true;
}

bool Tower1IN::onAdditionalItemUsed(int type) {
    if (type != PickableItem::BATTERY_ROBOT) return Level::onAdditionalItemUsed(type);
    if (sleepingRobot) {
        sleepingRobot->removeFromParent();
        sleepingRobot = nullptr;
    }
    reportEvent("robot wakes");
    getDelayer()->addDelay(TALK_DELAY, [this]() {
        if (robotNpc) showNPCDialog(robotNpc);
    });
    return true;
}

void Tower1IN::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    if (!npc || npc != robotNpc) return;
    // Owning one already skips the grant, so a repeated talk adds no second robot. The saves come
    // after it so that they include the new equipment.
    if (!getEquipment(Equipment::TYPE_ROBOT_MAGNETA)) addEquipment(Equipment::TYPE_ROBOT_MAGNETA, FULL_CHARGE);
    saveItemData();
    saveEquipments(-1);
    call(LevelEvent::SAVE, -1);
    Kerno::EventTracker::getInstance()->trackEvent("got_magneta", 1);
    reportEvent("magnet robot given");
}
