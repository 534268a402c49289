/*
 * Runs the shop screen: cards spread over pages, a coin counter, and a bag and a help view opened
 * on top. Construction sets up the fixed buttons and stock limits; build then draws the panel,
 * fixes the discount, creates the cards and shows the first page. A purchase goes from the card's
 * callback through the balance and bag checks to the saved item text and coin total, after which
 * refreshItems brings counter and cards in line with the save. The saved text is the source of
 * truth for stock, and the screen holds its own references to the cards because paging detaches
 * them.
 */
#include "Classes/map/Market.h"

#include <algorithm>

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/map/MarketEvent.h"
#include "Classes/map/MarketHelp.h"
#include "Classes/map/MarketItem.h"
#include "Classes/ui/Bag.h"
#include "Classes/ui/CoinCounter.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/analytics/EventTracker.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/LayerBlock.h"

namespace {

constexpr float BACK_MARGIN = 10;
const engine::Vec2 BAG_MARGIN(8, 6);
const engine::Vec2 COIN_COUNTER_OFFSET(-104, 0);
const engine::Size PANEL_SIZE(826, 396);
const engine::Size PANEL_SIZE_COMPACT(826, 326);
constexpr float PANEL_DROP = 20;
constexpr float PANEL_RISE_COMPACT = 15;
constexpr float SHADOW_RISE = 110;
constexpr float SHADOW_RISE_COMPACT = 135;
const engine::Rect PANEL_INSETS(40, 40, 2, 2);
constexpr int ROOF_PIECES = 6;
constexpr float ROOF_ABOVE_PANEL = 20;
const engine::Size ROOF_SIZE(140, 60);
const engine::Size LOGO_SIZE(260, 80);
const engine::Size SHADOW_SIZE(826, 40);
constexpr float PAGE_BUTTON_X = 370;
constexpr float PAGE_BUTTON_DROP = 40;
constexpr float PAGE_BUTTON_RISE_COMPACT = 30;
constexpr float ITEMS_DROP = 60;
constexpr float ITEMS_RISE_COMPACT = 10;
constexpr float DOTS_DROP = 196;
constexpr float DOTS_DROP_COMPACT = 126;
const engine::Size DOT_SIZE(24, 24);
const engine::Color4B BACKDROP(0, 0, 0, 204);
const engine::Vec2 FULL_OFFSET(-10, -50);
// Timeline of the "full" picture: it hops down and up within 0.6 s, starts fading at 1 s, is
// invisible by 1.3 s and is removed at 2 s.
constexpr float FULL_HOP = 15;
constexpr float FULL_HOP_SECONDS = 0.3f;
constexpr float FULL_FADE_AFTER = 1;
constexpr float FULL_FADE_SECONDS = 0.3f;
constexpr float FULL_REMOVE_AFTER = 2;
const engine::Size FULL_SIZE(80, 40);
// Timeline of the flying icon: it reaches the bag after 1 s, has faded out at 1.2 s, when the bag
// starts to pulse, and is removed at 1.3 s. The removal has to come after the longest action, the
// 1.2 s fade.
constexpr float FLY_SECONDS = 1;
constexpr float FLY_EASE = 1.2f;
constexpr float FLY_FADE_SECONDS = 1.2f;
constexpr float FLY_REMOVE_AFTER = 1.3f;
constexpr float BAG_PULSE_AFTER = 1.2f;
constexpr float BAG_PULSE_SCALE = 1.25f;
constexpr float BAG_PULSE_SECONDS = 0.2f;
const engine::Size FLY_SIZE(64, 64);
const engine::Rect DISCOUNT_INSETS(13, 13, 2, 2);
constexpr float DISCOUNT_FONT = 30;
const engine::Color4B DISCOUNT_COLOUR(250, 242, 240, 255);
const engine::Vec2 DISCOUNT_PADDING(20, 20);
constexpr float DISCOUNT_BELOW_TOP = 106;
constexpr float DISCOUNT_RIGHT_MARGIN = 12;
const engine::Vec2 DISCOUNT_BADGE_AT(0, -55);
const engine::Size DISCOUNT_BADGE_SIZE(80, 80);
// Most pieces of an item the bag may hold before its card is marked sold out. Some depend on the
// stage reached, as the constructor picks them.
constexpr int FOOD_LIMIT = 5;
constexpr int FOOD_LIMIT_LAST_STAGE = 8;
constexpr int LAST_STAGE = 8;
constexpr int KAME_LIMIT = 5;
constexpr int CP_LIMIT_EARLY = 4;
constexpr int CP_LIMIT = 5;
constexpr int CP_EARLY_STAGES = 4;
constexpr int CEMI_LIMIT = 4;
constexpr int CEMI_LIMIT_STAGE_7 = 5;
constexpr int CEMI_STAGE = 7;
constexpr int BATTERY_LIMIT = 5;

void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

}  // namespace

