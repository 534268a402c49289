/*
 * Builds the offer panel in one pass and returns it ready to be added to a parent. Positions are
 * measured from the panel's centre, and a picture or label that can't be created is left out while
 * the rest is still built. A press on the video button leaves through the callback inherited from
 * NodeCB, so the owner decides what the press does.
 */
#include "Classes/ui/SuccessDialogDK.h"

#include "Classes/app/Settings.h"
#include "Classes/data/Lang.h"
#include "Classes/ui/DialogBox.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

namespace {

const engine::Rect FRAME_CENTRE(67, 19, 6, 4);
constexpr float TEXT_SIZE = 24;
constexpr float TEXT_WRAP = 245;
constexpr float X2_SIZE = 20;
const engine::Vec2 TEXT_AT(40, SuccessDialogDK::HEIGHT / 2 - 20);
const engine::Vec2 PICTURE_AT(40, -15);
// Offsets start from the panel's left and bottom edges: -335 / 2 + 36 = -131.5 and -232 / 2 + 62 =
// -54.
const engine::Vec2 X2_AT(-SuccessDialogDK::WIDTH / 2 + 36, -SuccessDialogDK::HEIGHT / 2 + 62);
// The y is -116 - 8 = -124, so the button's position lies 8 below the bottom edge and the button
// overhangs the frame.
const engine::Vec2 BUTTON_AT(36, -SuccessDialogDK::HEIGHT / 2 - 8);
const engine::Vec2 VIDEO_ICON_OFFSET(-87, 19);

}  // namespace

SuccessDialogDK* SuccessDialogDK::create() {
    auto* panel = new SuccessDialogDK();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    // From here the autorelease pool holds the panel, so the caller must add it to a parent or
    // retain it.
    panel->autorelease();
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create(FRAME_CENTRE, "images/dk_bg.png")) {
        frame->setContentSize(engine::Size(WIDTH, HEIGHT));
        panel->addChild(frame);
    }
    panel->setContentSize(engine::Size(WIDTH, HEIGHT));
    if (engine::Label* text =
            engine::Label::createWithTTF(Lang::getInstance()->getText(TEXT_OFFER), DialogBox::FONT, TEXT_SIZE)) {
        text->setTextColor(engine::Color4B(249, 244, 180, 255));
        text->setMaxLineWidth(TEXT_WRAP);
        text->setAnchorPoint(engine::Vec2(0.5f, 1));
        text->setPosition(TEXT_AT);
        panel->addChild(text);
    }
    if (engine::Sprite* picture = engine::Sprite::create("images/dk.png")) {
        picture->setPosition(PICTURE_AT);
        panel->addChild(picture);
    }
    if (engine::Label* x2 = engine::Label::createWithTTF("X2", DialogBox::FONT, X2_SIZE)) {
        x2->setTextColor(engine::Color4B(100, 54, 0, 255));
        x2->setPosition(X2_AT);
        panel->addChild(x2);
    }
    panel->button_ = Settings::createButton3(Lang::getInstance()->getText(TEXT_BUTTON));
    Settings::fitOfferButton(panel->button_);
    if (panel->button_) {
        panel->button_->setPosition(BUTTON_AT);
        // The listener keeps a bare pointer to the panel, which holds because the button is the
        // panel's own child.
        panel->button_->addClickEventListener([panel](engine::Ref*) { panel->call(CODE_WATCH, 0); });
        panel->addChild(panel->button_);
    }
    // Added after the button so that it draws over it, at (36 - 87, -124 + 19) = (-51, -105).
    if (engine::Sprite* icon = engine::Sprite::create("images/video_icon.png")) {
        icon->setPosition(BUTTON_AT + VIDEO_ICON_OFFSET);
        panel->addChild(icon);
    }
    return panel;
}
