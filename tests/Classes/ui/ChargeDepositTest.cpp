// The charge dialog draining a battery into lanterns, and the item deposit
// booth and dialog: pages, limits and one pick per opening.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/ui/ChargeDialog.h"
#include "Classes/ui/ItemDepo.h"
#include "Classes/ui/ItemDepoDialog.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"
#include "tests/framework/ui/UiFixture.h"

namespace {

using Report = std::pair<int, int>;
// The middle of the 960 by 540 area that the dialogs are created for.
const engine::Vec2 CENTRE(480, 270);

// Bare dialogs and a booth are put on the overlay without an owner's logic behind them, so the
// tests see only what these report and what they change in the data they were given.
class ChargeDepositTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GData::destroyInstance();
        Settings::restoreDefaults();
    }
    // The language is changed by some tests and the deposit string by others. Both live in
    // singletons, so they are dropped here to keep them from the next test.
    void TearDown() override {
        GData::destroyInstance();
        Lang::destroyInstance();
        Settings::restoreDefaults();
    }
    // The deposit string must be in GData before the dialog is used, since only the bag's items
    // and the coins are passed in.
    ItemDepoDialog* openDepot(const std::vector<PickableData>& items, int coins) {
        ItemDepoDialog* dialog = ItemDepoDialog::create(960, 540, items, coins);
        dialog->setPosition(CENTRE);
        dialog->setCallback([this](engine::Node*, int code, int arg) { reports.emplace_back(code, arg); });
        screen->getOverlayLayer()->addChild(dialog);
        driver.step(1, FRAME);
        return dialog;
    }
    // A failed ASSERT leaves only this helper and not the test that called it, so tests check the
    // page they expect again before they use it.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        driver.tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        driver.step(1, FRAME);
    }
    static std::string heading(ItemDepoDialog* dialog) { return dialog->getPageLabel()->getString(); }
    // Counts by type, so labels and pictures on a page don't matter. Each successful cast adds 1
    // and each failed one 0.
    static int buttons(engine::Node* page) {
        int n = 0;
        for (engine::Node* child : page->getChildren()) n += dynamic_cast<engine::ui::Button*>(child) != nullptr;
        return n;
    }

    std::vector<Report> reports;
};

TEST_F(ChargeDepositTest, ABatteryDrainsIntoOneLanternAtATime) {
    PickableData battery(PickableItem::BATTERY);
    battery.value = 50;
    std::vector<Equipment> equipment = {Equipment(Equipment::TYPE_LANTERN, 10),
                                        Equipment(Equipment::TYPE_POWER_BANK, 0),
                                        Equipment(Equipment::TYPE_LANTERN, 100)};
    ChargeDialog* dialog = ChargeDialog::create(battery, &equipment);
    dialog->setPosition(CENTRE);
    screen->getOverlayLayer()->addChild(dialog);
    EXPECT_NE(dialog->getSlotButton(0), nullptr);
    EXPECT_EQ(dialog->getSlotButton(1), nullptr);  // only lanterns get a slot button

    dialog->charge(2);  // already full: no charging
    EXPECT_FALSE(dialog->isCharging());
    // The running charge belongs to slot 0. The call for slot 2 that follows must not move it
    // there, which the unchanged 100 proves.
    dialog->charge(0);
    EXPECT_TRUE(dialog->isCharging());
    dialog->charge(2);  // a second lantern while one charges does nothing
    // Time is passed in by hand for exact numbers. In 0.2 seconds the lantern gains 0.2 * 75 = 15
    // and reaches 25, while the battery loses 20 and falls from 50 to 30.
    dialog->update(0.2f);
    EXPECT_NEAR(equipment[0].value, 10 + 0.2f * 75, 1e-3);
    EXPECT_NEAR(battery.value, 30, 1e-3);
    EXPECT_FLOAT_EQ(equipment[2].value, 100);
    // The remaining 30 would last 0.3 seconds, but the step is 0.4. The battery stops at 0, and
    // the lantern is credited for the whole step: 10 + 0.6 * 75 = 55, not the 47.5 that 0.5
    // seconds would give.
    dialog->update(0.4f);  // the battery runs dry
    EXPECT_FALSE(dialog->isCharging());
    EXPECT_FLOAT_EQ(battery.value, 0);
    EXPECT_NEAR(equipment[0].value, 10 + 0.6f * 75, 1e-3);
    EXPECT_NEAR(dialog->getBar(0)->getScaleX(), equipment[0].value / 100, 1e-3);
    dialog->charge(0);  // an empty battery starts nothing
    EXPECT_FALSE(dialog->isCharging());
}