Market::Market(bool compact) : compact_(compact) {
    setName("Market");
    const float W = getWidth();
    const float H = getHeight();

    backButton_ = engine::ui::Button::create("images/map_back_btn.png");
    backButton_->setAnchorPoint(engine::Vec2(0, 1));
    backButton_->setPosition(engine::Vec2(BACK_MARGIN, H - BACK_MARGIN));
    // The on-screen button goes through the key handler, so it follows the same rule as the back
    // key: an open view closes first, then the shop.
    backButton_->addClickEventListener(
        [this](engine::Ref*) { onKeyDown(static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)); });
    addOverlayChild(backButton_);

    bagButton_ = engine::ui::Button::create("bag2.png", "", "", engine::ui::Widget::TextureResType::PLIST);
    const engine::Size bag = bagButton_->getContentSize();
    bagButton_->setPosition(engine::Vec2(W - bag.width / 2 - BAG_MARGIN.x, H - bag.height / 2 - BAG_MARGIN.y));
    bagButton_->addClickEventListener([this](engine::Ref*) { openItems(); });
    addOverlayChild(bagButton_);

    coinCounter_ = CoinCounter::create();
    coinCounter_->setPosition(bagButton_->getPosition() + COIN_COUNTER_OFFSET);
    coinCounter_->setCount(GData::getInstance()->getTotalCoins());
    addOverlayChild(coinCounter_);

    int stage = 0;
    int level = 0;
    GData::getInstance()->getPlayProgress(&stage, &level);
    // The limits are fixed here for the life of the screen. Stage 3 gives 5 FOOD, 4 CP_PORT and 4
    // CEMI; stage 7 gives 5, 5 and 5; stage 8 gives 8, 5 and 4. WATER has no entry, so
    // checkSoldOut does not limit it.
    stockLimits_[PickableItem::FOOD] = stage == LAST_STAGE ? FOOD_LIMIT_LAST_STAGE : FOOD_LIMIT;
    stockLimits_[PickableItem::KAME] = KAME_LIMIT;
    stockLimits_[PickableItem::CP_PORT] = stage < CP_EARLY_STAGES ? CP_LIMIT_EARLY : CP_LIMIT;
    stockLimits_[PickableItem::CEMI] = stage == CEMI_STAGE ? CEMI_LIMIT_STAGE_7 : CEMI_LIMIT;
    stockLimits_[PickableItem::BATTERY_GREEN] = BATTERY_LIMIT;
}

Market::~Market() {
    // Gives back the references taken in addItem and createItems; after clearItems there is
    // nothing left to release.
    for (MarketItem* card : cards_) card->release();
    if (itemsNode_ != nullptr) itemsNode_->release();
}

// Keeps the percentage within 0 to 100: 130 becomes 100 and -5 becomes 0.
int Market::clampDiscount(int percent) { return std::clamp(percent, 0, 100); }

