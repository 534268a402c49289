#include "minigames/Flappy.h"

#include "Classes/ui/MenuButton.h"
#include "engine/input/Events.h"
#include "minigames/MiniGameEvent.h"

Flappy::Flappy() {
    setName("Flappy");
    addOverlayChild(MenuButton::createTitle("Flying", engine::Vec2(480, 440)));
    addOverlayChild(
        MenuButton::create("Play again", engine::Vec2(BACK_X, AGAIN_Y), [this] { call(MiniGameEvent::AGAIN, 0); }));
    addOverlayChild(MenuButton::create("Back", engine::Vec2(BACK_X, BACK_Y), [this] { call(MiniGameEvent::BACK, 0); }));
}

void Flappy::onKeyDown(int keyCode) {
    if (keyCode == static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)) call(MiniGameEvent::BACK, 0);
}
