/*
 * Draws one day of the reward streak: a background chosen by state, with either a pass card or a
 * coin and its amount on it. `create` makes only this fixed part; the owner then adds the claim
 * button, the note for tomorrow or the touch area to the cells that need them. Taps are only
 * reported, and the cell itself pays nothing out.
 */
#include "Classes/ui/DailyRewardItem.h"

#include "Classes/app/Util.h"
#include "Classes/data/Lang.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "framework/ui/InvButton.h"

namespace {

constexpr const char* FONT = "fonts/Loosey Sans.otf";
const engine::Color4B TEXT_COLOUR(52, 45, 31, 255);
const engine::Rect BACKGROUND_CENTRE(10, 10, 4, 4);
constexpr float TEXT_SIZE = 20;
constexpr float COIN_Y = 6;
constexpr float VALUE_Y = -20;
// Indexed by `state_`, so the order has to follow the `STATE_` values.
const char* const BACKGROUNDS[] = {"images/daily_bg1.png", "images/daily_bg3.png", "images/daily_bg2.png"};

}  // namespace

DailyRewardItem* DailyRewardItem::create(int kind, int value, int state) {
    auto* item = new DailyRewardItem();
    if (!item->initItem(kind, value, state)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool DailyRewardItem::initItem(int kind, int value, int state) {
    if (!init()) return false;
    kind_ = kind;
    value_ = value;
    // An unknown state becomes a future day, which keeps the index into `BACKGROUNDS` within
    // range.
    state_ = (state >= STATE_FUTURE && state <= STATE_DONE) ? state : STATE_FUTURE;
    background_ = engine::Scale9Sprite::create(BACKGROUND_CENTRE, BACKGROUNDS[state_]);
    background_->setContentSize(engine::Size(WIDTH, HEIGHT));
    addChild(background_);
    setContentSize(engine::Size(WIDTH, HEIGHT));
    // The pictures are centred on the node's origin, so with this anchor the cell's position is
    // its middle, not its corner.
    setAnchorPoint(engine::Vec2(0, 0));
    // A pass card's value is not shown; any other kind is drawn as coins.
    if (kind_ == KIND_PASS) {
        addChild(engine::Sprite::create("images/daily_pass.png"));
    } else {
        engine::Sprite* coin = engine::Sprite::create("images/daily_coin.png");
        coin->setPosition(0, COIN_Y);
        addChild(coin);
        engine::Label* amount = engine::Label::createWithTTF(Util::to_string(value_), FONT, TEXT_SIZE);
        amount->setTextColor(TEXT_COLOUR);
        amount->setPosition(0, VALUE_Y);
        addChild(amount);
    }
    return true;
}

void DailyRewardItem::createClaimButton() {
    if (claimButton_) return;
    claimButton_ = engine::ui::Button::create("images/daily_claim_btn.png", "images/daily_claim_btn_down.png");
    claimButton_->setName("claim");
    claimButton_->setPosition(engine::Vec2(0, CLAIM_Y));
    claimButton_->addClickEventListener([this](engine::Ref*) { call(CODE_CLAIM, 0); });
    addChild(claimButton_);
}

void DailyRewardItem::createTomorrowLabel(bool topRow) {
    // The bottom row mirrors the note and its triangle to the opposite side of the cell, and the
    // triangle is flipped to match.
    const float side = topRow ? 1 : -1;
    engine::Label* note = engine::Label::createWithTTF(Lang::getInstance()->getText(TOMORROW_TEXT_ID), FONT, TEXT_SIZE);
    note->setName("tomorrow");
    note->setTextColor(TEXT_COLOUR);
    note->setPosition(0, side * NOTE_Y);
    addChild(note);
    engine::Sprite* triangle = engine::Sprite::create("images/daily_triangle.png");
    triangle->setPosition(0, side * TRIANGLE_Y);
    if (!topRow) triangle->setScaleY(-1);
    addChild(triangle);
    hasTomorrowNote_ = true;
}

void DailyRewardItem::enableDescription() {
    // A second area over the first could report the same touch twice.
    if (hasDescription_) return;
    InvButton* area = InvButton::create(WIDTH, HEIGHT, false);
    area->setListener([this](int code) {
        if (code == InvButton::CLICKED) call(CODE_DESCRIPTION, 0);
    });
    addChild(area);
    hasDescription_ = true;
}