void Market::build() {
    // A running discount forces the full layout even if the compact one was asked for, so later
    // code that reads compact_ places everything to match.
    if (Settings::store1Discount >= 1) compact_ = false;
    addBackground(Picture::file("bgs/intro.jpg", engine::Size(getWidth(), getHeight())), true, false);
    if (compact_) {
        buildSmall();
    } else {
        buildPanel("images/market_items_bg.png", PANEL_SIZE,
                   engine::Vec2(getWidth() / 2, getHeight() / 2 - PANEL_DROP), SHADOW_RISE, "images/market_roof.png",
                   "images/market_logo.png");
    }
    if (Settings::store1Discount >= 1) {
        // Must be set before createItems, because addItem passes discount_ to the card as it is
        // added; a later change would not reach the cards.
        discount_ = clampDiscount(Settings::store1Discount);
        addDicsountLogo(discount_);
    }
    createItems();
    createPagination();
    // Needs the card node, the page buttons and the dot node, so it comes after both create calls.
    showItems(0);
    if (compact_) call(MarketEvent::NO_OVERLAY, -1);
}

void Market::buildSmall() {
    buildPanel("images/market_items_bg.png", PANEL_SIZE_COMPACT,
               engine::Vec2(getWidth() / 2, getHeight() / 2 + PANEL_RISE_COMPACT), SHADOW_RISE_COMPACT,
               "images/market_roof_small.png", "images/market_logo.png");
}

// Draws the panel with its shadow, roof and logo, all placed from the panel's centre so that one
// routine serves both layouts. The order of adding sets the layers: the shadow falls on the panel,
// and the roof and logo cover the shadow.
void Market::buildPanel(const char* panelFile, const engine::Size& size, const engine::Vec2& centre,
                        float shadowRise, const char* roof, const char* logoFile) {
    engine::Scale9Sprite* panel = engine::Scale9Sprite::create(PANEL_INSETS, panelFile);
    panel->setContentSize(size);
    panel->setPosition(centre);
    addChild(panel);

    engine::Sprite* shadow = Picture::file("images/market_roof_shadow.png", SHADOW_SIZE);
    shadow->setPosition(centre + engine::Vec2(0, shadowRise));
    addChild(shadow);

    engine::Node* strip = engine::Node::create();
    float width = 0;
    for (int i = 0; i < ROOF_PIECES; ++i) {
        engine::Sprite* piece = Picture::file(roof, ROOF_SIZE);
        // Anchored at the top left, so the pieces line up from x = 0 and hang down from the
        // strip's line.
        piece->setAnchorPoint(engine::Vec2(0, 1));
        piece->setPosition(static_cast<float>(i) * piece->getContentSize().width, 0);
        width += piece->getContentSize().width;
        strip->addChild(piece);
    }
    strip->setContentSize(engine::Size(width, 0));
    // Centred by the summed width rather than a constant, so it stays centred with other roof
    // pictures. Six pieces of 140 make 840, which is 7 past each side of the 826 panel. With the
    // 396 high panel the line lies 198 + 20 = 218 above its centre.
    strip->setPosition(centre.x - width / 2, centre.y + size.height / 2 + ROOF_ABOVE_PANEL);
    addChild(strip);

    engine::Sprite* logo = Picture::file(logoFile, LOGO_SIZE);
    logo->setPosition(strip->getPosition() + engine::Vec2(width / 2, 0));
    addChild(logo);
}

void Market::addDicsountLogo(int percent) {
    discountLogo_ = engine::Node::create();
    discountLogo_->setName("discount");
    addChild(discountLogo_);
    const std::string text = Lang::getInstance()->getLang() == 1 ? "Murvelan Harga" : "Discount";
    engine::Label* label = engine::Label::createWithTTF(text, MarketItem::FONT, DISCOUNT_FONT);
    label->setTextColor(DISCOUNT_COLOUR);
    // The background follows the text, so either wording fits. A label 130 wide gives a background
    // 150 wide, whose centre is placed 75 + 12 = 87 from the right edge, leaving a margin of 12.
    const engine::Size size(label->getContentSize().width + DISCOUNT_PADDING.x,
                            label->getContentSize().height + DISCOUNT_PADDING.y);
    engine::Scale9Sprite* back = engine::Scale9Sprite::create(DISCOUNT_INSETS, "images/disc_bg1.png");
    back->setContentSize(size);
    discountLogo_->addChild(back);
    discountLogo_->addChild(label);
    discountLogo_->setContentSize(size);
    discountLogo_->setPosition(getWidth() - size.width / 2 - DISCOUNT_RIGHT_MARGIN, getHeight() - DISCOUNT_BELOW_TOP);
    engine::Sprite* badge = Picture::file("images/disc_bg2.png", DISCOUNT_BADGE_SIZE);
    badge->setPosition(DISCOUNT_BADGE_AT);
    discountLogo_->addChild(badge);
    engine::Label* amount =
        engine::Label::createWithTTF(Util::to_string(percent) + "%", MarketItem::FONT, DISCOUNT_FONT);
    amount->setTextColor(engine::Color4B(255, 255, 255, 255));
    badge->addChild(amount);
    amount->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
}

