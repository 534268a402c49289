#include "minigames/Snakes.h"

#include "Classes/ui/MenuButton.h"
#include "engine/input/Events.h"
#include "minigames/MiniGameEvent.h"

Snakes::Snakes() {
    setName("Snakes");
    addOverlayChild(MenuButton::createTitle("Snakes", engine::Vec2(480, 440)));
    addOverlayChild(MenuButton::create("Back", engine::Vec2(BACK_X, BACK_Y), [this] { call(MiniGameEvent::BACK, 0); }));
}

void Snakes::onKeyDown(int keyCode) {
    if (keyCode == static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)) call(MiniGameEvent::BACK, 0);
}
