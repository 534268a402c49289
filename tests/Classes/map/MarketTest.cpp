// The coin shops through the real application: prices and discounts, what
// a purchase writes and takes, the bag-full and stock rules, pages, the
// popups and the keys; the underground shop's shield; the mini-quest panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/map/Market.h"
#include "Classes/map/MarketEvent.h"
#include "Classes/map/MarketHelp.h"
#include "Classes/map/MarketItem.h"
#include "Classes/map/MarketUG.h"
#include "Classes/ui/Bag.h"
#include "Classes/ui/BagGrid.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/MainDialog.h"
#include "Classes/ui/CoinCounter.h"
#include "Classes/ui/MiniQuest.h"
#include "Classes/ui/MiniQuestItem.h"
#include "Classes/ui/ScreenFixture.h"
#include "engine/base/Log.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/input/Events.h"
#include "engine/scene/Director.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

namespace {

// The shop's onKeyDown takes a plain int, so the scoped enum value is cast once here. The headless
// driver's keyPressed takes the enum itself.
constexpr int BACK = static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK);

// Holds the running application and the events its shop reports. A test calls open() once per
// case; the save data lives in the GData singleton, so a balance or bag left by one case would
// still be there for the next if open() did not write both again.
class MarketTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        game_ = start(0);
    }

    /// The shop (1 coin shop, 2 underground) with this balance and bag; its
    /// reports are kept here.
    Market* open(int kind, int coins, const std::string& bag = "") {
        GData* data = GData::getInstance();
        // addTotalCoins adds a difference, so the present balance is taken off first: with 75
        // coins left from the case before and 100 wanted, 25 are added.
        data->addTotalCoins(coins - data->getTotalCoins());
        data->saveItemData(bag);
        // Balance and bag are written before the shop is shown, so its first state, with sold-out
        // cards and greyed buttons, already follows from them.
        game_->showMarket(kind);
        step();
        // Kind 2 gives the underground shop, which the tests also use through Market. The cast is
        // unchecked and relies on the shop being the running screen after one frame.
        auto* shop = static_cast<Market*>(running());
        // Set after the shop has opened, so nothing reported during the opening lands in reports_.
        // A test that wants those early reports has to build its own Market and set the callback
        // before build(). The second argument is dropped.
        shop->setCallback([this](int event, int) { reports_.push_back(event); });
        return shop;
    }
    static std::string records(int id, int n) {
        std::string text;
        // The separator goes in front of each record but the first: records(11, 2) gives
        // "11,0,-1|11,0,-1".
        for (int i = 0; i < n; ++i) text += (text.empty() ? "" : "|") + std::to_string(id) + ",0,-1";
        return text;
    }
    static int coins() { return GData::getInstance()->getTotalCoins(); }

    App* game_ = nullptr;
    std::vector<int> reports_;
};

// The cases also fix the rounding: 75 less 15 percent is 63.75 and the card asks 63, and 10 less
// 33 percent is 6.7 and it asks 6. A setting of zero or below means full price and no banner; 100
// and 150 both give a price of 0, not a negative one.
TEST_F(MarketTest, DiscountsLowerEveryPriceAndStayBetweenFreeAndFull) {
    struct Case {
        int setting;
        int price;
        int expected;
        bool banner;
    };
    const Case cases[] = {
        {0, 25, 25, false}, {-5, 25, 25, false}, {20, 25, 20, true},  {15, 75, 63, true},
        {33, 10, 6, true},  {100, 25, 0, true},  {150, 25, 0, true},
    };
    for (const Case& c : cases) {
        // Discount and price are static settings, written before open() so that the new shop's
        // cards are made with them.
        Settings::store1Discount = c.setting;
        Settings::marketPriceFireball = c.price;
        Market* shop = open(1, 100);
        MarketItem* card = shop->getCard(PickableItem::KAME);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getPrice(), c.expected) << c.setting;
        EXPECT_EQ(shop->getDiscountLogo() != nullptr, c.banner) << c.setting;
        EXPECT_EQ(card->getDiscountLabel() != nullptr, c.banner) << c.setting;
        EXPECT_EQ(card->getPriceLabel()->getString(), std::to_string(c.price)) << "the old price stays under the strip";
        // Buying never adds coins.
        tapNode(card->getBuyButton());
        // The balance starts at 100 in each case, so a price of 25 with a setting of 20 must leave
        // 80, and a free card must leave 100 untouched.
        EXPECT_EQ(coins(), 100 - c.expected) << c.setting;
    }
}

