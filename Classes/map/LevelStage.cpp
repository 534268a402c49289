#include "Classes/map/LevelStage.h"

#include <vector>

#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/map/StageScreenEvent.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/MenuButton.h"
#include "engine/input/Events.h"

LevelStage::LevelStage(int stage) : stageId_(stage) { setName("LevelStage" + Util::to_string(stage)); }

void LevelStage::build() {
    addOverlayChild(MenuButton::createTitle("Stage " + Util::to_string(stageId_), engine::Vec2(480, 440)));
    addOverlayChild(
        MenuButton::create("Level 1", engine::Vec2(PLAY_X, PLAY_Y), [this] { call(StageScreenEvent::PLAY_LEVEL, 1); }));
    addOverlayChild(MenuButton::create("Back", engine::Vec2(BACK_X, BACK_Y), [this] { call(StageScreenEvent::BACK, 0); }));
}

void LevelStage::onRewarded() {
    refillRobotBattery();
    call(StageScreenEvent::SAVE, 0);
}

void LevelStage::refillRobotBattery() {
    GData* data = GData::getInstance();
    const std::vector<std::string> records = Util::split(data->getEquipments(), "|");
    std::string list;
    for (const std::string& record : records) {
        std::vector<std::string> fields = Util::split(record, ",");
        std::string rebuilt = record;
        if (!fields.empty() && Util::parseInt(fields[0]) == Equipment::TYPE_ROBOT_MAGNETA) {
            rebuilt = fields[0] + "," + Util::to_string(ROBOT_FULL_CHARGE);
        }
        if (!list.empty()) list += "|";
        list += rebuilt;
    }
    data->setEquipment(list);
}

void LevelStage::onKeyDown(int keyCode) {
    if (keyCode == static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)) call(StageScreenEvent::BACK, 0);
}