TEST_F(ChargeDepositTest, TheDepositPageSaysWhyNothingCanBeLeftOrOffersTheFirstNineItems) {
    // The heading tells why nothing can be left, and the number of buttons shows whether the page
    // still offers items in spite of it.
    struct Row {
        const char* deposited;
        int coins;
        int lang;
        const char* heading;
        int offered;
    };
    // Records are split by a bar and their fields by commas, so the first row holds three
    // deposits, which is the limit even for a player with 9999 coins. The price is 500: 499 is
    // refused and exactly 500 is accepted.
    const Row rows[] = {
        {"11,0,-1|15,0,-1|16,0,-1", 9999, 0, "Sorry, it's full ", 0},
        {"11,0,-1", 499, 0, "Sorry, you don't have enough coins", 0},
        {"11,0,-1", 499, 1, "Maaf, koinmu tidak cukup", 0},
        {"11,0,-1", 500, 0, "Select an item to be deposited", 9},
    };
    // Three more than the page can offer, so the last row proves the limit of nine and not just
    // the size of the bag.
    std::vector<PickableData> bag(12, PickableData(PickableItem::FOOD));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.heading);
        Lang::getInstance()->setLang(row.lang);
        GData::getInstance()->setDepositItems(row.deposited);
        ItemDepoDialog* dialog = openDepot(bag, row.coins);
        tap(dialog->getFrontPage()->getChildByName("deposit"));
        ASSERT_NE(dialog->getDepositPage(), nullptr);
        EXPECT_EQ(dialog->getFrontPage(), nullptr);
        EXPECT_EQ(heading(dialog), row.heading);
        EXPECT_EQ(buttons(dialog->getDepositPage()), row.offered);
        dialog->removeFromParent();
    }
}

TEST_F(ChargeDepositTest, OnePickPerOpeningAndBackGoesToTheFrontPage) {
    GData::getInstance()->setDepositItems("");
    std::vector<PickableData> bag = {PickableData(PickableItem::FOOD), PickableData(PickableItem::WATER)};
    ItemDepoDialog* dialog = openDepot(bag, 1000);
    auto* cost = dynamic_cast<engine::Label*>(dialog->getFrontPage()->getChildByName("cost"));
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->getString(), "Cost : 500 per item");
    tap(dialog->getFrontPage()->getChildByName("deposit"));
    // False says that the call was used up by going back one page, so the dialog stays open and
    // nothing is reported.
    EXPECT_FALSE(dialog->back());  // back to the front page
    driver.step(1, FRAME);
    ASSERT_NE(dialog->getFrontPage(), nullptr);
    EXPECT_TRUE(reports.empty());
    tap(dialog->getFrontPage()->getChildByName("deposit"));
    engine::Node* first = dialog->getDepositPage()->getChildByTag(0);
    engine::Node* second = dialog->getDepositPage()->getChildByTag(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The driver is used directly because the tap helper would run a frame between the two picks.
    // Both taps fall into one frame, and only the first may count, or the owner would take two
    // items for one opening.
    driver.tap(first->getParent()->convertToWorldSpace(first->getPosition()));
    driver.tap(second->getParent()->convertToWorldSpace(second->getPosition()));
    driver.step(1, FRAME);
    EXPECT_EQ(reports, (std::vector<Report>{{ItemDepoDialog::CODE_DEPOSIT, 0}}));

    reports.clear();
    ItemDepoDialog* again = openDepot(bag, 1000);
    driver.tap(engine::Vec2(10, 10));  // outside the balloon on the front page
    driver.step(1, FRAME);
    EXPECT_EQ(reports, (std::vector<Report>{{ItemDepoDialog::CODE_CLOSED, 0}}));
    again->removeFromParent();
}

TEST_F(ChargeDepositTest, TheWithdrawPageAndTheBoothShowOnlySoundRecords) {
    Lang::getInstance()->setLang(1);
    GData::getInstance()->setDepositItems("11,0,-1|99,0,-1|15");  // an unknown kind, a short record
    ItemDepoDialog* dialog = openDepot({}, 0);
    tap(dialog->getFrontPage()->getChildByName("withdraw"));
    ASSERT_NE(dialog->getTakePage(), nullptr);
    EXPECT_EQ(heading(dialog), "Pilih item yang akan diambil");
    // Only the first of the three records is sound, so one button is left, and its tag 0 is what
    // the withdraw report carries.
    EXPECT_EQ(buttons(dialog->getTakePage()), 1);
    ASSERT_NE(dialog->getTakePage()->getChildByTag(0), nullptr);
    tap(dialog->getTakePage()->getChildByTag(0));
    EXPECT_EQ(reports, (std::vector<Report>{{ItemDepoDialog::CODE_WITHDRAW, 0}}));

    auto* booth = new ItemDepo();
    screen->getOverlayLayer()->addChild(booth);
    // Drops the reference that came with new. This has to follow addChild, which makes the parent
    // keep the booth alive.
    booth->release();
    // The booth's name and the pages' texts are in the bundled text table.
    for (const std::string& line : driver.logLines())
        EXPECT_EQ(line.find("Lang: no text for the id"), std::string::npos) << line;
    EXPECT_EQ(booth->getItems()->getChildren().size(), 1u);
    GData::getInstance()->setDepositItems("11,0,-1|15,0,-1|16,0,-1");
    booth->refresh();
    ASSERT_EQ(booth->getItems()->getChildren().size(), 3u);
    // Children follow the order of the records, so the third deposit stands at 80.
    EXPECT_FLOAT_EQ(booth->getItems()->getChildren()[2]->getPositionX(), 80);

    // Every hit starts the button's time again. The hit after 0.1 seconds keeps it showing at 0.15
    // after that hit, although 0.25 have passed since the first; it goes once 0.25 have passed
    // since the last hit.
    booth->hitHero();
    EXPECT_TRUE(booth->isButtonShowed());
    booth->update(0.1f);
    booth->hitHero();
    booth->update(0.15f);
    EXPECT_TRUE(booth->isButtonShowed());
    booth->update(0.1f);
    EXPECT_FALSE(booth->isButtonShowed());
}

}  // namespace