// Traces one purchase: 30 coins less 20 for the food leave 10, which no longer pays for the KAME
// card but still pays for the green battery. Both buttons were enabled before, so the change comes
// from the purchase.
TEST_F(MarketTest, APurchasePaysWritesTheBagRecordAndGreysWhatIsNoLongerAffordable) {
    Market* shop = open(1, 30, "1,0,-1");
    MarketItem* food = shop->getCard(PickableItem::FOOD);
    MarketItem* kame = shop->getCard(PickableItem::KAME);
    EXPECT_TRUE(food->getBuyButton()->isEnabled());
    EXPECT_TRUE(kame->getBuyButton()->isEnabled());
    tapNode(food->getBuyButton());
    EXPECT_EQ(coins(), 10);
    // The new record goes behind the one already in the bag, and the old one stays as it was.
    EXPECT_EQ(GData::getInstance()->getItemData(), "1,0,-1|11,0,-1");
    // The host's record of the call may be written with or without the count; either text is
    // accepted.
    EXPECT_TRUE(hostWasAsked("trackEvent(buy_food,1)") || hostWasAsked("trackEvent(buy_food)"));
    EXPECT_FALSE(kame->getBuyButton()->isEnabled());
    EXPECT_EQ(kame->getBuyTitle()->getTextColor(), engine::Color4B(49, 44, 44, 117));
    EXPECT_TRUE(shop->getCard(PickableItem::BATTERY_GREEN)->getBuyButton()->isEnabled());

    // A press the button no longer covers (the balance fell since) buys nothing.
    GData::getInstance()->addTotalCoins(-10);
    // The button was enabled when the balance was 10, and the coins are taken away behind the
    // shop's back. Going through call() skips the button, so the purchase itself has to check the
    // balance again; otherwise the coins would fall below 0 or a third record would appear.
    shop->getCard(PickableItem::BATTERY_GREEN)->call(MarketItem::CODE_BUY, PickableItem::BATTERY_GREEN);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(GData::getInstance()->getItemData(), "1,0,-1|11,0,-1");
}

// A card takes one purchase a frame. Two calls without a step() between them cost 20 coins, not
// 40, and after the next frame a third call takes the balance from 80 to 60.
TEST_F(MarketTest, TwoPressesInOneFrameBuyOnce) {
    Market* shop = open(1, 100);
    MarketItem* food = shop->getCard(PickableItem::FOOD);
    food->call(MarketItem::CODE_BUY, food->getID());
    food->call(MarketItem::CODE_BUY, food->getID());
    EXPECT_EQ(coins(), 80);
    step();
    food->call(MarketItem::CODE_BUY, food->getID());
    EXPECT_EQ(coins(), 60) << "a press in the next frame buys again";
}

TEST_F(MarketTest, AFullBagBuysNothingAndShowsOnePicture) {
    // Sixteen records fill the bag, and 500 coins keep the price from being the reason for a
    // refusal.
    Market* shop = open(1, 500, records(1, 16));
    MarketItem* water = shop->getCard(PickableItem::WATER);
    // The water card lies on the second page, so these tests press it through call() instead of a
    // tap. The step() between two presses matters: within one frame the second would be swallowed
    // by the one-purchase-a-frame rule and would say nothing about the bag.
    water->call(MarketItem::CODE_BUY, water->getID());
    step();
    water->call(MarketItem::CODE_BUY, water->getID());
    EXPECT_EQ(coins(), 500);
    ASSERT_NE(shop->getBagFullPicture(), nullptr);
    int pictures = 0;
    for (engine::Node* child : shop->getOverlayLayer()->getChildren()) pictures += child == static_cast<engine::Node*>(shop->getBagFullPicture());
    EXPECT_EQ(pictures, 1);
    // The picture takes itself away; after 2.1 seconds the shop no longer holds a pointer to it.
    run(2.1f);
    EXPECT_EQ(shop->getBagFullPicture(), nullptr);

    // One place is free. The first press fills it and is paid for, the second is refused, so
    // exactly one price is missing from the balance.
    shop = open(1, 500, records(1, 15));
    water = shop->getCard(PickableItem::WATER);
    water->call(MarketItem::CODE_BUY, water->getID());
    step();
    water->call(MarketItem::CODE_BUY, water->getID());
    EXPECT_EQ(coins(), 500 - Settings::marketPriceWater) << "the 16th record fills the bag";
}

