// The HUD's counters and gauges on a running headless stage: the number,
// fill or picture each shows for the values it is given.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Classes/ui/AntiFlameCounter.h"
#include "Classes/ui/CoinCounter.h"
#include "Classes/ui/CoinCounter2.h"
#include "Classes/ui/GhostSensor.h"
#include "Classes/ui/GunIndicator.h"
#include "Classes/ui/IconBattery.h"
#include "Classes/ui/IconPowerBank.h"
#include "Classes/ui/ItemCounter.h"
#include "Classes/ui/ItemCounter2.h"
#include "Classes/ui/ItemCounterContainer.h"
#include "Classes/ui/LanternButton.h"
#include "Classes/ui/LiveIcon.h"
#include "Classes/ui/MissionIcon.h"
#include "Classes/ui/Notification.h"
#include "Classes/ui/NotificationItem.h"
#include "Classes/ui/O2Indicator.h"
#include "Classes/ui/WaterGunCounter.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/scene/StageGame.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

constexpr float FRAME = 1.0f / 60;

// Each test gets its own running app with an empty stage. Widgets whose test needs real frames or
// taps are added to the stage and driven by the driver; the others are created and called
// directly.
class HudWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingApp>();
        // The raw pointer is taken before the move, because afterwards the driver owns the app and
        // owned is empty.
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        stage = new StageGame();
        app->changeScene(stage);
        // One frame is stepped so that the scene change has taken effect before a test adds
        // anything to the stage.
        driver.step(1);
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    StageGame* stage = nullptr;
};

/// The numbers a counter shows tick by tick until it stops counting.
std::vector<int> countSteps(CoinCounter* counter) {
    std::vector<int> shown;
    // The limit of 600 frames, ten seconds of counting, ends the loop even if a counter never
    // reaches its target, so the test fails instead of hanging.
    for (int frame = 0; frame < 600 && counter->isCounting(); ++frame) {
        const int before = counter->getShownValue();
        counter->update(FRAME);
        // Frames between two ticks leave the number alone and are skipped. The frame that ends the
        // counting is recorded even without a change, so a counter that stopped one tick late
        // would show its last number twice.
        if (counter->getShownValue() != before || !counter->isCounting()) shown.push_back(counter->getShownValue());
    }
    return shown;
}

TEST_F(HudWidgetsTest, ItemCounterFramesItsIconAndRightAlignsTheNumber) {
    for (bool withIcon : {true, false}) {
        engine::Sprite* icon = withIcon ? engine::Sprite::create() : nullptr;
        if (icon) icon->setPositionY(3);
        ItemCounter* counter = ItemCounter::create(icon);
        stage->addChild(counter);
        const engine::Size size = counter->getFrame()->getContentSize();
        EXPECT_EQ(counter->getContentSize(), size);
        // The frame and the label are there in both cases; the icon adds the third child.
        EXPECT_EQ(counter->getChildrenCount(), withIcon ? 3u : 2u);
        if (icon) {
            EXPECT_EQ(icon->getParent(), counter);
            // Its x goes to the frame's left end; its y is the caller's.
            EXPECT_EQ(icon->getPosition(), engine::Vec2(-size.width / 2 + 13, 3));
        }
        engine::Label* label = counter->getLabel();
        EXPECT_EQ(label->getString(), "0");
        EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(1, 0.5f));
        // Moving the label away first makes the position check below prove that setCount puts it
        // back at y 0. With its anchor at the right edge, a longer number grows to the left.
        label->setPositionY(40);
        counter->setCount(-1234);
        EXPECT_EQ(label->getString(), "-1234");
        EXPECT_EQ(label->getPosition(), engine::Vec2(size.width / 2 - 10, 0));
        counter->removeFromParent();
    }
}

TEST_F(HudWidgetsTest, CoinCounterCountsInTenStepsAndClampsTheLastOne) {
    struct Row {
        int from, to;
        std::vector<int> shown;
    };
    // The step is a tenth of the distance, cut to a whole number. From 100 to 55 that is 45 / 10 =
    // 4: eleven steps reach 56, and the twelfth is cut short to land on 55. A distance of 5 gives
    // a step of 0, so the counter goes straight to its target.
    const Row rows[] = {
        {0, 30, {3, 6, 9, 12, 15, 18, 21, 24, 27, 30}},
        {5, 0, {0}},
        {0, 5, {5}},
        {100, 55, {96, 92, 88, 84, 80, 76, 72, 68, 64, 60, 56, 55}},
        {0, 25, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 25}},
    };
    for (const Row& row : rows) {
        CoinCounter* counter = CoinCounter::create();
        counter->setCount(row.from);
        counter->countTo(row.to);
        EXPECT_EQ(countSteps(counter), row.shown) << row.from << " to " << row.to;
        EXPECT_EQ(counter->getLabel()->getString(), std::to_string(row.to));
    }
}

