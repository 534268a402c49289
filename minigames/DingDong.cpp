#include "minigames/DingDong.h"

#include "Classes/ui/MenuButton.h"
#include "engine/input/Events.h"
#include "minigames/MiniGameEvent.h"

DingDong::DingDong() {
    setName("DingDong");
    addOverlayChild(MenuButton::createTitle("Arcade", engine::Vec2(480, 440)));
    addOverlayChild(MenuButton::create("Snakes", engine::Vec2(SNAKES_X, GAMES_Y),
                                       [this] { call(MiniGameHubEvent::PLAY, MiniGameHubEvent::GAME_SNAKES); }));
    addOverlayChild(MenuButton::create("Match three", engine::Vec2(M3_X, GAMES_Y),
                                       [this] { call(MiniGameHubEvent::PLAY, MiniGameHubEvent::GAME_M3); }));
    addOverlayChild(MenuButton::create("Flying", engine::Vec2(FLAPPY_X, GAMES_Y),
                                       [this] { call(MiniGameHubEvent::PLAY, MiniGameHubEvent::GAME_FLAPPY); }));
    addOverlayChild(
        MenuButton::create("Back", engine::Vec2(BACK_X, BACK_Y), [this] { call(MiniGameHubEvent::BACK, 0); }));
}

void DingDong::onKeyDown(int keyCode) {
    if (keyCode == static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)) call(MiniGameHubEvent::BACK, 0);
}