// The limit depends on the item and on the highest stage reached, and is compared with the records
// now in the bag, not with past purchases. Five foods sell the card out at stage 1 but not at
// stage 8, where eight do; four CP_PORT records sell out at stage 3 and no longer at stage 4.
TEST_F(MarketTest, StockLimitsSellOutByTheRecordsInTheBag) {
    struct Case {
        int stage;
        int id;
        int records;
        bool soldOut;
    };
    // In the order of the stages: the highest stage reached only rises.
    const Case cases[] = {
        {1, PickableItem::FOOD, 5, true},    {1, PickableItem::WATER, 15, false}, {2, PickableItem::CEMI, 4, true},
        {3, PickableItem::CP_PORT, 4, true}, {4, PickableItem::CP_PORT, 4, false}, {7, PickableItem::CEMI, 4, false},
        {8, PickableItem::FOOD, 5, false},   {8, PickableItem::FOOD, 8, true},
    };
    for (const Case& c : cases) {
        GData::getInstance()->setCurrentStage(c.stage);
        // The highest count used is 15 records, one below a full bag, so the bag-full rule plays
        // no part here.
        Market* shop = open(1, 500, records(c.id, c.records));
        MarketItem* card = shop->getCard(c.id);
        EXPECT_EQ(card->isSoldOut(), c.soldOut) << c.stage << " " << c.id << " " << c.records;
        // A sold-out card hides its buy button, while a card that is merely too dear keeps it
        // visible but disabled.
        EXPECT_EQ(card->getBuyButton()->isVisible(), !c.soldOut);
    }
}

// A bag record without an item id is logged once and left out of the
// stock count: four good food records below the limit of five stay buyable,
// and the shop goes on working.
TEST_F(MarketTest, ABagRecordWithoutAnIdIsLoggedOnceAndNotCounted) {
    // Lines left from earlier would be counted below, so the log starts empty.
    engine::Log::getInstance()->clear();
    GData::getInstance()->setCurrentStage(1);
    // The bag text holds a record whose id is not a number, four good food records, then a lone
    // comma and a trailing separator. Only the four count, one short of the limit at stage 1.
    Market* shop = open(1, 500, "x1,0,-1|" + records(PickableItem::FOOD, 4) + "|,|");
    MarketItem* food = shop->getCard(PickableItem::FOOD);
    EXPECT_FALSE(food->isSoldOut());
    tapNode(food->getBuyButton());
    EXPECT_TRUE(food->isSoldOut()) << "the fifth good record reaches the limit";
    int logged = 0;
    for (const std::string& line : engine::Log::getInstance()->lines())
        if (line.find("x1,0,-1") != std::string::npos) ++logged;
    // The stock is worked out when the shop opens and again after the purchase, yet the bad record
    // leaves a single line.
    EXPECT_EQ(logged, 1);
}

// Pages count from 0 and the items node holds just the cards of the current page, three at a time.
// getCard() finds a card on either page, which is why the water card can be compared with the
// first child after turning the page.
TEST_F(MarketTest, TwoPagesOfThreeCardsWithTheirButtonsAndDots) {
    Market* shop = open(1, 0);
    EXPECT_EQ(shop->getPageCount(), 2);
    EXPECT_EQ(shop->getItemsNode()->getChildren().size(), 3u);
    EXPECT_FALSE(shop->getPreviousButton()->isEnabled());
    EXPECT_TRUE(shop->getNextButton()->isEnabled());
    EXPECT_EQ(shop->getPageDots()->getChildren().size(), 2u);
    tapNode(shop->getNextButton());
    EXPECT_EQ(shop->getCurrentPage(), 1);
    EXPECT_TRUE(shop->getPreviousButton()->isEnabled());
    EXPECT_FALSE(shop->getNextButton()->isEnabled());
    EXPECT_EQ(shop->getItemsNode()->getChildren()[0], shop->getCard(PickableItem::WATER));
}