TEST_F(HudWidgetsTest, CoinCounterTicksOnTheNextFrameThenEveryTenthOfASecond) {
    CoinCounter* counter = CoinCounter::create();
    counter->countTo(30);
    counter->update(FRAME);
    EXPECT_EQ(counter->getShownValue(), 3);
    // The tick at 3 has just happened, so 0.09 s is not yet enough; the next 0.02 s bring the sum
    // to 0.11 and pass the tenth.
    counter->update(0.09f);
    EXPECT_EQ(counter->getShownValue(), 3);
    counter->update(0.02f);
    EXPECT_EQ(counter->getShownValue(), 6);
}

TEST_F(HudWidgetsTest, CoinCounterSqueezesLongNumbersTo70Points) {
    CoinCounter* counter = CoinCounter::create();
    counter->setCount(1234567);
    engine::Label* label = counter->getLabel();
    EXPECT_LT(label->getScaleX(), 1);
    // The content size ignores the scale, so the product is the width seen on screen.
    EXPECT_NEAR(label->getContentSize().width * label->getScaleX(), CoinCounter::MAX_LABEL_WIDTH, 0.01);
    // The scale must be worked out anew for each number, or a short one would stay squeezed after
    // a long one.
    counter->setCount(12);
    EXPECT_FLOAT_EQ(label->getScaleX(), 1);
}

TEST_F(HudWidgetsTest, BarsHoldTheirFillToTheFrameExceptTheSpareLiquids) {
    struct Row {
        float value;
        float bar;
    };
    // NaN needs its own care, since it compares false with both limits and would pass through a
    // plain clamp; it must end as an empty bar.
    const Row rows[] = {{1.7f, 1}, {-0.2f, 0}, {0.55f, 0.55f}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Row& row : rows) {
        ItemCounter2* counter = ItemCounter2::create(nullptr, 2);
        counter->setValue(row.value);
        EXPECT_FLOAT_EQ(counter->getBar()->getScaleX(), row.bar) << row.value;
        EXPECT_FLOAT_EQ(counter->getBar()->getScaleX() * ItemCounter2::BAR_W, row.bar * 71);
    }
    WaterGunCounter* gauge = WaterGunCounter::create();
    // One value goes to all three bars whichever liquid is loaded. Only the water bar is held to
    // 1; the other two take 1.7 and grow past the frame.
    gauge->setValue(1.7f);
    EXPECT_FLOAT_EQ(gauge->getWaterBar()->getScaleX(), 1);
    EXPECT_FLOAT_EQ(gauge->getLavaBar()->getScaleX(), 1.7f);
    EXPECT_FLOAT_EQ(gauge->getToxicBar()->getScaleX(), 1.7f);
    EXPECT_EQ(gauge->getType(), 2);
}

TEST_F(HudWidgetsTest, WaterGunGaugeShowsTheLoadedLiquidsBar) {
    struct Row {
        int kind;
        bool water, lava, toxic;
    };
    // Rows run in order on one gauge: an unknown kind keeps what was shown.
    const Row rows[] = {{0, true, false, false},
                        {1, false, true, false},
                        {2, false, true, false},
                        {3, false, false, true},
                        {0, true, false, false}};
    WaterGunCounter* gauge = WaterGunCounter::create();
    for (const Row& row : rows) {
        // The row for kind 2 follows lava and so expects lava; in another order its expected
        // picture would change too. The closing 0 shows that water comes back after the others.
        gauge->setBulletType(row.kind);
        EXPECT_EQ(gauge->getWaterBar()->isVisible(), row.water) << row.kind;
        EXPECT_EQ(gauge->getLavaBar()->isVisible(), row.lava) << row.kind;
        EXPECT_EQ(gauge->getToxicBar()->isVisible(), row.toxic) << row.kind;
    }
}