void Market::createItems() {
    itemsNode_ = engine::Node::create();
    // An extra reference beside the parent's; clearItems and the destructor give it back.
    itemsNode_->retain();
    addChild(itemsNode_);
    addItem(PickableItem::FOOD, 0, Settings::marketPriceFood);
    addItem(PickableItem::KAME, 0, Settings::marketPriceFireball);
    addItem(PickableItem::BATTERY_GREEN, 0, Settings::marketPriceBattery);
    addItem(PickableItem::WATER, 1, Settings::marketPriceWater);
    addItem(PickableItem::CEMI, 1, Settings::marketPriceCemi);
    addItem(PickableItem::CP_PORT, 1, Settings::marketPriceCP);
}

void Market::addItem(int id, int page, int price) { addItem(MarketItem::create(id, price), page); }

void Market::addItem(MarketItem* card, int page) {
    card->setPage(page);
    // Keeps the card alive while its page is not shown, since showItems removes the cards from
    // their parent. Each retain here is matched by one release in clearItems or the destructor.
    card->retain();
    cards_.push_back(card);
    // The highest page number decides the count, so cards may be added in any order: pages 0 and 1
    // give 2.
    pageCount_ = std::max(pageCount_, page + 1);
    card->setDiscount(discount_);
    card->setCallback([this](engine::Node* node, int code, int) {
        auto* pressed = static_cast<MarketItem*>(node);
        if (code == MarketItem::CODE_BUY) {
            onBuyPressed(pressed);
        } else if (code == MarketItem::CODE_HELP) {
            showHelp(pressed);
        }
    });
}

// Finds a card on any page, shown or not, and returns null when the shop has none with this id.
MarketItem* Market::getCard(int id) const {
    for (MarketItem* card : cards_) {
        if (card->getID() == id) return card;
    }
    return nullptr;
}

void Market::createPagination() {
    const float y = compact_ ? getHeight() / 2 + PAGE_BUTTON_RISE_COMPACT : getHeight() / 2 - PAGE_BUTTON_DROP;
    previousButton_ = engine::ui::Button::create("images/market_next_btn.png");
    previousButton_->setPosition(engine::Vec2(getWidth() / 2 - PAGE_BUTTON_X, y));
    previousButton_->addClickEventListener([this](engine::Ref*) {
        showItems(currentPage_ - 1);
        playSound("button");
    });
    addChild(previousButton_);
    nextButton_ = engine::ui::Button::create("images/market_next_btn.png");
    // Both buttons use one picture; the negative scale mirrors it for the other direction.
    nextButton_->setScaleX(-1);
    nextButton_->setPosition(engine::Vec2(getWidth() / 2 + PAGE_BUTTON_X, y));
    nextButton_->addClickEventListener([this](engine::Ref*) {
        showItems(currentPage_ + 1);
        playSound("button");
    });
    addChild(nextButton_);
    // Stays empty until showItems fills it with one dot per page.
    pageDots_ = engine::Node::create();
    addChild(pageDots_);
}

