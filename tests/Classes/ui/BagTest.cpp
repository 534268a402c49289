// The bag panel shown in a running screen: its tabs and cells, the detail
// panels' buttons for the hero's state, closing, read-only mode and the
// robot's daily refill.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/ui/Bag.h"
#include "Classes/ui/BagDialog.h"
#include "Classes/ui/BagGrid.h"
#include "Classes/ui/ChargeDialog.h"
#include "Classes/ui/MainDialog.h"
#include "engine/label/Label.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "tests/framework/ui/UiFixture.h"

namespace {

using Report = std::pair<int, int>;

// The lists are members of the fixture and the bag gets their addresses, so a test can change a
// list while a bag is open and then check what the bag draws from it. Each test fills only the
// lists it needs; the others stay empty.
class BagTest : public UiFixture {
protected:
    // The base set-up runs first because the driver it provides names the folder for the text
    // table. Singletons and statics such as the last tab and the sensor flag outlive a test, so
    // they are put to known values here rather than trusted from the test before.
    void SetUp() override {
        UiFixture::SetUp();
        GData::destroyInstance();
        Settings::restoreDefaults();
        MainDialog::lastTabId = MainDialog::TAB_WEAPONS;
        Equipment::setSensorAcrive(false);
        // The use labels and descriptions the items read.
        Lang::destroyInstance();
        // Each row is an id, the text for language 0 and the text for language 1. Row 119
        // therefore gives "Put away" by default and "Simpan" after setLang(1). The ids are spelled
        // out here so that the label checks below don't depend on another table.
        engine::FileUtils::getInstance()->writeStringToFile(
            "11,Eat,Makan\n25,Use,Pakai\n30,Reload,Isi ulang\n41,Fills your health.,Memulihkan\n49,Drink,Minum\n"
            "52,Place,Pasang\n22,Turn on,Nyalakan\n23,Turn off,Matikan\n6,Use,Pakai\n7,OK,OK\n"
            "119,Put away,Simpan\n120,Take off,Lepas\n",
            driver.getTempDir() + "lang.csv");
    }
    void TearDown() override {
        Settings::restoreDefaults();
        GData::destroyInstance();
        Lang::destroyInstance();
        MainDialog::lastTabId = MainDialog::TAB_WEAPONS;
    }

    /// A bag over the three lists; codes 8 and 10 are answered the way the
    /// test says, every report is recorded.
    Bag* open(bool allowed = true, const std::string& message = "") {
        // The bag works on the fixture's own lists, not on values handed over for one call, which
        // is why tests can later assign to items or equipment and ask the open bag to refresh.
        Bag* bag = Bag::create(960, 540, &items, &equipment, &weapons);
        // This callback plays the owner. A tapped cell only asks for its detail; the panel appears
        // when the owner answers with showItemDetail2 or showEquipmentDetail2. The report is
        // stored before the answer, and the answer comes within the same call, so the detail is
        // there once the tap's frame has run.
        bag->setCallback([this, bag, allowed, message](engine::Node*, int code, int arg) {
            reports.emplace_back(code, arg);
            if (code == Bag::CODE_ITEM_DETAIL) bag->showItemDetail2(allowed, message);
            if (code == Bag::CODE_EQUIPMENT_DETAIL) bag->showEquipmentDetail2(allowed);
        });
        screen->getOverlayLayer()->addChild(bag);
        driver.step(1, FRAME);
        return bag;
    }
    // Gives false for a missing, detached or hidden node, so that ASSERT_TRUE(tap(...)) stops the
    // test with a clear failure instead of reading a null pointer or tapping an empty spot.
    bool tap(engine::Node* node) {
        if (!node || !node->getParent() || !node->isVisible()) return false;
        // A node's position is given in its parent's space, so the parent has to turn it into the
        // world point the driver taps.
        driver.tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        driver.step(1, FRAME);
        return true;
    }
    // The button inside a cell carries the cell's index as its tag, so one number finds both. A
    // null result means that the cell shows no entry, which the tests use to prove that a list got
    // shorter.
    static engine::Node* cellButton(Bag* bag, int index) {
        BagGrid::Cell* cell = bag->getMainDialog()->getGrid()->getCell(index);
        return cell ? cell->getChildByTag(index) : nullptr;
    }
    // Null stands for two cases: no detail is open, or the open detail has no child of that name.
    // A test that expects null should first prove that a detail is open.
    static engine::Node* detailChild(Bag* bag, const std::string& name) {
        return bag->getDetail() ? bag->getDetail()->getChildByName(name) : nullptr;
    }
    // A button that was not built and one that is built but hidden both count as not offered, so
    // the checks don't depend on which way a panel leaves an action out.
    static bool shown(engine::Node* node) { return node && node->isVisible(); }
    /// Compares pointers only: a removed child may be gone already.
    static bool holds(engine::Node* parent, const engine::Node* child) {
        for (engine::Node* c : parent->getChildren()) {
            if (c == child) return true;
        }
        return false;
    }

