#include "Classes/ui/ComingSoon.h"

#include "Classes/ui/ComingSoonEvent.h"
#include "Classes/ui/MenuButton.h"
#include "engine/input/Events.h"

ComingSoon::ComingSoon() {
    setName("ComingSoon");
    addOverlayChild(MenuButton::createTitle("Coming soon", engine::Vec2(480, 400)));
    addOverlayChild(
        MenuButton::create("Back", engine::Vec2(BACK_X, BACK_Y), [this] { call(ComingSoonEvent::BACK, 0); }));
}

void ComingSoon::onKeyDown(int keyCode) {
    if (keyCode == static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)) call(ComingSoonEvent::BACK, 0);
}