// Shows one page, counted from 0. The page must lie below pageCount_; the buttons keep to this
// because they are disabled at the first and last page.
void Market::showItems(int page) {
    currentPage_ = page;
    // Detaches the cards of the previous page; the references held through cards_ keep them alive
    // for the next visit.
    itemsNode_->removeAllChildren();
    int placed = 0;
    for (MarketItem* card : cards_) {
        if (card->getPage() != page) continue;
        card->setPosition(CARD_SPACING * static_cast<float>(placed), 0);
        itemsNode_->addChild(card);
        ++placed;
    }
    // Distance from the first card to the last, not counting their own widths: three cards span
    // two spacings, and a single card spans 0 and sits in the middle. The max keeps an empty page
    // from giving a negative width.
    const float width = static_cast<float>(std::max(placed - 1, 0)) * CARD_SPACING;
    itemsNode_->setContentSize(engine::Size(width, 0));
    itemsNode_->setPosition((getWidth() - width) / 2,
                            compact_ ? getHeight() / 2 + ITEMS_RISE_COMPACT : getHeight() / 2 - ITEMS_DROP);
    refreshItems();
    // A single page needs neither buttons nor dots.
    if (pageCount_ < 2) {
        previousButton_->setVisible(false);
        nextButton_->setVisible(false);
        return;
    }
    // Both are enabled again first, because the previous page may have disabled one of them.
    previousButton_->setEnabled(true);
    nextButton_->setEnabled(true);
    if (page == 0) {
        previousButton_->setEnabled(false);
    } else if (page == pageCount_ - 1) {
        nextButton_->setEnabled(false);
    }
    pageDots_->removeAllChildren();
    float lastX = 0;
    for (int i = 0; i < pageCount_; ++i) {
        engine::Sprite* dot =
            Picture::file(i == page ? "images/market_page_on.png" : "images/market_page_off.png", DOT_SIZE);
        lastX = DOT_SPACING * static_cast<float>(i);
        dot->setPosition(lastX, 0);
        pageDots_->addChild(dot);
    }
    pageDots_->setContentSize(engine::Size(lastX, 0));
    // lastX is the position of the last dot, so moving the node left by half of it centres the
    // row. With two pages the dots sit half a DOT_SPACING to either side of the middle.
    pageDots_->setPosition(getWidth() / 2 - lastX / 2,
                           compact_ ? getHeight() / 2 - DOTS_DROP_COMPACT : getHeight() / 2 - DOTS_DROP);
}

// Brings the counter and all cards, also those on hidden pages, in line with the saved coins. The
// sold-out check comes after the refresh, so it has the last word on a card.
void Market::refreshItems() {
    const int coins = GData::getInstance()->getTotalCoins();
    coinCounter_->setCount(coins);
    for (MarketItem* card : cards_) card->refresh(coins);
    checkSoldOut();
}

void Market::checkSoldOut() {
    bagCounts_.clear();
    for (const std::string& record : Util::split(GData::getInstance()->getItemData(), "|")) {
        int id = 0;
        // The id is the text before the first comma; a record without a comma is taken whole.
        // Unreadable ones are skipped here but still take up room in isItemFull.
        if (!Util::readDecimal(record.substr(0, record.find(',')), &id)) {
            engine::logOnce("shop: bag record \"%s\" has no item id; skipped", record.c_str());
            continue;
        }
        ++bagCounts_[id];
    }
    for (MarketItem* card : cards_) {
        const auto limit = stockLimits_.find(card->getID());
        const auto count = bagCounts_.find(card->getID());
        // A card without a limit, or with no piece in the bag, is left alone. With a limit of 5,
        // the fifth piece marks the card as sold out.
        if (limit != stockLimits_.end() && count != bagCounts_.end() && count->second >= limit->second) {
            card->setSoldOut();
        }
    }
}

void Market::onBuyPressed(MarketItem* card) {
    // Two presses delivered in one frame buy once, and a balance that fell
    // below the price since the buttons were refreshed buys nothing.
    if (std::find(pressedThisFrame_.begin(), pressedThisFrame_.end(), card) != pressedThisFrame_.end()) return;
    // Remembered even if the checks below refuse the purchase, so a repeat in the same frame is
    // dropped without testing again.
    pressedThisFrame_.push_back(card);
    if (card->isSoldOut() || card->getPrice() > GData::getInstance()->getTotalCoins()) return;
    buyItem(card);
}

