#include "Classes/map/GameMap.h"

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/map/GameMapEvent.h"
#include "Classes/map/LevelStage.h"
#include "Classes/ui/MenuButton.h"
#include "engine/input/Events.h"

namespace {

constexpr const char* kVillageMap = "village.tmx";

}  // namespace

GameMap::GameMap() {
    setName("GameMap");
    addOverlayChild(MenuButton::createTitle("World map", engine::Vec2(480, 440)));
    addOverlayChild(MenuButton::create("Village", engine::Vec2(LEFT_X, ROW_1_Y), [this] { playMap(kVillageMap); }));
    addOverlayChild(
        MenuButton::create("Stage 1", engine::Vec2(LEFT_X, ROW_2_Y), [this] { call(GameMapEvent::STAGE, 1); }));
    addOverlayChild(
        MenuButton::create("Stage 4", engine::Vec2(LEFT_X, ROW_3_Y), [this] { call(GameMapEvent::STAGE, 4); }));
    addOverlayChild(MenuButton::create("Shop", engine::Vec2(RIGHT_X, ROW_1_Y), [this] { call(GameMapEvent::MARKET, 0); }));
    addOverlayChild(
        MenuButton::create("Arcade", engine::Vec2(RIGHT_X, ROW_2_Y), [this] { call(GameMapEvent::MINIGAMES, 0); }));
    addOverlayChild(MenuButton::create("Title", engine::Vec2(RIGHT_X, ROW_3_Y), [this] { call(GameMapEvent::TITLE, 0); }));
}

void GameMap::playMap(const std::string& mapFile) {
    selectedTMX_ = mapFile;
    call(GameMapEvent::PLAY_MAP, 0);
}

void GameMap::onRewarded() {
    const int kind = pendingReward_;
    pendingReward_ = REWARD_NONE;
    if (kind == REWARD_COINS) {
        GData::getInstance()->addTotalCoins(Settings::gameMapCoinsReward);
    } else if (kind == REWARD_ROBOT_BATTERY) {
        LevelStage::refillRobotBattery();
    }
}

void GameMap::onKeyDown(int keyCode) {
    if (keyCode == static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)) call(GameMapEvent::TITLE, 0);
}