// The shop's bag is a view of the save: a sensor switched on in play shows
// no live marker there.
TEST_F(MarketTest, TheBagViewShowsNoSensorSignal) {
    // The sensor is the only equipment record, so it lands in cell 0. The tab to open on comes
    // from the static lastTabId, which must be set before the bag view is made.
    GData::getInstance()->setEquipment(Equipment::listToString({Equipment(Equipment::TYPE_SENSOR, 0)}));
    Equipment::setSensorAcrive(true);
    MainDialog::lastTabId = MainDialog::TAB_EQUIPMENT;
    Market* shop = open(1, 0);
    shop->openItems();
    ASSERT_NE(shop->getBagView(), nullptr);
    MainDialog* main = shop->getBagView()->getMainDialog();
    ASSERT_EQ(main->getCurrentTab(), MainDialog::TAB_EQUIPMENT);
    engine::Node* sensor = main->getGrid()->getCell(0)->getChildByTag(0);
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->getChildByName("signal"), nullptr);
    // Sensor flag and last tab are static and outlive the shop, so both are put back for the tests
    // that follow.
    Equipment::setSensorAcrive(false);
    MainDialog::lastTabId = MainDialog::TAB_WEAPONS;
}

TEST_F(MarketTest, PopupsReportAndAnyKeyClosesThemBeforeTheBackKeyLeaves) {
    Market* shop = open(1, 0);
    MarketItem* food = shop->getCard(PickableItem::FOOD);
    tapNode(food->getHelpArea());
    ASSERT_NE(shop->getHelp(), nullptr);
    // The exact list shows that opening the help gave one report and that none was kept from
    // opening the shop.
    EXPECT_EQ(reports_, (std::vector<int>{MarketEvent::OVERLAY}));
    shop->openItems();
    EXPECT_EQ(shop->getBagView(), nullptr) << "the bag view waits while the help is open";
    shop->onKeyDown(static_cast<int>(engine::EventKeyboard::KeyCode::KEY_A));
    EXPECT_EQ(shop->getHelp(), nullptr);
    EXPECT_EQ(reports_.back(), MarketEvent::NO_OVERLAY);

    tapNode(shop->getBagButton());
    ASSERT_NE(shop->getBagView(), nullptr);
    EXPECT_TRUE(Bag::isReadOnly());
    EXPECT_FALSE(shop->getCoinCounter()->isVisible());
    // While the bag view is up the back key closes it and is used up by that; the coin counter,
    // hidden meanwhile, comes back. With no popup left, the next back key asks to leave the shop.
    shop->onKeyDown(BACK);
    step();
    EXPECT_EQ(shop->getBagView(), nullptr);
    EXPECT_TRUE(shop->getCoinCounter()->isVisible());
    EXPECT_EQ(reports_.back(), MarketEvent::NO_OVERLAY);

    shop->onKeyDown(BACK);
    EXPECT_EQ(reports_.back(), MarketEvent::CLOSE);
}

TEST_F(MarketTest, TheBagViewOpenedAndClosedInOneFrameLeavesNothingBehind) {
    // The bag button's tap ends in the frame the back key comes: the bag
    // view and its backdrop, made in that frame, go again before the
    // autorelease pool lets go of them.
    Market* shop = open(1, 0);
    engine::Node* world = shop->getStage();
    // Counted before the bag view exists, so that a backdrop left on the stage would show as one
    // child more.
    const size_t before = world->getChildrenCount();
    const engine::Vec2 at = shop->getBagButton()->convertToWorldSpaceAR(engine::Vec2());
    driver_->touchBegan(at);
    step();
    // The touch began a frame earlier; its end and the back key are both queued before the next
    // step(), so opening and closing fall into one frame. The shop must still be running
    // afterwards, since the key was spent on the bag view.
    driver_->touchEnded(at);
    driver_->keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    driver_->keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
    step(3);
    ASSERT_EQ(running(), shop);
    EXPECT_EQ(shop->getBagView(), nullptr);
    EXPECT_EQ(world->getChildrenCount(), before) << "no backdrop is left";
    EXPECT_TRUE(shop->getCoinCounter()->isVisible());
    EXPECT_EQ(reports_, (std::vector<int>{MarketEvent::OVERLAY, MarketEvent::NO_OVERLAY}));
}