void Market::update(float dt) {
    // Forgets the presses of the frame before; without this a card could be bought only once per
    // visit.
    pressedThisFrame_.clear();
    StageGame::update(dt);
}

// Counts records of all kinds together, whereas the stock limits count one kind at a time.
bool Market::isItemFull() { return Util::split(GData::getInstance()->getItemData(), "|").size() >= BAG_CAPACITY; }

void Market::buyItem(MarketItem* card) { buyIntoBag(card); }

void Market::buyIntoBag(MarketItem* card) {
    if (isItemFull()) {
        // While the picture is showing, further presses repeat the sound but do not stack pictures
        // or timers. No coins are taken on this path.
        if (bagFull_ == nullptr) {
            bagFull_ = Picture::file("images/full.png", FULL_SIZE);
            bagFull_->setPosition(bagButton_->getPosition() + FULL_OFFSET);
            addOverlayChild(bagFull_);
            bagFull_->runAction(engine::Sequence::create(
                engine::EaseBackOut::create(engine::MoveBy::create(FULL_HOP_SECONDS, engine::Vec2(0, -FULL_HOP))),
                engine::EaseBackOut::create(engine::MoveBy::create(FULL_HOP_SECONDS, engine::Vec2(0, FULL_HOP)))));
            // The timers hold this picture itself and not the member, so they act on the one they
            // were started for even if bagFull_ has changed by then.
            engine::Sprite* picture = bagFull_;
            getDelayer()->addDelay(FULL_FADE_AFTER,
                                   [picture] { picture->runAction(engine::FadeOut::create(FULL_FADE_SECONDS)); });
            getDelayer()->addDelay(FULL_REMOVE_AFTER, [this, picture] {
                removeOverlayChild(picture);
                if (bagFull_ == picture) bagFull_ = nullptr;
            });
        }
        playSound("item_full");
        return;
    }
    animateItem(card);
    // The item is saved and paid for before refreshItems runs, so that the counter, the prices
    // within reach and the sold-out marks reflect this purchase.
    addIvtItem(card->getID());
    GData::getInstance()->addTotalCoins(-card->getPrice());
    playSound("abs-buy.ogg");
    refreshItems();
}

// Null means that a purchase of this id is not tracked; addIvtItem still adds the item to the bag.
const char* Market::purchaseEvent(int id) {
    switch (id) {
        case PickableItem::FOOD: return "buy_food";
        case PickableItem::KAME: return "buy_fireball";
        case PickableItem::BATTERY_GREEN: return "buy_battery";
        case PickableItem::WATER: return "buy_water";
        case PickableItem::CEMI: return "buy_cemi";
        case PickableItem::CP_PORT: return "buy_cp";
        case PickableItem::BOMB: return "buy_bomb";
        case PickableItem::POISON: return "buy_poison";
        default: return nullptr;
    }
}

void Market::addIvtItem(int id) {
    if (const char* event = purchaseEvent(id)) Kerno::EventTracker::getInstance()->trackEvent(event, 1);
    std::string items = GData::getInstance()->getItemData();
    // The separator goes between records, not before the first. Adding id 3 to an empty bag gives
    // "3,0,-1", and adding it to "7,0,2" gives "7,0,2|3,0,-1". MapMenu::loadLists reads the last
    // two fields as value and sourceTid.
    if (!items.empty()) items += "|";
    items += Util::to_string(id) + ",0,-1";
    GData::getInstance()->saveItemData(items);
}

void Market::animateItem(MarketItem* card) {
    engine::Sprite* icon = Picture::file(card->getIcon(), FLY_SIZE);
    // The card's position is relative to itemsNode_, so the node's own position is added to start
    // the flight where the card is seen.
    icon->setPosition(card->getPosition() + itemsNode_->getPosition());
    addOverlayChild(icon);
    icon->runAction(engine::Spawn::create(
        engine::EaseOut::create(engine::MoveTo::create(FLY_SECONDS, bagButton_->getPosition()), FLY_EASE),
        engine::FadeOut::create(FLY_FADE_SECONDS)));
    getDelayer()->addDelay(FLY_REMOVE_AFTER, [this, icon] { removeOverlayChild(icon); });
    getDelayer()->addDelay(BAG_PULSE_AFTER, [this] {
        bagButton_->runAction(engine::Sequence::create(engine::ScaleTo::create(BAG_PULSE_SECONDS, BAG_PULSE_SCALE),
                                                       engine::ScaleTo::create(BAG_PULSE_SECONDS, 1)));
    });
}

