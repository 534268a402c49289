/*
 * Builds a shop card from its parts and keeps the price that the shop charges. Presses on the buy
 * button and the "?" area are passed on as codes with the item id; the card itself neither checks
 * the balance nor buys. After creation the shop changes the card through a discount, a sold-out
 * mark and a refresh against the coin balance. The refresh compares with the price as already
 * lowered, so a discount has to be set before it.
 */
#include "Classes/map/MarketItem.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Util.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/PickableData.h"
#include "engine/actions/ActionInterval.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/ui/InvButton.h"

namespace {

const engine::Rect BACKGROUND_INSETS(28, 80, 4, 3);
const engine::Vec2 BACKGROUND_OFFSET(16, 0);
const engine::Size ICON_SIZE(96, 96);
const engine::Size HILITE_SIZE(150, 150);
const engine::Size PRICE_TAG_SIZE(120, 40);
// 240 / 2 - 40 puts the price tag 80 above the card's centre.
constexpr float PRICE_Y = MarketItem::HEIGHT / 2 - 40;
constexpr float PRICE_FONT = 30;
constexpr float PRICE_MARGIN = 10;
const engine::Color4B PRICE_COLOUR(100, 54, 0, 255);
constexpr float BUY_Y = -80;
const engine::Color4B BUY_COLOUR(75, 18, 18, 255);
const engine::Color4B BUY_GREY(49, 44, 44, 117);
const engine::Size HELP_AREA(50, 56);
const engine::Vec2 HELP_AREA_AT(90, 72);
const engine::Vec2 HELP_LABEL_AT(85, 70);
constexpr float HELP_FONT = 36;
constexpr float HELP_PRESSED_SCALE = 1.3f;
constexpr float HELP_SCALE_SECONDS = 0.1f;
const engine::Vec2 STRIP_AT(27, 80);
const engine::Size STRIP_SIZE(110, 30);
const engine::Vec2 DISCOUNT_LABEL_AT(42, 44);
constexpr float DISCOUNT_FONT = 36;
const engine::Color4B DISCOUNT_COLOUR(81, 179, 31, 255);
constexpr int DISCOUNT_OUTLINE = 2;
const engine::Vec2 SOLD_OUT_AT(0, -60);
const engine::Size SOLD_OUT_SIZE(150, 50);

engine::Label* makeLabel(const std::string& text, float size, const engine::Color4B& colour) {
    engine::Label* label = engine::Label::createWithTTF(text, MarketItem::FONT, size);
    label->setTextColor(colour);
    return label;
}

}  // namespace

// The record is a local that lives only for this call; init copies the icon names and texts into
// the card.
MarketItem* MarketItem::create(int id, int price) {
    const PickableData data(id);
    return create(id, price, data.icon, data.iconBig, data.title, data.description);
}

MarketItem* MarketItem::create(int id, int price, const std::string& icon, const std::string& bigIcon,
                               const std::string& name, const std::string& description) {
    auto* card = new MarketItem();
    card->init(id, price, icon, bigIcon, name, description);
    card->autorelease();
    return card;
}