TEST_F(MarketTest, ACompactShopReportsNoPopupUnlessADiscountWidensIt) {
    reports_.clear();
    // Built by hand and not through open(), because the callback has to be in place before build()
    // for the report made there to be kept.
    auto* shop = new Market(true);
    shop->setCallback([this](int event, int) { reports_.push_back(event); });
    shop->build();
    EXPECT_TRUE(shop->isCompact());
    EXPECT_EQ(reports_, (std::vector<int>{MarketEvent::NO_OVERLAY}));

    // Changed only now, after the first shop was built as a compact one. With a discount the shop
    // asked to be compact turns wide and sends no report from build().
    Settings::store1Discount = 10;
    reports_.clear();
    auto* wide = new Market(true);
    wide->setCallback([this](int event, int) { reports_.push_back(event); });
    wide->build();
    EXPECT_FALSE(wide->isCompact());
    EXPECT_TRUE(reports_.empty());
}

TEST_F(MarketTest, TheUndergroundShopSellsTheShieldIntoTheEquipmentOnce) {
    Settings::store2Discount = 10;
    GData::getInstance()->setEquipment("1,40");
    // Four bombs and twelve other records make sixteen: the bomb's stock limit is reached and the
    // bag is full at once.
    Market* shop = open(2, 1000, records(PickableItem::BOMB, 4) + "|" + records(1, 12));
    ASSERT_EQ(shop->getName(), "MarketUG");
    EXPECT_EQ(shop->getPageCount(), 1);
    EXPECT_FALSE(shop->getNextButton()->isVisible());
    EXPECT_TRUE(shop->getCard(PickableItem::BOMB)->isSoldOut());
    EXPECT_FALSE(shop->getCard(PickableItem::POISON)->isSoldOut());
    MarketItem* shield = shop->getCard(MarketItem::SHIELD_CARD);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->getPrice(), 270);

    // The bag is full, but the shield takes no place in it.
    tapNode(shield->getBuyButton());
    EXPECT_EQ(coins(), 730);
    // The shield is appended to the equipment text as its own record, and the existing "1,40" is
    // kept. 1000 less 270 leaves the 730 checked above.
    EXPECT_EQ(GData::getInstance()->getEquipments(), "1,40|4,100");
    EXPECT_TRUE(shield->isSoldOut());
    MarketItem* poison = shop->getCard(PickableItem::POISON);
    // The poison is in stock and 730 coins are there, so the refusal can only come from the full
    // bag.
    poison->call(MarketItem::CODE_BUY, poison->getID());
    EXPECT_EQ(coins(), 730);

    // A new shop has to find the shield in the saved equipment, not in the state of the card that
    // sold it.
    shop = open(2, 1000);
    EXPECT_TRUE(shop->getCard(MarketItem::SHIELD_CARD)->isSoldOut());
    GData::getInstance()->setEquipment("9,100");
    shop = open(2, 1000);
    EXPECT_FALSE(shop->getCard(MarketItem::SHIELD_CARD)->isSoldOut()) << "only the first shield kind counts";
}

