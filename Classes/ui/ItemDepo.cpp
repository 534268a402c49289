/*
 * Builds a world entity out of a picture, a caption and a hidden talk button, and lays a row of
 * icons over the picture from the stored deposit list. Each touch reported through hitHero
 * restarts a short countdown that update runs down, and the button's visibility follows it. A
 * press on the button goes out as a message, so the dialog itself is opened elsewhere.
 */
#include "Classes/ui/ItemDepo.h"

#include <optional>
#include <string>

#include "Classes/app/Picture.h"
#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/PickableData.h"
#include "Classes/ui/BagDialog.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

namespace {

constexpr float PICTURE_Y = -ItemDepo::SIZE / 2 - 2;
constexpr float LABEL_RISE = 28;
constexpr float LABEL_SIZE = 18;
const engine::Color3B LABEL_COLOUR(179, 196, 74);
constexpr float BUTTON_Y = 120;
// Counted from the picture's position: (0, -52) plus (-60, 99) puts the row's start at (-60, 47),
// and icons follow at x -60, -20 and 20.
const engine::Vec2 ITEMS_OFFSET(-60, 99);
constexpr float ICON_SCALE = 0.4f;
constexpr int NAME_TEXT = 101;
constexpr float IN_VIEW_TOLERANCE = 100;

}  // namespace

ItemDepo::ItemDepo() {
    setRect(SIZE, SIZE);
    inViewTolerance_ = IN_VIEW_TOLERANCE;
    setGravityRatio(0);
    setStaticCollision(false);
    picture_ = Picture::file("images/items_depo.png", engine::Size(SIZE, SIZE));
    picture_->setAnchorPoint(engine::Vec2(0.5f, 0));
    picture_->setPosition(0, PICTURE_Y);
    addChild(picture_);
    if (engine::Label* label =
            BagDialog::makeLabel(Lang::getInstance()->getText(NAME_TEXT), LABEL_SIZE, LABEL_COLOUR)) {
        label->setPosition(0, PICTURE_Y + LABEL_RISE);
        addChild(label, 1);
    }
    talkButton_ = BagDialog::makePictureButton("images/talk_btn.png", 64);
    if (talkButton_) {
        talkButton_->loadTexturePressed("images/talk_btn_down.png");
        talkButton_->setName("talk");
        talkButton_->setPosition(engine::Vec2(0, BUTTON_Y));
        talkButton_->setVisible(false);
        talkButton_->addClickEventListener([this](engine::Ref*) {
            if (talkButton_->isVisible()) sendMessage(MSG_TALK);
        });
        addChild(talkButton_, 2);
    }
    // Comes after the picture is made, because refresh reads its position.
    refresh();
}

void ItemDepo::refresh() {
    if (items_) removeChild(items_, true);
    items_ = engine::Node::create();
    items_->setPosition(picture_->getPosition() + ITEMS_OFFSET);
    addChild(items_, 1);
    int i = 0;
    for (const std::string& record : Util::split(GData::getInstance()->getDepositItems(), "|")) {
        // A damaged record is logged and left out rather than drawn as some other item.
        std::optional<PickableData> item = PickableData::fromRecord(record);
        // The skipped record does not advance i, so the row closes up: with the second of three
        // damaged, the third is drawn at x 40, not 80.
        if (!item) continue;
        engine::Sprite* icon = Picture::file(item->icon, engine::Size(64, 64));
        icon->setAnchorPoint(engine::Vec2(0.5f, 0));
        icon->setScale(ICON_SCALE);
        icon->setPosition(ICON_STEP * i, 0);
        items_->addChild(icon);
        ++i;
    }
}

void ItemDepo::hitHero() {
    // The button is shown just when the countdown has run out, while the restart below happens on
    // every touch, so steady contact keeps it up.
    if (talkTimer_ <= 0) showButton();
    talkTimer_ = BUTTON_TIME;
}

void ItemDepo::showButton() {
    if (talkButton_) talkButton_->setVisible(true);
}

void ItemDepo::hideButton() {
    if (talkButton_) talkButton_->setVisible(false);
}

bool ItemDepo::isButtonShowed() const { return talkButton_ && talkButton_->isVisible(); }

void ItemDepo::update(float dt) {
    Entity::update(dt);
    if (talkTimer_ > 0) {
        talkTimer_ -= dt;
        if (talkTimer_ < 0) hideButton();
    }
}