void Market::openItems() {
    if (bagView_ != nullptr || help_ != nullptr) return;
    // The lists are emptied and rebuilt on each opening, since the view is given their addresses
    // and a purchase may have changed the save.
    items_.clear();
    equipment_.clear();
    weapons_.clear();
    playSound("button");
    bagBackdrop_ = LayerBlock::create(BACKDROP);
    // Added before the bag view so that it darkens the shop but not the view.
    if (bagBackdrop_ != nullptr) addChild(bagBackdrop_);
    GData* data = GData::getInstance();
    for (const std::string& text : Util::split(data->getItemData(), "|")) {
        if (std::optional<PickableData> record = PickableData::fromRecord(text)) items_.push_back(*record);
    }
    equipment_ = Equipment::listFromString(data->getEquipments());
    for (const std::string& text : Util::split(data->getWeaponStr(), "|")) {
        if (std::optional<Weapon> weapon = Weapon::fromRecord(text)) weapons_.push_back(*weapon);
    }
    bagView_ = Bag::create(0, 0, &items_, &equipment_, &weapons_);
    bagView_->setReadOnly();
    bagView_->setPosition(getWidth() / 2, getHeight() / 2);
    bagView_->setCallback([this](engine::Node*, int code, int) {
        if (code == Bag::CODE_CLOSE) closeItems();
    });
    addChild(bagView_);
    coinCounter_->setVisible(false);
    // Paired with NO_OVERLAY in closeItems, as the coin counter's hiding is with its return.
    call(MarketEvent::OVERLAY, -1);
}

void Market::closeItems() {
    if (bagView_ == nullptr) return;
    // This can run inside the view's own callback, so the view goes through removeLater, while the
    // backdrop, which is not calling, is removed at once.
    removeLater(bagView_);
    if (bagBackdrop_ != nullptr) removeChild(bagBackdrop_);
    bagBackdrop_ = nullptr;
    bagView_ = nullptr;
    coinCounter_->setVisible(true);
    call(MarketEvent::NO_OVERLAY, -1);
}

void Market::showHelp(MarketItem* card) {
    if (help_ != nullptr) return;
    help_ = MarketHelp::create(card, getWidth(), getHeight());
    addChild(help_);
    coinCounter_->setVisible(false);
    help_->setCallback([this](engine::Node*, int code, int) {
        if (code == MarketHelp::CODE_CLOSE) hideHelp();
    });
    playSound("button");
    call(MarketEvent::OVERLAY, -1);
}

void Market::hideHelp() {
    if (help_ == nullptr) return;
    coinCounter_->setVisible(true);
    // As with the bag, the help view may be the caller here; clearing help_ right away makes a
    // second close do nothing.
    removeLater(help_);
    help_ = nullptr;
    call(MarketEvent::NO_OVERLAY, -1);
}

// Gives back the node and card references early. The pointer and the list are emptied too, so the
// destructor does not release them a second time.
void Market::clearItems() {
    if (itemsNode_ != nullptr) {
        itemsNode_->removeFromParent();
        itemsNode_->release();
        itemsNode_ = nullptr;
    }
    for (MarketItem* card : cards_) card->release();
    cards_.clear();
}

// Closes one layer per press: the bag view first, then the help, and with neither open the back
// key asks the owner to close the shop.
void Market::onKeyDown(int keyCode) {
    if (bagView_ != nullptr) {
        closeItems();
    } else if (help_ != nullptr) {
        hideHelp();
    } else if (keyCode == static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)) {
        call(MarketEvent::CLOSE, -1);
        // A free function that uses no member, so it does not depend on what the owner did with
        // the shop during the call above.
        playSound("button");
    }
}