TEST_F(MarketTest, CardsShowSoldOutOnceAndTheHelpLabelSpringsBack) {
    Market* shop = open(1, 0);
    // A card made without the shop's stock rules, so that setSoldOut() alone decides its state.
    MarketItem* card = MarketItem::create(PickableItem::FOOD, 20, "", "", "name", "text");
    shop->addChild(card);
    const size_t children = card->getChildren().size();
    card->setSoldOut();
    EXPECT_TRUE(card->isSoldOut());
    EXPECT_FALSE(card->getBuyButton()->isVisible());
    EXPECT_EQ(card->getChildren().size(), children + 1);
    card->setSoldOut();
    EXPECT_EQ(card->getChildren().size(), children + 1) << "the picture is added once";

    // Placed before the touch point is worked out, because convertToWorldSpaceAR gives the point
    // for the card's present position.
    card->setPosition(300, 300);
    const engine::Vec2 help = card->getHelpArea()->convertToWorldSpaceAR(engine::Vec2());
    driver_->touchBegan(help);
    run(0.2f);
    EXPECT_FLOAT_EQ(card->getHelpLabel()->getScale(), 1.3f);
    // Sliding 100 units away leaves the help area: the label goes back from 1.3 to 1.0, and
    // letting go there opens no help.
    driver_->touchMoved(help + engine::Vec2(100, 0));
    run(0.2f);
    driver_->touchEnded(help + engine::Vec2(100, 0));
    step();
    EXPECT_FLOAT_EQ(card->getHelpLabel()->getScale(), 1.0f);
    EXPECT_EQ(shop->getHelp(), nullptr);
}

TEST_F(MarketTest, TheShopIsDrawnWithItsCards) {
    Settings::store1Discount = 20;
    // With 30 coins the food is affordable; a greyed button would not show the green looked for
    // below.
    Market* shop = open(1, 30);
    auto backend = std::make_unique<engine::desktop::OffscreenBackend>(960, 540);
    // The director takes ownership of the backend, so a plain pointer is kept for reading pixels.
    // It is good only until the backend is replaced at the end of the test.
    engine::desktop::OffscreenBackend* picture = backend.get();
    engine::Director::getInstance()->setRenderBackend(std::move(backend));
    step();
    picture->savePng(testing::TempDir() + "shop.png");
    // The enabled buy button of the first card shows its green.
    const engine::Vec2 at = shop->getCard(PickableItem::FOOD)->getBuyButton()->convertToWorldSpaceAR(engine::Vec2());
    // World y grows upwards and picture rows count downwards, so y 200 is row 340 of 540. The
    // sample lies 50 pixels left of the button's anchor point.
    const engine::Color4B c = picture->pixelAt(static_cast<int>(at.x) - 50, 540 - static_cast<int>(at.y));
    EXPECT_EQ(c, engine::Color4B(70, 160, 60, 255));
    engine::Director::getInstance()->setRenderBackend(nullptr);
}

TEST_F(MarketTest, MiniQuestCountersLayOutNarrowOrWideAndCountToTheirTargets) {
    // Panels on the running screen, so that the scene owns and frees them.
    for (int counters : {1, 2, 3, 5}) {
        MiniQuest* panel = MiniQuest::create();
        for (int i = 0; i < counters; ++i) panel->addItem(Enemy::MURVEL, 2);
        panel->build();
        screen()->addOverlayChild(panel);
        // One or two counters fit the narrow panel of 136; from the third on it is 198 wide.
        EXPECT_FLOAT_EQ(panel->getContentSize().width, counters > 2 ? 198 : 136) << counters;
    }
    MiniQuest* panel = MiniQuest::create();
    panel->addItem(Enemy::MURVEL, 2);
    panel->addItem(Enemy::KUNTI, 1);
    panel->build();
    screen()->addOverlayChild(panel);
    // Four deaths against a target of two: the count stops at 2 and the other kind's counter stays
    // at 0. A finished counter shows its placeholder instead of the enemy's picture.
    for (int i = 0; i < 4; ++i) panel->enemyDied(Enemy::MURVEL);
    EXPECT_EQ(panel->getItems()[0]->getCount(), 2);
    EXPECT_EQ(panel->getItems()[1]->getCount(), 0);
    EXPECT_TRUE(panel->getItems()[0]->getPlaceholder()->isVisible());
    EXPECT_FALSE(panel->getItems()[0]->getKindPicture()->isVisible());
    EXPECT_EQ(panel->getItems()[0]->getCountLabel()->getString(), "");
    step();
}

}  // namespace