    std::vector<PickableData> items;
    std::vector<Equipment> equipment;
    std::vector<Weapon> weapons;
    std::vector<Report> reports;
};

TEST_F(BagTest, TheMainPanelShowsEachListAndRemembersTheTabChosenLast) {
    // The gun's charge of 130 lies above the full mark on purpose: the gauge must stop at scale 1,
    // unlike the robot's battery in the equipment test, which is drawn past its full height.
    weapons = {Weapon(Weapon::STICK, 0, 0), Weapon(Weapon::WATER_GUN, 130, 0)};
    // One item more than the grid has cells, to show that the surplus entry is left out and the
    // grid does not grow.
    for (int i = 0; i < 17; ++i) items.emplace_back(PickableItem::FOOD);
    // The highlighted cell is the one whose weapon matches the active weapon, so this must be set
    // before the bag draws its weapons.
    GData::getInstance()->setActiveWeapon(Weapon::STICK);

    Bag* bag = open();
    MainDialog* main = bag->getMainDialog();
    EXPECT_EQ(main->getCurrentTab(), MainDialog::TAB_WEAPONS);
    EXPECT_TRUE(main->getGrid()->getCell(0)->isHilited());  // the stick in hand
    EXPECT_FALSE(main->getGrid()->getCell(1)->isHilited());
    engine::Node* gauge = cellButton(bag, 1)->getChildByName("gauge");
    ASSERT_NE(gauge, nullptr);
    EXPECT_FLOAT_EQ(gauge->getScaleX(), 1);  // 130 shows full
    // The button of the current tab is disabled, so a tab can't be chosen again while it is
    // showing.
    EXPECT_FALSE(main->getTabButton(MainDialog::TAB_WEAPONS)->isEnabled());

    ASSERT_TRUE(tap(main->getTabButton(MainDialog::TAB_ITEMS)));
    EXPECT_EQ(main->getCurrentTab(), MainDialog::TAB_ITEMS);
    EXPECT_EQ(main->getGrid()->getCellCount(), 16);
    EXPECT_NE(cellButton(bag, 15), nullptr);  // 16 of the 17 get cells
    EXPECT_EQ(MainDialog::lastTabId, MainDialog::TAB_ITEMS);

    // The remembered tab is static and not part of a bag, so it must survive the removal of the
    // first bag and decide where the second one opens.
    bag->removeFromParent();
    Bag* next = open();
    EXPECT_EQ(next->getMainDialog()->getCurrentTab(), MainDialog::TAB_ITEMS);
}

TEST_F(BagTest, TheEquipmentTabShowsChargesShieldWearAndTheSensorSignal) {
    // Each entry aims at one drawing rule. A robot charge of 120 gives a fill scale of 120 / 100 =
    // 1.2, a shield at 55.9 shows "55%" because the fraction is cut and not rounded, the second
    // shield kind shows no number even with a value of 40, and the sensor carries a signal.
    equipment = {Equipment(Equipment::TYPE_ROBOT_MAGNETA, 120), Equipment(Equipment::TYPE_SHIELD, 55.9f),
                 Equipment(Equipment::TYPE_SHIELD2, 40), Equipment(Equipment::TYPE_SENSOR, 0)};
    // Set before the bag opens so that the sensor's cell is first drawn with its signal; only then
    // does its absence in read-only mode prove anything.
    Equipment::setSensorAcrive(true);
    MainDialog::lastTabId = MainDialog::TAB_EQUIPMENT;
    Bag* bag = open();
    engine::Node* battery = cellButton(bag, 0)->getChildByName("battery");
    ASSERT_NE(battery, nullptr);
    EXPECT_FLOAT_EQ(battery->getChildByName("fill")->getScaleY(), 1.2f);  // not clamped
    auto* wear = dynamic_cast<engine::Label*>(cellButton(bag, 1)->getChildByName("value"));
    ASSERT_NE(wear, nullptr);
    EXPECT_EQ(wear->getString(), "55%");
    EXPECT_EQ(cellButton(bag, 2)->getChildByName("value"), nullptr);
    EXPECT_NE(cellButton(bag, 3)->getChildByName("signal"), nullptr);

    // The read-only views (world-map menu, shops) show the lists without
    // the live sensor marker, on the same tab.
    bag->setReadOnly();
    // Changing to read-only draws the cells again but must not move the user to another tab. The
    // battery stays while the signal goes, so only the live marker is dropped.
    EXPECT_EQ(bag->getMainDialog()->getCurrentTab(), MainDialog::TAB_EQUIPMENT);
    EXPECT_EQ(cellButton(bag, 3)->getChildByName("signal"), nullptr);
    EXPECT_NE(cellButton(bag, 0)->getChildByName("battery"), nullptr);
}

TEST_F(BagTest, TheItemDetailOffersUseAndDropAsTheHerosStateAllows) {
    // One row is one hero state and the two buttons expected for it. The kind, weapon and fireball
    // count are set through different calls below, so a row gathers everything that takes part in
    // the choice.
    struct Row {
        const char* what;
        int kind;
        int activeWeapon;
        bool inAir, crawling;
        int fireballs;
        bool disabled;
        bool use, drop;
    };
    // The rows come in contrasts that differ in one input. Two ready fireballs take away the use
    // of the fireball item while none allow it; water can be used with the gun but not with the
    // stick; the checkpoint can be used only by a hero who neither crawls nor is in the air, and
    // it can't be dropped in any of its three rows.
    const Row rows[] = {
        {"food on the ground", PickableItem::FOOD, 0, false, false, 0, false, true, true},
        {"fireballs ready", PickableItem::KAME, 0, false, false, 2, false, false, true},
        {"no fireballs ready", PickableItem::KAME, 0, false, false, 0, false, true, true},
        {"water with the stick", PickableItem::WATER, Weapon::STICK, false, false, 0, false, false, true},
        {"water with the gun", PickableItem::WATER, Weapon::WATER_GUN, false, false, 0, false, true, true},
        {"checkpoint crawling", PickableItem::CP_PORT, 0, false, true, 0, false, false, false},
        {"checkpoint in the air", PickableItem::CP_PORT, 0, true, false, 0, false, false, false},
        {"checkpoint standing", PickableItem::CP_PORT, 0, false, false, 0, false, true, false},
        {"disabled kind", PickableItem::FOOD, 0, false, false, 0, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        items = {PickableData(row.kind)};
        GData::getInstance()->setActiveWeapon(row.activeWeapon);
        MainDialog::lastTabId = MainDialog::TAB_ITEMS;
        Bag* bag = open();
        // The states are handed over before the cell is tapped, since the detail's buttons are
        // chosen when the detail is built. The second and third arguments are the air and crawling
        // flags, the fifth is the number of ready fireballs.
        bag->setHeroStates(false, row.inAir, row.crawling, false, row.fireballs, 0, 0);
        if (row.disabled) bag->setDisableItems({row.kind});
        // Drops what the opening may have reported, so that the comparison below sees the tap
        // alone.
        reports.clear();
        ASSERT_TRUE(tap(cellButton(bag, 0)));
        // The request for an item's detail carries the item's kind, not its cell index. The
        // actions on an open detail report the index instead, so an owner must not treat the two
        // arguments alike.
        EXPECT_EQ(reports, (std::vector<Report>{{Bag::CODE_ITEM_DETAIL, row.kind}}));
        ASSERT_NE(bag->getDetail(), nullptr);
        EXPECT_FALSE(bag->getMainDialog()->isVisible());
        EXPECT_EQ(shown(detailChild(bag, "use")), row.use);
        EXPECT_EQ(shown(detailChild(bag, "drop")), row.drop);
        bag->removeFromParent();
    }
}

TEST_F(BagTest, PoisonWithTheGunInHandAndThePassTakeTheirUseLabels) {
    Lang::getInstance()->setLang(0);
    items = {PickableData(PickableItem::POISON), PickableData(PickableItem::PASS)};
    MainDialog::lastTabId = MainDialog::TAB_ITEMS;
    GData::getInstance()->setActiveWeapon(Weapon::WATER_GUN);
    // The message is handed over with every item detail this bag opens, but only the pass takes it
    // as its label. The poison keeps text 30, "Reload", because the gun is in hand.
    Bag* bag = open(true, "Skip this level");
    ASSERT_TRUE(tap(cellButton(bag, 0)));
    auto* use = dynamic_cast<engine::ui::Button*>(detailChild(bag, "use"));
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->getTitleText(), Lang::getInstance()->getText(30));
    bag->hideDetail();
    driver.step(1, FRAME);
    ASSERT_TRUE(tap(cellButton(bag, 1)));
    use = dynamic_cast<engine::ui::Button*>(detailChild(bag, "use"));
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->getTitleText(), "Skip this level");
}