// Fills the fields first, since the pictures and labels below are made from them. Children are
// added from back to front: background, highlight, icon, price, buy button, help area.
void MarketItem::init(int id, int price, const std::string& icon, const std::string& bigIcon, const std::string& name,
                      const std::string& description) {
    id_ = id;
    price_ = price;
    icon_ = icon;
    iconBig_ = bigIcon;
    name_ = name;
    description_ = description;
    setName("MarketItem");
    setContentSize(engine::Size(WIDTH, HEIGHT));

    engine::Scale9Sprite* background = engine::Scale9Sprite::create(BACKGROUND_INSETS, "images/market_item_bg.png");
    background->setContentSize(engine::Size(WIDTH, HEIGHT));
    background->setPosition(BACKGROUND_OFFSET);
    addChild(background);
    addChild(Picture::file("images/market_item_hilite.png", HILITE_SIZE));
    // An item without an icon name gets a card with the highlight alone.
    if (!icon_.empty()) addChild(Picture::file(icon_, ICON_SIZE));

    priceBackground_ = Picture::file("images/market_price_bg.png", PRICE_TAG_SIZE);
    priceBackground_->setPosition(0, PRICE_Y);
    addChild(priceBackground_);
    priceLabel_ = makeLabel(Util::to_string(price_), PRICE_FONT, PRICE_COLOUR);
    // Anchored at its right end, so a longer price grows to the left and keeps its margin. With a
    // tag 120 wide the right end stands at 120 / 2 - 10 = 50.
    priceLabel_->setAnchorPoint(engine::Vec2(1, 0.5f));
    priceLabel_->setPosition(priceBackground_->getPosition() +
                             engine::Vec2(priceBackground_->getContentSize().width / 2 - PRICE_MARGIN, 0));
    addChild(priceLabel_);

    buyButton_ = engine::ui::Button::create("images/button_up4.png", "images/button_down4.png",
                                            "images/button_disable4.png");
    buyButton_->setPosition(engine::Vec2(0, BUY_Y));
    buyTitle_ = makeLabel(Lang::getInstance()->getText(TEXT_BUY), PRICE_FONT, BUY_COLOUR);
    buyButton_->setTitleLabel(buyTitle_);
    // Reports id_ and not the price; the shop reads the current price from the card.
    buyButton_->addClickEventListener([this](engine::Ref*) { call(CODE_BUY, id_); });
    addChild(buyButton_);

    helpLabel_ = makeLabel("?", HELP_FONT, PRICE_COLOUR);
    helpLabel_->setPosition(HELP_LABEL_AT);
    addChild(helpLabel_);
    InvButton* area = InvButton::create(HELP_AREA, false);
    area->setPosition(HELP_AREA_AT);
    // The running scale action is stopped before a new one starts, otherwise a quick press and
    // release would leave two actions changing the label's scale at once. The description is asked
    // for on the click, not on the press.
    area->setListener([this](int code) {
        if (code == InvButton::PRESSED) {
            helpLabel_->stopAllActions();
            helpLabel_->runAction(engine::ScaleTo::create(HELP_SCALE_SECONDS, HELP_PRESSED_SCALE));
        } else if (code == InvButton::RELEASED) {
            helpLabel_->stopAllActions();
            helpLabel_->runAction(engine::ScaleTo::create(HELP_SCALE_SECONDS, 1));
        } else if (code == InvButton::CLICKED) {
            call(CODE_HELP, id_);
        }
    });
    helpArea_ = area;
    addChild(area);
}

// Expects a percent already held to 0..100: 120 would turn a price of 75 into -15. The price label
// keeps showing the full price, while price_ and the strip carry the lowered one. Each call starts
// from the current price_, so a second 15 % takes 63 to 53 and lays another strip and label over
// the first, with discount_ holding only the last percent.
void MarketItem::setDiscount(int percent) {
    discount_ = percent;
    if (percent == 0) return;
    // Single precision and a cut toward zero: 15 % off 75 is 63.
    price_ = static_cast<int>(static_cast<float>(100 - percent) * static_cast<float>(price_) / 100.0f);
    engine::Sprite* strip = Picture::file("images/disc_strip.png", STRIP_SIZE);
    strip->setPosition(STRIP_AT);
    addChild(strip);
    discountLabel_ = makeLabel(Util::to_string(price_), DISCOUNT_FONT, DISCOUNT_COLOUR);
    discountLabel_->enableOutline(engine::Color4B(0, 0, 0, 255), DISCOUNT_OUTLINE);
    discountLabel_->setPosition(DISCOUNT_LABEL_AT);
    addChild(discountLabel_);
}

// The buy button's visibility serves as the "already sold out" flag, so repeated checks don't
// stack pictures. Nothing in the card shows the button again; a card that is for sale once more
// has to be created anew.
void MarketItem::setSoldOut() {
    if (!buyButton_->isVisible()) return;
    buyButton_->setVisible(false);
    soldOut_ = Picture::file("images/sold_out.png", SOLD_OUT_SIZE);
    soldOut_->setPosition(SOLD_OUT_AT);
    addChild(soldOut_);
}

// A balance equal to the price is enough. Only the enabled state and the title colour change, so a
// sold-out card's hidden button stays hidden.
void MarketItem::refresh(int coins) {
    const bool affordable = price_ <= coins;
    buyButton_->setEnabled(affordable);
    buyTitle_->setTextColor(affordable ? BUY_COLOUR : BUY_GREY);
}