TEST_F(HudWidgetsTest, AntiFlameCounterShowsMinutesAndSecondsAndAsksOnceASecond) {
    struct Row {
        float seconds;
        const char* shown;
    };
    // The time is rounded to whole seconds before it is split: 59.6 becomes 60 and shows 01 : 00,
    // where splitting first would give 00 : 60. Minutes are not wrapped into hours, so 6000 s
    // shows 100.
    const Row rows[] = {{75.4f, "01 : 15"}, {59.6f, "01 : 00"}, {0, "00 : 00"}, {6000, "100 : 00"}};
    for (const Row& row : rows) {
        AntiFlameCounter* counter = AntiFlameCounter::create(0);
        counter->setTime(row.seconds);
        EXPECT_EQ(counter->getTimeLabel()->getString(), row.shown) << row.seconds;
    }
    AntiFlameCounter* counter = AntiFlameCounter::create(3);
    EXPECT_EQ(counter->getType(), AntiFlameCounter::TYPE);
    int asks = 0;
    counter->setCallback([&](engine::Node*, int code, int) { asks += code == AntiFlameCounter::MSG_TICK; });
    stage->addOverlayChild(counter);
    // The first request comes with the first frame and not after a full second; the next 1.05 s
    // then hold exactly one more.
    driver.step(1);
    EXPECT_EQ(asks, 1);
    driver.run(1.05f);
    EXPECT_EQ(asks, 2);
}

TEST_F(HudWidgetsTest, CounterColumnOrdersByTypeAndHangsBelowItsCorner) {
    ItemCounterContainer* column = ItemCounterContainer::create();
    column->setPosition(950, 468);
    stage->addOverlayChild(column);
    ItemCounter2* third = ItemCounter2::create(nullptr, 3);
    ItemCounter2* secondA = ItemCounter2::create(nullptr, 2);
    ItemCounter2* secondB = ItemCounter2::create(nullptr, 2);
    // The counters are children of the stage's overlay, not of the column, which only lists and
    // places them. That is why the positions below are in overlay coordinates and start from the
    // column's own 950, 468.
    for (ItemCounter2* c : {third, secondA, secondB}) stage->addOverlayChild(c);
    column->addItem(third);
    column->addItem(secondA);
    column->addItem(secondB);
    column->addItem(secondA);
    // Adding secondA a second time leaves a single entry. It stands before third, which was added
    // earlier with a higher type, while secondB, added last, comes after third.
    const std::vector<ItemCounter2*> order{secondA, third, secondB};
    EXPECT_EQ(column->getItems(), order);
    const engine::Size size = secondA->getContentSize();
    // The column's position is the top right corner of the first counter, and a counter is placed
    // by its centre, hence the half sizes. Coordinates are cut to whole points, and each further
    // row lies one height plus 10 lower.
    EXPECT_FLOAT_EQ(secondA->getPositionX(), std::trunc(950 - size.width / 2));
    EXPECT_FLOAT_EQ(secondA->getPositionY(), std::trunc(468 - size.height / 2));
    EXPECT_FLOAT_EQ(third->getPositionY(), std::trunc(468 - (size.height + 10) - size.height / 2));

    column->removeItem(third);
    const std::vector<ItemCounter2*> rest{secondA, secondB};
    EXPECT_EQ(column->getItems(), rest);
    // secondB has moved up into the place third had.
    EXPECT_FLOAT_EQ(secondB->getPositionY(), std::trunc(468 - (size.height + 10) - size.height / 2));
    // Removing a counter that is no longer listed must leave the others alone.
    column->removeItem(third);
    EXPECT_EQ(column->getItems().size(), 2u);
}

TEST_F(HudWidgetsTest, LifeHeartsAndAirBubbles) {
    LiveIcon* life = LiveIcon::create();
    struct Hearts {
        int lives;
        int full;
    };
    // The number of hearts is held between none and three, so 5 lights three and -1 lights none.
    for (const Hearts& row : {Hearts{2, 2}, Hearts{5, 3}, Hearts{0, 0}, Hearts{-1, 0}, Hearts{3, 3}}) {
        life->setLives(row.lives);
        for (int i = 0; i < LiveIcon::HEARTS; ++i) EXPECT_EQ(life->isHeartOn(i), i < row.full) << row.lives;
    }
    life->setValue(0.4f);
    EXPECT_FLOAT_EQ(life->getBar()->getScaleX(), 0.4f);

    O2Indicator* air = O2Indicator::create();
    struct Air {
        float value;
        int opaque;
    };
    // Each bubble stands for a fifth, and a begun fifth counts as a whole one: 0.2 lights one,
    // 0.21 already two, and 0.5 is 2.5 fifths and lights three. A spent bubble is dimmed, not
    // hidden.
    for (const Air& row : {Air{0.2f, 1}, Air{0.21f, 2}, Air{0, 0}, Air{0.5f, 3}, Air{1, 5}}) {
        air->setValue(row.value);
        for (int i = 0; i < O2Indicator::BUBBLES; ++i)
            EXPECT_EQ(air->getBubble(i)->getOpacity(), i < row.opaque ? 255 : O2Indicator::DIM) << row.value;
    }
}

