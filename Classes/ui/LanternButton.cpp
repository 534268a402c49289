#include "Classes/ui/LanternButton.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

namespace {
/// Where the lantern and the switch sit (px from the middle), and their
/// sizes when the sheet lacks their frames.
constexpr float LANTERN_X = -28;
constexpr float SWITCH_X = 15;
constexpr float FRAME_WIDTH = 97;
constexpr float FRAME_HEIGHT = 42;
constexpr float PART_SIZE = 32;
}  // namespace

LanternButton* LanternButton::create(bool on) {
    auto* button = new LanternButton();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    button->setContentSize(engine::Size(SIZE, SIZE));
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setON(on);
    return button;
}

bool LanternButton::init() {
    if (!NodeCB::init()) return false;
    addChild(Picture::frame("ui_round_rect.png", engine::Size(FRAME_WIDTH, FRAME_HEIGHT)));
    engine::Sprite* lantern = Picture::frame("items_lantern_counter.png", engine::Size(PART_SIZE, PART_SIZE));
    lantern->setPositionX(LANTERN_X);
    addChild(lantern);
    onPicture_ = Picture::frame("btn_on.png", engine::Size(PART_SIZE, PART_SIZE));
    offPicture_ = Picture::frame("btn_off.png", engine::Size(PART_SIZE, PART_SIZE));
    for (engine::Node* picture : {onPicture_, offPicture_}) {
        picture->setPositionX(SWITCH_X);
        addChild(picture);
    }
    setON(on_);
    return true;
}

void LanternButton::setON(bool on) {
    on_ = on;
    if (onPicture_) onPicture_->setVisible(on);
    if (offPicture_) offPicture_->setVisible(!on);
}
