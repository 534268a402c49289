#include "Classes/ui/LanternButton.h"

LanternButton* LanternButton::create(bool on) {
    auto* button = new LanternButton();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    button->setContentSize(engine::Size(SIZE, SIZE));
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->on_ = on;
    return button;
}