TEST_F(BagTest, AnActionIsReportedOnceAndTheMainPanelComesBack) {
    items = {PickableData(PickableItem::FOOD), PickableData(PickableItem::WOOD)};
    MainDialog::lastTabId = MainDialog::TAB_ITEMS;
    Bag* bag = open();
    ASSERT_TRUE(tap(cellButton(bag, 1)));
    engine::Node* drop = detailChild(bag, "drop");
    ASSERT_NE(drop, nullptr);
    reports.clear();
    // The point is worked out once, while the button is still there. The first tap closes the
    // detail, so asking the button for its position again before the second tap could read a node
    // that is gone.
    const engine::Vec2 at = drop->getParent()->convertToWorldSpace(drop->getPosition());
    driver.tap(at);
    driver.tap(at);  // a second tap in the same frame
    driver.step(1, FRAME);
    // The second tap must neither repeat the drop nor reach a cell behind the closed panel. The
    // argument 1 matches the tapped cell, which the owner needs to find the record in the list.
    EXPECT_EQ(reports, (std::vector<Report>{{Bag::CODE_DROP, 1}}));
    EXPECT_EQ(bag->getDetail(), nullptr);
    EXPECT_TRUE(bag->getMainDialog()->isVisible());
}

TEST_F(BagTest, CloseWithoutForceClosesOnlyAnOpenDetail) {
    items = {PickableData(PickableItem::FOOD)};
    MainDialog::lastTabId = MainDialog::TAB_ITEMS;
    Bag* bag = open();
    // The result tells the owner whether the bag itself may go. True means that no panel stood in
    // the way; false means that the call was used up by closing a panel and the bag stays.
    EXPECT_TRUE(bag->close(false));
    ASSERT_TRUE(tap(cellButton(bag, 0)));
    ASSERT_NE(bag->getDetail(), nullptr);
    EXPECT_TRUE(bag->close(true));
    EXPECT_NE(bag->getDetail(), nullptr);  // force leaves the panels to the owner
    // The first unforced call closes the detail and answers false. The main panel is back after
    // it, so a further call would answer true.
    EXPECT_FALSE(bag->close(false));
    EXPECT_EQ(bag->getDetail(), nullptr);
    EXPECT_TRUE(bag->getMainDialog()->isVisible());
    reports.clear();
    ASSERT_TRUE(tap(bag->getMainDialog()->getCloseButton()));
    EXPECT_EQ(reports, (std::vector<Report>{{Bag::CODE_CLOSE, 0}}));
}

