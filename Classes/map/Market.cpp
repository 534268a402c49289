#include "Classes/map/Market.h"

#include "Classes/map/MarketEvent.h"
#include "Classes/ui/MenuButton.h"
#include "engine/input/Events.h"

Market::Market(bool bannerLayout) : bannerLayout_(bannerLayout) { setName("Market"); }

void Market::build() {
    addOverlayChild(MenuButton::createTitle(getTitle(), engine::Vec2(480, 440)));
    addOverlayChild(MenuButton::create("Close", engine::Vec2(CLOSE_X, CLOSE_Y), [this] { call(MarketEvent::CLOSE, 0); }));
}

const char* Market::getTitle() const { return "Shop"; }

void Market::onKeyDown(int keyCode) {
    if (keyCode == static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)) call(MarketEvent::CLOSE, 0);
}
