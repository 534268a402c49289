/*
 * Puts together a frame, a lantern picture, two switch pictures in the same spot and a touch area
 * over them. The state lives in on_, and setON keeps exactly one switch picture visible to match
 * it. A click reaches press, which reports through the inherited call and then flips the state.
 */
#include "Classes/ui/LanternButton.h"

#include "Classes/app/Picture.h"
#include "Classes/ui/HudPicture.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "framework/ui/InvButton.h"

namespace {
constexpr float PICTURE_BOX = 30;
}

LanternButton* LanternButton::create(bool on) {
    auto* button = new LanternButton();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    button->setContentSize(engine::Size(WIDTH, HEIGHT));
    button->addChild(HudPicture::frame9("ui_round_rect.png", engine::Rect(10, 10, 2, 2), engine::Size(WIDTH, HEIGHT)));
    engine::Sprite* lantern = Picture::frame("items_lantern_counter.png", engine::Size(PICTURE_BOX, PICTURE_BOX));
    lantern->setPositionX(LANTERN_X);
    button->addChild(lantern);
    button->onPicture_ = Picture::frame("btn_on.png", engine::Size(PICTURE_BOX * 1.5f, PICTURE_BOX));
    button->onPicture_->setPositionX(SWITCH_X);
    button->addChild(button->onPicture_);
    button->offPicture_ = Picture::frame("btn_off.png", engine::Size(PICTURE_BOX * 1.5f, PICTURE_BOX));
    button->offPicture_->setPositionX(SWITCH_X);
    button->addChild(button->offPicture_);
    // setON uses both switch pictures, so it has to follow their creation.
    button->setON(on);
    button->area_ = InvButton::create(WIDTH, HEIGHT, false);
    button->area_->setListener([button](int code) {
        if (code == InvButton::CLICKED) button->press();
    });
    button->addChild(button->area_);
    return button;
}

void LanternButton::setON(bool on) {
    on_ = on;
    onPicture_->setVisible(on);
    offPicture_->setVisible(!on);
}

// The old state is kept aside and the report goes first: from on, code 1 is sent while isON still
// says true, and the switch ends off even if the listener called setON.
void LanternButton::press() {
    const bool wasOn = on_;
    call(wasOn ? CODE_OFF : CODE_ON, 0);
    setON(!wasOn);
}