TEST_F(BagTest, ReadOnlyDetailsOpenWithoutAskingAndOfferNoActions) {
    items = {PickableData(PickableItem::FOOD)};
    equipment = {Equipment(Equipment::TYPE_LANTERN, 0)};
    MainDialog::lastTabId = MainDialog::TAB_ITEMS;
    Bag* bag = open();
    bag->setReadOnly();
    reports.clear();
    ASSERT_TRUE(tap(cellButton(bag, 0)));
    // In normal mode this tap would have reported CODE_ITEM_DETAIL and waited for the answer. In
    // read-only mode the bag opens the detail by itself, so it also works for an owner that gives
    // no answers.
    EXPECT_TRUE(reports.empty());
    ASSERT_NE(bag->getDetail(), nullptr);
    EXPECT_FALSE(shown(detailChild(bag, "use")));
    EXPECT_FALSE(shown(detailChild(bag, "drop")));
    EXPECT_NE(detailChild(bag, "description"), nullptr);
    bag->hideDetail();
    bag->showEquipments();
    ASSERT_TRUE(tap(cellButton(bag, 0)));
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(shown(detailChild(bag, "switch")));

    // The mode is asked of the class and not of one bag, and creating a bag sets it back. An owner
    // that wants read-only must therefore call setReadOnly after create, as this test does with
    // its first bag.
    Bag* next = open();
    EXPECT_FALSE(Bag::isReadOnly());  // a new bag starts in normal mode
    next->removeFromParent();
}

