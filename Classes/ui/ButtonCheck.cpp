/*
 * Draws a check box with its label and lays a touch area of the full size over them. A click goes
 * from the area's listener to onClick(), which sets the mark through setChecked() and then
 * reports. Clicks never clear the mark; only setChecked(false) does.
 */
#include "Classes/ui/ButtonCheck.h"

#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "framework/ui/InvButton.h"

namespace {

const engine::Rect SKIN_CENTRE(6, 6, 2, 2);
const engine::Vec2 MARK_OFFSET(3, 3);
const engine::Color4B TEXT_COLOUR(52, 45, 31, 255);

}  // namespace

ButtonCheck* ButtonCheck::create(const std::string& text) {
    auto* check = new ButtonCheck();
    if (!check->initCheck(text)) {
        delete check;
        return nullptr;
    }
    check->autorelease();
    return check;
}

bool ButtonCheck::initCheck(const std::string& text) {
    if (!init()) return false;
    const engine::Size size(WIDTH, HEIGHT);
    engine::Scale9Sprite* skin = engine::Scale9Sprite::create(SKIN_CENTRE, "images/setting_inner_btn.png");
    skin->setContentSize(size);
    addChild(skin);
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0, 0));

    // -75 + 20 = -55 from the centre.
    const float boxX = -WIDTH / 2 + BOX_FROM_LEFT;
    engine::Sprite* box = engine::Sprite::create("images/checkbox.png");
    box->setPosition(boxX, 0);
    addChild(box);
    mark_ = engine::Sprite::create("images/checkbox_check.png");
    mark_->setPosition(box->getPosition() + MARK_OFFSET);
    mark_->setVisible(false);
    addChild(mark_);

    engine::Label* label = engine::Label::createWithTTF(text, "fonts/Loosey Sans.otf", TEXT_SIZE);
    label->setName("text");
    label->setTextColor(TEXT_COLOUR);
    // Labels are placed by their centre, so half the width is added to hold the left edge at -35:
    // a text 80 px wide goes to x = 5.
    label->setPosition(boxX + TEXT_FROM_BOX + label->getContentSize().width / 2, 0);
    addChild(label);

    InvButton* area = InvButton::create(size, false);
    area->setListener([this](int code) {
        if (code == InvButton::CLICKED) onClick();
    });
    addChild(area);
    return true;
}

void ButtonCheck::onClick() {
    if (checked_) return;
    // Set before the report, so the receiver already sees isChecked() true and may clear it again.
    setChecked(true);
    call(CODE_CHECKED, 0);
}

void ButtonCheck::setChecked(bool checked) {
    checked_ = checked;
    mark_->setVisible(checked);
}
