/*
 * Builds a picture button with a small badge and number on top of it. create() lays out the
 * children once, with the badge hidden and the number blank; setCount() only changes what they
 * show, so it needs setup() to have run.
 */
#include "Classes/ui/MissionIcon.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Util.h"
#include "Classes/ui/HudPicture.h"
#include "Classes/ui/ItemCounter.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

namespace {
constexpr float BUTTON_BOX = 64;
constexpr float BADGE_BOX = 24;
const engine::Color4B COUNT_COLOUR(254, 244, 189, 255);
}  // namespace

MissionIcon* MissionIcon::create() {
    auto* icon = new MissionIcon();
    icon->init();
    icon->autorelease();
    icon->setup();
    return icon;
}

void MissionIcon::setup() {
    button_ = HudPicture::button("mission_btn.png", "", engine::Size(BUTTON_BOX, BUTTON_BOX));
    addChild(button_);
    setContentSize(button_->getContentSize());
    badge_ = Picture::frame("mission_count_bg.png", engine::Size(BADGE_BOX, BADGE_BOX));
    badge_->setPosition(BADGE_X, BADGE_Y);
    badge_->setVisible(false);
    addChild(badge_);
    label_ = engine::Label::createWithTTF("", ItemCounter::FONT, FONT_SIZE);
    label_->setTextColor(COUNT_COLOUR);
    label_->setPosition(BADGE_X, BADGE_Y);
    addChild(label_);
}

// count_ keeps the real number while the label is capped: 9 shows "9", 12 shows "9+" and
// getCount() still returns 12. Zero or less hides the badge and blanks the label.
void MissionIcon::setCount(int count) {
    count_ = count;
    if (count <= 0) {
        badge_->setVisible(false);
        label_->setString("");
        return;
    }
    badge_->setVisible(true);
    label_->setString(count > MAX_SHOWN ? "9+" : Util::to_string(count));
}