TEST_F(BagTest, WeaponAndEquipmentDetailsFollowTheHerosState) {
    weapons = {Weapon(Weapon::RACKET, 0, 0)};
    equipment = {Equipment(Equipment::TYPE_LANTERN, 0), Equipment(Equipment::TYPE_ROBOT_MAGNETA, 40)};
    Bag* bag = open();
    // A battery state of 99.9 is not enough for the racket: its detail gives a reason and has no
    // equip button at all. The reason is checked first, which also proves that the detail is open.
    bag->setBatteryState(99.9f);
    ASSERT_TRUE(tap(cellButton(bag, 0)));
    EXPECT_NE(detailChild(bag, "reason"), nullptr);
    EXPECT_EQ(detailChild(bag, "equip"), nullptr);
    bag->hideDetail();
    // With the racket already in hand the same battery state no longer matters, because the detail
    // offers to put it away instead.
    GData::getInstance()->setActiveWeapon(Weapon::RACKET);
    ASSERT_TRUE(tap(cellButton(bag, 0)));
    EXPECT_NE(detailChild(bag, "put_away"), nullptr);
    bag->hideDetail();

    bag->showEquipments();
    // The first argument says that the lantern is on, so its switch must carry text 23, "Turn
    // off", and report the off code.
    bag->setHeroStates(true, false, false, false, 0, 0, 0);
    ASSERT_TRUE(tap(cellButton(bag, 0)));
    auto* lamp = dynamic_cast<engine::ui::Button*>(detailChild(bag, "switch"));
    ASSERT_TRUE(shown(lamp));
    EXPECT_EQ(lamp->getTitleText(), Lang::getInstance()->getText(23));
    reports.clear();
    ASSERT_TRUE(tap(lamp));
    EXPECT_EQ(reports, (std::vector<Report>{{Bag::CODE_EQUIPMENT_OFF, 0}}));

    // The robot goes out only in a stage.
    ASSERT_TRUE(tap(cellButton(bag, 1)));
    // No hideDetail was needed before this tap: the lantern's action closed its own detail and
    // brought the cells back.
    EXPECT_FALSE(shown(detailChild(bag, "switch")));
    bag->hideDetail();
    // The detail is closed first and opened again after the progress is set, so that its switch is
    // chosen with the new progress.
    bag->setProgress(2, 1);
    ASSERT_TRUE(tap(cellButton(bag, 1)));
    EXPECT_TRUE(shown(detailChild(bag, "switch")));
}

