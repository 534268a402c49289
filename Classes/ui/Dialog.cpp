/*
 * Builds the panel in steps: `create` makes the frame and keeps the callback, then the caller adds
 * title, picture and buttons as children placed around the frame's centre. A picture, label or
 * button that cannot be made is skipped, so the panel still opens without it. A press goes
 * straight from the button's listener to the stored callback.
 */
#include "Classes/ui/Dialog.h"

#include "Classes/app/Settings.h"
#include "Classes/ui/DialogBox.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

namespace {

const engine::Rect FRAME_CENTRE(32, 32, 12, 12);

}  // namespace

Dialog* Dialog::create(Callback callback) {
    // The button listeners call `callback_` unchecked, and an empty std::function throws when
    // called, so it is refused here.
    if (!callback) return nullptr;
    auto* dialog = new Dialog();
    if (!dialog->initPanel(std::move(callback))) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool Dialog::initPanel(Callback callback) {
    if (!init()) return false;
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create(FRAME_CENTRE, FRAME_PICTURE)) {
        frame->setContentSize(engine::Size(WIDTH, HEIGHT));
        addChild(frame);
    }
    setContentSize(engine::Size(WIDTH, HEIGHT));
    setAnchorPoint(engine::Vec2(0, 0));
    callback_ = std::move(callback);
    return true;
}

void Dialog::setTitle(const std::string& text) {
    engine::Label* label = engine::Label::createWithTTF(text, DialogBox::FONT, TITLE_FONT_SIZE);
    if (!label) return;
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    label->setPosition(0, HEIGHT / 2 - TITLE_BELOW_TOP);
    addChild(label);
}

void Dialog::setImage(const std::string& file) {
    if (engine::Sprite* picture = engine::Sprite::create(file)) addChild(picture);
}

void Dialog::addButtons(const std::string& first, const std::string& second) {
    // Measured from the centre: -368 / 2 + 50 = -134.
    const float y = -HEIGHT / 2 + BUTTONS_ABOVE_BOTTOM;
    engine::ui::Button* one = Settings::createButton(first);
    if (!one) return;
    one->setPosition(engine::Vec2(0, y));
    one->addClickEventListener([this](engine::Ref*) { callback_(0); });
    addChild(one);
    if (second.empty()) return;
    // Only a second text moves the first button off the centre, so answer 0 ends up on the right
    // and 1 on the left.
    one->setPositionX(BUTTON_SPREAD);
    if (engine::ui::Button* two = Settings::createButton(second)) {
        two->setPosition(engine::Vec2(-BUTTON_SPREAD, y));
        two->addClickEventListener([this](engine::Ref*) { callback_(1); });
        addChild(two);
    }
}
