/*
 * Sets up the underground shop on top of the shared coin shop: its own layout, four cards and
 * stock limits. Bag items go through the shared purchase, while the shield is written to the saved
 * equipment, a text of "kind,value" records joined by "|". That same text is read back to decide
 * whether the shield card is sold out, so owning a shield needs no state in the shop.
 */
#include "Classes/map/MarketUG.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/map/MarketEvent.h"
#include "Classes/map/MarketItem.h"
#include "Classes/ui/Equipment.h"
#include "framework/analytics/EventTracker.h"
#include "framework/audio/MediaMap.h"

namespace {

const engine::Size PANEL_SIZE(826, 396);
const engine::Size PANEL_SIZE_COMPACT(826, 326);
constexpr float PANEL_DROP = 20;
constexpr float PANEL_RISE_COMPACT = 15;
constexpr float SHADOW_RISE = 110;
constexpr float SHADOW_RISE_COMPACT = 135;

}  // namespace

// The base constructor has already run, and emplace leaves an existing key untouched, so a limit
// set there wins over the ones here.
MarketUG::MarketUG(bool compact) : Market(compact) {
    setName("MarketUG");
    // Only where the coin shop has no limit of its own.
    stockLimits_.emplace(PickableItem::BOMB, BOMB_LIMIT);
    stockLimits_.emplace(PickableItem::POISON, POISON_LIMIT);
    stockLimits_.emplace(PickableItem::KOOLI, KOOLI_LIMIT);
}

void MarketUG::build() {
    // A discount of 1 or more forces the full-size layout. Clearing compact_ here, before the
    // panel is chosen, also suppresses the report at the end.
    if (Settings::store2Discount >= 1) compact_ = false;
    if (compact_) {
        buildPanel("images/market_items_bg.png", PANEL_SIZE_COMPACT,
                   engine::Vec2(getWidth() / 2, getHeight() / 2 + PANEL_RISE_COMPACT), SHADOW_RISE_COMPACT,
                   "images/market_roof2_small.png", "images/market_logo.png");
    } else {
        buildPanel("images/market_items_bg2.png", PANEL_SIZE,
                   engine::Vec2(getWidth() / 2, getHeight() / 2 - PANEL_DROP), SHADOW_RISE,
                   "images/market_roof2.png", "images/market_logo2.png");
    }
    // Set before the cards are created, so discount_ already holds its final value while they are
    // being added.
    if (Settings::store2Discount >= 1) {
        discount_ = clampDiscount(Settings::store2Discount);
        addDicsountLogo(discount_);
    }
    createItems();
    createPagination();
    showItems(0);
    if (compact_) call(MarketEvent::NO_OVERLAY, -1);
}

void MarketUG::createItems() {
    itemsNode_ = engine::Node::create();
    // A reference of the shop's own, beside the parent's, keeps itemsNode_ valid even after it
    // leaves the scene; it needs a matching release.
    itemsNode_->retain();
    addChild(itemsNode_);
    addItem(PickableItem::BOMB, 0, Settings::marketPriceBomb);
    addItem(PickableItem::POISON, 0, Settings::marketPoisonPrice);
    addItem(PickableItem::KOOLI, 0, Settings::marketKooliPrice);
    Lang* lang = Lang::getInstance();
    addItem(MarketItem::create(MarketItem::SHIELD_CARD, Settings::marketPriceShield, "images/icon_shield.png",
                               "images/icon_shield_big.png", lang->getText(TEXT_SHIELD_NAME),
                               lang->getText(TEXT_SHIELD_DESCRIPTION)),
            0);
}

// The shield skips the bag altogether, so the bag's capacity plays no part. The refresh comes
// last, once both the equipment and the balance have changed. The balance isn't checked here; that
// has to happen before the call.
void MarketUG::buyItem(MarketItem* card) {
    if (card->getID() != MarketItem::SHIELD_CARD) {
        buyIntoBag(card);
        return;
    }
    addEquipment(Equipment::TYPE_SHIELD, SHIELD_VALUE);
    animateItem(card);
    GData::getInstance()->addTotalCoins(-card->getPrice());
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-buy.ogg", 1, 0);
    Kerno::EventTracker::getInstance()->trackEvent("buy_shield", 1);
    refreshItems();
}

void MarketUG::checkSoldOut() {
    Market::checkSoldOut();
    if (!haveEquipmnent(Equipment::TYPE_SHIELD)) return;
    if (MarketItem* shield = getCard(MarketItem::SHIELD_CARD)) shield->setSoldOut();
}

// Compares the number parsed from a whole "kind,value" record, so it relies on parseInt stopping
// at the comma.
bool MarketUG::haveEquipmnent(int kind) {
    for (const std::string& record : Util::split(GData::getInstance()->getEquipments(), "|")) {
        if (Util::parseInt(record) == kind) return true;
    }
    return false;
}

// Adding kind 2 with value 100 to "3,50" gives "3,50|2,100"; to an empty text it gives "2,100"
// with no separator. A kind already present is not looked for, so a second call adds a second
// record.
void MarketUG::addEquipment(int kind, int value) {
    std::string text = GData::getInstance()->getEquipments();
    if (!text.empty()) text += "|";
    text += Util::to_string(kind) + "," + Util::to_string(value);
    GData::getInstance()->setEquipment(text);
}