// Opening a bag is what triggers the refill, so each row opens one, removes it at once and reads
// the value left in the list.
TEST_F(BagTest, AnEmptyRobotIsRefilledOnALaterDayOnly) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    struct Row {
        float value;
        int sleepDay;
        bool died;
        float after;
    };
    // Any day of the month other than today's will do, since the stored sleep date is a plain day
    // number. On the 1st this gives 2, on every other day it gives 1, so the number may well be
    // smaller than today's.
    const int otherDay = local.tm_mday == 1 ? 2 : 1;
    // Only the first row meets all the conditions: a charge of exactly 0, another day and a robot
    // that has not died. Each further row breaks one of them. The charge of 0.5 shows that a
    // nearly empty robot is left as it is.
    const Row rows[] = {
        {0, otherDay, false, 100}, {0, local.tm_mday, false, 0}, {0.5f, otherDay, false, 0.5f}, {0, otherDay, true, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        GData::getInstance()->setMagnetaSleepDate(row.sleepDay);
        GData::getInstance()->setMagnetaDied(row.died);
        equipment = {Equipment(Equipment::TYPE_ROBOT_MAGNETA, row.value)};
        open()->removeFromParent();
        EXPECT_FLOAT_EQ(equipment[0].value, row.after);
    }
}

TEST_F(BagTest, PutAwayAndTakeOffHaveTheirOwnLabelsNotTheRewardBoxesOk) {
    weapons = {Weapon(Weapon::STICK, 0, 0)};
    equipment = {Equipment(Equipment::TYPE_SHIELD, 80), Equipment(Equipment::TYPE_SHIELD2, 0)};
    GData::getInstance()->setActiveWeapon(Weapon::STICK);
    Bag* bag = open();
    ASSERT_TRUE(tap(cellButton(bag, 0)));
    auto* putAway = dynamic_cast<engine::ui::Button*>(detailChild(bag, "put_away"));
    ASSERT_NE(putAway, nullptr);
    EXPECT_EQ(putAway->getTitleText(), "Put away");
    bag->hideDetail();
    bag->showEquipments();
    struct Row {
        int cell, shieldKind;
        const char* label;
        int code;
    };
    // The last argument of setHeroStates tells which shield is worn: 1 is the entry in cell 0 and
    // 2 the one in cell 1. Each cell is tried with its own shield worn and with the other, so a
    // label that only asked whether any shield is worn would fail in two rows.
    for (const Row& row : {Row{0, 1, "Take off", Bag::CODE_EQUIPMENT_OFF}, Row{0, 2, "Use", Bag::CODE_EQUIPMENT_ON},
                           Row{1, 2, "Take off", Bag::CODE_EQUIPMENT_OFF}, Row{1, 1, "Use", Bag::CODE_EQUIPMENT_ON}}) {
        // Puts cell and shield into one number for the failure message: cell 1 with shield 2 gives
        // 12, cell 0 with shield 2 gives 2.
        SCOPED_TRACE(row.cell * 10 + row.shieldKind);
        bag->setHeroStates(false, false, false, true, 0, 0, row.shieldKind);
        ASSERT_TRUE(tap(cellButton(bag, row.cell)));
        auto* button = dynamic_cast<engine::ui::Button*>(detailChild(bag, "switch"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTitleText(), row.label);
        reports.clear();
        ASSERT_TRUE(tap(button));
        EXPECT_EQ(reports, (std::vector<Report>{{row.code, row.cell}}));
        driver.step(1, FRAME);
    }
    // The texts are looked up when a detail is built, so changing the language while the bag is
    // open shows in the next detail without a new bag.
    Lang::getInstance()->setLang(1);
    bag->getMainDialog()->showWeapons();
    ASSERT_TRUE(tap(cellButton(bag, 0)));
    EXPECT_EQ(dynamic_cast<engine::ui::Button*>(detailChild(bag, "put_away"))->getTitleText(), "Simpan");
}

TEST_F(BagTest, TheOpenItemDetailIsBuiltAgainFromTheListAsItIsNow) {
    items = {PickableData(PickableItem::KAME), PickableData(PickableItem::WOOD)};
    MainDialog::lastTabId = MainDialog::TAB_ITEMS;
    Bag* bag = open(true, "");
    bag->refreshItemDetail();  // no detail open: nothing happens
    EXPECT_EQ(bag->getDetail(), nullptr);
    ASSERT_TRUE(tap(cellButton(bag, 0)));
    EXPECT_NE(detailChild(bag, "use"), nullptr);  // no fireballs ready
    // Kept only to compare addresses. After the refresh the panel may be deleted at any later
    // frame, so it must not be read through this pointer.
    BagDialog* before = bag->getDetail();

    // The owner turned the record into food: the detail shows food now.
    items[0] = PickableData(PickableItem::FOOD);
    reports.clear();
    bag->refreshItemDetail();
    ASSERT_NE(bag->getDetail(), nullptr);
    EXPECT_NE(bag->getDetail(), before);
    EXPECT_TRUE(reports.empty());  // the owner's last answer is reused, not asked again
    auto* title = dynamic_cast<engine::Label*>(detailChild(bag, "title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), items[0].title);
    auto* use = dynamic_cast<engine::ui::Button*>(detailChild(bag, "use"));
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->getTitleText(), "Eat");
    EXPECT_FALSE(bag->getMainDialog()->isVisible());
    // The replaced panel is still a child of the bag right after the refresh and leaves during the
    // frames that follow. Code that walks the bag's children in between can meet both panels;
    // getDetail names the current one.
    EXPECT_TRUE(holds(bag, before));
    driver.step(10, FRAME);
    EXPECT_FALSE(holds(bag, before));  // the old panel went on a later frame

    // The record is gone: the detail closes and the tab shows the list.
    items.clear();
    bag->refreshItemDetail();
    EXPECT_EQ(bag->getDetail(), nullptr);
    EXPECT_TRUE(bag->getMainDialog()->isVisible());
    EXPECT_EQ(cellButton(bag, 0), nullptr);
    EXPECT_TRUE(bag->close(false));
}

TEST_F(BagTest, AfterAVideoTheBagDrawsItsItemsThenItsEquipmentAgain) {
    equipment = {Equipment(Equipment::TYPE_ROBOT_MAGNETA, 0)};
    items = {PickableData(PickableItem::FOOD)};
    // No month has a day 0, so this date counts as another day. With a charge of 0 the robot would
    // be refilled on opening, and the check further down could not tell that from the reward; the
    // died flag prevents it.
    GData::getInstance()->setMagnetaSleepDate(0);
    GData::getInstance()->setMagnetaDied(true);  // no daily refill in the way
    MainDialog::lastTabId = MainDialog::TAB_WEAPONS;
    Bag* bag = open();
    GData::getInstance()->setMagnetaDied(false);
    // The list is changed behind the bag's back, as an owner would do when it grants the reward.
    // The cells still show the old charge until onRewarded draws them again.
    equipment[0].value = 100;
    bag->onRewarded();
    // The bag was opened on the weapons tab. Items are drawn first and equipment last, so the
    // equipment tab is the one left showing.
    EXPECT_EQ(bag->getMainDialog()->getCurrentTab(), MainDialog::TAB_EQUIPMENT);
    engine::Node* battery = cellButton(bag, 0)->getChildByName("battery");
    ASSERT_NE(battery, nullptr);
    EXPECT_FLOAT_EQ(battery->getChildByName("fill")->getScaleY(), 1);
    EXPECT_EQ(MainDialog::lastTabId, MainDialog::TAB_WEAPONS);  // only a tap chooses the next bag's tab
}

TEST_F(BagTest, TheChargeDialogDrainsTheBatteryItemAndClosesLikeADetail) {
    items = {PickableData(PickableItem::FOOD), PickableData(PickableItem::BATTERY)};
    // Half a battery: the dialog's gauge must show 50 / 100 = 0.5.
    items[1].value = 50;
    equipment = {Equipment(Equipment::TYPE_POWER_BANK, 20), Equipment(Equipment::TYPE_LANTERN, 10)};
    MainDialog::lastTabId = MainDialog::TAB_ITEMS;
    Bag* bag = open();
    ASSERT_TRUE(tap(cellButton(bag, 0)));
    bag->showChargeDialog();  // food is no battery
    EXPECT_EQ(bag->getChargeDialog(), nullptr);
    EXPECT_NE(bag->getDetail(), nullptr);
    bag->hideDetail();

    ASSERT_TRUE(tap(cellButton(bag, 1)));
    EXPECT_NE(detailChild(bag, "picture"), nullptr);  // the battery's gauge
    bag->showChargeDialog();
    ChargeDialog* dialog = bag->getChargeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(bag->getDetail(), nullptr);
    EXPECT_FALSE(bag->getMainDialog()->isVisible());
    EXPECT_FLOAT_EQ(dialog->getGauge(), 0.5f);
    EXPECT_EQ(dialog->getSlotButton(0), nullptr);  // the power bank is no lantern
    ASSERT_TRUE(tap(dialog->getSlotButton(1)));
    EXPECT_TRUE(dialog->isCharging());
    driver.step(60, FRAME);  // one second: the half battery is empty
    EXPECT_FALSE(dialog->isCharging());
    EXPECT_FLOAT_EQ(items[1].value, 0);
    // The battery loses 100 a second and the lantern gains 75, so 50 lasts half a second and adds
    // 37.5, giving 47.5. One frame at 60 a second adds 1.25, and the tolerance of 1.5 covers a
    // frame more or less at the end.
    EXPECT_NEAR(equipment[1].value, 10 + 0.5f * 75, 1.5f);
    EXPECT_FLOAT_EQ(equipment[0].value, 20);

    // A second request while the dialog is open keeps the same dialog, so a charge in progress is
    // not lost to a new one.
    bag->showChargeDialog();  // one at a time
    EXPECT_EQ(bag->getChargeDialog(), dialog);
    EXPECT_TRUE(bag->close(true));
    EXPECT_EQ(bag->getChargeDialog(), dialog);  // force leaves the panels to the owner
    EXPECT_FALSE(bag->close(false));            // the back key closes only the charge dialog
    EXPECT_EQ(bag->getChargeDialog(), nullptr);
    EXPECT_TRUE(bag->getMainDialog()->isVisible());
    driver.step(10, FRAME);
    EXPECT_FALSE(holds(bag, dialog));
    EXPECT_TRUE(bag->close(false));

    // Its close button does the same.
    ASSERT_TRUE(tap(cellButton(bag, 1)));
    bag->showChargeDialog();
    ASSERT_NE(bag->getChargeDialog(), nullptr);
    BagDialog* frame = nullptr;
    // The close button belongs to the panel inside the charge dialog and not to the dialog, so the
    // panel is found by its type among the children.
    for (engine::Node* child : bag->getChargeDialog()->getChildren()) {
        if (auto* panel = dynamic_cast<BagDialog*>(child)) frame = panel;
    }
    ASSERT_NE(frame, nullptr);
    reports.clear();
    ASSERT_TRUE(tap(frame->getCloseButton()));
    EXPECT_EQ(bag->getChargeDialog(), nullptr);
    EXPECT_TRUE(bag->getMainDialog()->isVisible());
    EXPECT_TRUE(reports.empty());  // nothing for the owner to do
}

}  // namespace