TEST_F(HudWidgetsTest, LanternButtonReportsBeforeItFlipsAndSetOnIsSilent) {
    LanternButton* button = LanternButton::create(true);
    button->setPosition(400, 300);
    stage->addOverlayChild(button);
    std::vector<std::pair<int, bool>> reports;
    // The state is read inside the callback, which is what shows the order: the code for off
    // arrives while isON is still true.
    button->setCallback([&](engine::Node*, int code, int) { reports.push_back({code, button->isON()}); });
    driver.step(1);
    driver.tap(engine::Vec2(400, 300));
    driver.step(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(LanternButton::CODE_OFF, true));
    EXPECT_FALSE(button->isON());
    EXPECT_TRUE(button->getOffPicture()->isVisible());
    EXPECT_FALSE(button->getOnPicture()->isVisible());
    button->setON(true);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(button->getOnPicture()->isVisible());
    driver.tap(engine::Vec2(400, 300));
    driver.step(1);
    // Another off code proves that setON changed the state as well as the picture; had the button
    // stayed off inside, this tap would have reported on.
    EXPECT_EQ(reports.back().first, LanternButton::CODE_OFF);
    driver.tap(engine::Vec2(400, 300));
    driver.step(1);
    EXPECT_EQ(reports.back().first, LanternButton::CODE_ON);
}

TEST_F(HudWidgetsTest, MissionBadgeShowsUpToNineThenNinePlus) {
    struct Row {
        int count;
        bool badge;
        const char* text;
    };
    // The rows share one icon, so the closing 0 checks that a badge already shown is hidden again
    // and its text emptied.
    const Row rows[] = {{0, false, ""},   {1, true, "1"},   {9, true, "9"},
                        {10, true, "9+"}, {25, true, "9+"}, {0, false, ""}};
    MissionIcon* icon = MissionIcon::create();
    for (const Row& row : rows) {
        icon->setCount(row.count);
        EXPECT_EQ(icon->getBadge()->isVisible(), row.badge) << row.count;
        EXPECT_EQ(icon->getCountLabel()->getString(), row.text) << row.count;
    }
}

TEST_F(HudWidgetsTest, NotificationsFadeByTheirOwnTimeOutAndTheRestMoveUp) {
    Notification* stack = Notification::create();
    stack->setPosition(480, 532);
    stage->addOverlayChild(stack);
    NotificationItem* first = NotificationItem::create("Note", "stays longer", 3);
    NotificationItem* second = NotificationItem::create("Note", "goes first", 1);
    // A time of 0 means that the item stays until it is removed.
    NotificationItem* forever = NotificationItem::create("Note", "never fades", 0);
    stack->addItem(first);
    stack->addItem(second);
    stack->addItem(forever);
    driver.step(1);
    // Items hang downward from the stack's origin and are placed by their centres: the first at
    // minus half its height, the next below the first one's full height and the gap.
    const float h1 = first->getContentSize().height;
    EXPECT_FLOAT_EQ(first->getPositionY(), -h1 / 2);
    EXPECT_FLOAT_EQ(second->getPositionY(), -(h1 + Notification::GAP) - second->getContentSize().height / 2);
    // This is long enough for the one second of the second item and its fade, but well short of
    // the three seconds of the first. From here on second is no longer used, since the stack has
    // dropped it.
    driver.run(1.7f);
    ASSERT_EQ(stack->getItems().size(), 2u);
    EXPECT_EQ(stack->getItems()[0], first);
    EXPECT_EQ(stack->getItems()[1], forever);
    driver.step(1);
    EXPECT_FLOAT_EQ(forever->getPositionY(), -(h1 + Notification::GAP) - forever->getContentSize().height / 2);
    driver.run(10);
    EXPECT_EQ(stack->getItems().size(), 1u);
    // Clearing also takes the item that never fades.
    stack->clear();
    EXPECT_TRUE(stack->getItems().empty());
}

TEST_F(HudWidgetsTest, TwoSensorAlarmsBlinkSideBySideAndEndHidden) {
    GhostSensor* sensor = GhostSensor::create();
    stage->addOverlayChild(sensor);
    driver.step(1);
    sensor->alarm();
    EXPECT_TRUE(sensor->getAlert()->isVisible());
    driver.run(0.1f);
    sensor->alarm();
    struct Row {
        float after;  // seconds after the first alarm
        bool shown;
    };
    // First: off 0.2, on 0.4, off 0.6; second: on 0.1, off 0.3, on 0.5, off 0.7.
    const Row rows[] = {{0.25f, false}, {0.35f, false}, {0.45f, true}, {0.55f, true}, {0.65f, false}, {0.75f, false}};
    // The clock starts at 0.1 because that much has run since the first alarm; each row then runs
    // only the difference.
    float at = 0.1f;
    // Both alarms switch the same picture and the latest switch wins. At 0.25 it is hidden because
    // the first alarm switched it off at 0.2, although the second would keep it on until 0.3; at
    // 0.65 the same happens with the switch at 0.6.
    for (const Row& row : rows) {
        driver.run(row.after - at);
        at = row.after;
        EXPECT_EQ(sensor->getAlert()->isVisible(), row.shown) << row.after;
    }
    EXPECT_EQ(sensor->getAlarmCount(), 2);
}

TEST_F(HudWidgetsTest, CoinCounter2FillsTowardItsMaximumAndReportsItOnce) {
    CoinCounter2* counter = CoinCounter2::create(10);
    int reports = 0;
    counter->setCallback([&](engine::Node*, int code, int) { reports += code == CoinCounter2::CODE_REACHED; });
    struct Row {
        int count;
        float bar;
        const char* shown;
    };
    // The full bar is 71 points wide, so 3 of 10 gives 21.3. A count of 12 is held to 10 and
    // reaches the maximum; from then on the counter stays full, and the later 5 changes neither
    // bar nor number.
    const Row rows[] = {{3, 21.3f, "3"}, {7, 49.7f, "7"}, {12, 71, "10"}, {5, 71, "10"}};
    for (const Row& row : rows) {
        counter->setCount(row.count);
        EXPECT_NEAR(counter->getBar()->getContentSize().width, row.bar, 1e-3) << row.count;
        EXPECT_EQ(counter->getLabel()->getString(), row.shown) << row.count;
    }
    EXPECT_EQ(reports, 1);
    // With a maximum of 0 the number is held to 0, and this must not count as having reached it.
    CoinCounter2* none = CoinCounter2::create(0);
    none->setCount(4);
    EXPECT_EQ(none->getLabel()->getString(), "0");
    EXPECT_FALSE(none->isReached());
}

TEST_F(HudWidgetsTest, ChargePicturesAndTheMaskedGunGauge) {
    IconBattery* battery = IconBattery::create(0.4f);
    EXPECT_FLOAT_EQ(battery->getValue(), 0.4f);
    // The battery's value is bounded below only: -1 becomes 0, while 1.5 is kept.
    battery->setValue(-1);
    EXPECT_FLOAT_EQ(battery->getValue(), 0);
    battery->setValue(1.5f);
    EXPECT_FLOAT_EQ(battery->getValue(), 1.5f);

    IconPowerBank* bank = IconPowerBank::create(50);
    // The power bank is handed to the autorelease pool by the test itself, unlike the other
    // widgets here. Its value is a percentage, so 50 scales the bar's height to 0.5.
    bank->autorelease();
    EXPECT_FLOAT_EQ(bank->getBar()->getScaleY(), 0.5f);

    GunIndicator* gun = GunIndicator::create();
    gun->setData(0.3f, 1);
    EXPECT_FALSE(gun->getWaterBar()->isVisible());
    EXPECT_TRUE(gun->getLavaBar()->isVisible());
    // Kind 2 leaves the lava bar showing, as on the water gun gauge, and the water bar takes the
    // new value although it is not the one chosen.
    gun->setData(0.6f, 2);
    EXPECT_TRUE(gun->getLavaBar()->isVisible());
    EXPECT_FLOAT_EQ(gun->getWaterBar()->getScaleX(), 0.6f);
}

}  // namespace
