/*
 * Checks the daily reward dialog from its date arithmetic to the claim. A test stores a streak day
 * and a claim date in GData and opens a dialog with a made-up date for today; the dialog works out
 * the current day from them, draws its ten cells and writes the claim back to GData. What the
 * owner has to do arrives through the callback and is collected in one list, so a test can also
 * prove that nothing was reported. No test depends on the real date.
 */
#include "Classes/ui/DailyReward.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/hero/PickableItem.h"
#include "Classes/ui/DailyRewardItem.h"
#include "Classes/ui/ScreenFixture.h"
#include "engine/ui/Button.h"

namespace {

class DailyRewardTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        start(0);
    }
    /// The stored streak day and claim date, then a dialog opened today.
    DailyReward* open(int storedDay, const std::string& last, const std::string& today) {
        GData* data = GData::getInstance();
        data->setDailyNum(storedDay);
        data->setDailyRewardDate(last);
        DailyReward* dialog = DailyReward::create(today, data->getDailyRewardDate());
        dialog->setPosition(480, 270);
        dialog->setCallback([this](engine::Node*, int code, int arg) { reports_.push_back({code, arg}); });
        screen()->addOverlayChild(dialog);
        step();
        return dialog;
    }
    std::vector<std::pair<int, int>> reports_;
};

TEST_F(DailyRewardTest, NextDayAcrossMonthsYearsAndLeapFebruaryAndOnlyInTheExactShape) {
    struct Case {
        const char* today;
        const char* last;
        bool next;
    };
    // The last day of a month must lead to the first of the next, so 2024/2/28 is not followed by
    // 3/1 in a leap year, and 4/31 fails because that day does not exist. Leading zeros are
    // accepted; spaces, signs, missing or extra parts and a number too large are refused.
    const Case cases[] = {
        {"2024/3/2", "2024/3/1", true},   {"2024/4/1", "2024/3/31", true},  {"2024/3/1", "2024/2/28", false},
        {"2024/3/1", "2024/2/29", true},  {"2023/3/1", "2023/2/28", true},  {"2024/1/1", "2023/12/31", true},
        {"2024/5/1", "2024/4/30", true},  {"2024/5/1", "2024/4/31", false}, {"2024/3/3", "2024/3/1", false},
        {"2024/3/1", "2024/3/2", false},  {"2024/3/2", "", false},          {"", "2024/3/1", false},
        {"2024/03/02", "2024/3/1", true}, {"2024/3", "2024/3/1", false},    {"2024/3/2/1", "2024/3/1", false},
        {"2024/3/x", "2024/3/1", false},  {"2024/3/ 2", "2024/3/1", false}, {"2024/3/-2", "2024/3/1", false},
        {"2024//2", "2024/3/1", false},   {"2024/3/2", "2024/3/1 ", false}, {"2024/3/99999999999", "2024/3/1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DailyReward::isNextDay(c.today, c.last), c.next) << c.last << " -> " << c.today;
    }
    EXPECT_EQ(DailyReward::getNumDays(2, 2024), 29);
    EXPECT_EQ(DailyReward::getNumDays(2, 2023), 28);
    EXPECT_EQ(DailyReward::getNumDays(11, 2024), 30);
    EXPECT_EQ(DailyReward::getNumDays(12, 2024), 31);
}

TEST_F(DailyRewardTest, TheStreakGoesOnOverConsecutiveDaysAndRestartsOtherwise) {
    struct Case {
        int storedDay;
        const char* last;
        const char* today;
        int day;
        bool claimed;
        bool resetWritten;
    };
    // A reset writes day 1 and an empty date at once, while going on to the next day writes
    // nothing before the claim: stored day 3 shows day 4 but stays 3. The date 2024/03/05 is
    // neither the same text as 2024/3/5 nor the day after it, so it restarts the streak.
    const Case cases[] = {
        {1, "", "2024/3/1", 1, false, true},            // first opening ever
        {3, "2024/3/31", "2024/4/1", 4, false, false},  // next day
        {3, "2024/3/31", "2024/3/31", 3, true, false},  // already claimed today
        {10, "2024/3/1", "2024/3/2", 1, false, true},   // after day 10
        {4, "2024/3/1", "2024/3/3", 1, false, true},    // a gap
        {4, "2024/3/5", "2024/3/4", 1, false, true},    // a date going back
        {4, "2024/3/5", "2024/03/05", 1, false, true},  // same day written differently
        {4, "2024-3-5", "2024-3-6", 1, false, true},    // not a date at all
        {0, "2024/3/5", "2024/3/6", 1, false, true},    // a damaged stored day
    };
    for (const Case& c : cases) {
        DailyReward* dialog = open(c.storedDay, c.last, c.today);
        EXPECT_EQ(dialog->getDay(), c.day) << c.last << " -> " << c.today;
        EXPECT_EQ(dialog->isClaimedToday(), c.claimed) << c.last << " -> " << c.today;
        GData* data = GData::getInstance();
        if (c.resetWritten) {
            EXPECT_EQ(data->getDailyNum(), 1);
            EXPECT_EQ(data->getDailyRewardDate(), "");
        } else {
            EXPECT_EQ(data->getDailyNum(), c.storedDay);
            EXPECT_EQ(data->getDailyRewardDate(), c.last);
        }
    }
}

TEST_F(DailyRewardTest, CellsShowPastTodayAndFutureWithTomorrowsNote) {
    DailyReward* dialog = open(4, "2024/3/4", "2024/3/5");
    ASSERT_EQ(dialog->getDay(), 5);
    for (int i = 0; i < DailyReward::DAYS; ++i) {
        const DailyRewardItem* item = dialog->getItem(i);
        // Cells count from 0 and days from 1, so day 5 is cell 4, the four before it are done and
        // cell 5 is tomorrow.
        const int expected = i < 4 ? DailyRewardItem::STATE_DONE
                                   : (i == 4 ? DailyRewardItem::STATE_TODAY : DailyRewardItem::STATE_FUTURE);
        EXPECT_EQ(item->getState(), expected) << i;
        EXPECT_EQ(item->getClaimButton() != nullptr, i == 4) << i;
        EXPECT_EQ(item->hasTomorrowNote(), i == 5) << i;
        // Future pass-card days describe themselves; the others do not.
        EXPECT_EQ(item->hasDescription(), i == 7 || i == 9) << i;
    }
    // Day 6 opens the bottom row, under day 5.
    EXPECT_EQ(dialog->getItem(5)->getPositionX(), dialog->getItem(4)->getPositionX());
    EXPECT_LT(dialog->getItem(5)->getPositionY(), dialog->getItem(4)->getPositionY());

    // On day 10 there is no cell after today's, so the note must not appear anywhere.
    DailyReward* last = open(9, "2024/3/4", "2024/3/5");
    ASSERT_EQ(last->getDay(), 10);
    for (int i = 0; i < DailyReward::DAYS; ++i) EXPECT_FALSE(last->getItem(i)->hasTomorrowNote()) << i;
}

TEST_F(DailyRewardTest, ClaimingCoinsStoresTheDayAndReportsOnce) {
    GData::getInstance()->setTotalCoins(5);
    DailyReward* dialog = open(2, "2024/3/4", "2024/3/5");
    ASSERT_EQ(dialog->getDay(), 3);
    // Tapped twice to show that the second tap pays nothing: day 3 gives 40 coins once, 5 + 40 =
    // 45, and one report.
    tapNode(dialog->getItem(2)->getClaimButton());
    tapNode(dialog->getItem(2)->getClaimButton());
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), 5 + 40);
    EXPECT_EQ(GData::getInstance()->getDailyNum(), 3);
    EXPECT_EQ(GData::getInstance()->getDailyRewardDate(), "2024/3/5");
    EXPECT_EQ(reports_, (std::vector<std::pair<int, int>>{{DailyReward::CODE_CLAIMED, 0}}));
    // The world map's fresh dialog shows the day as claimed.
    DailyReward* again = open(3, "2024/3/5", "2024/3/5");
    EXPECT_TRUE(again->isClaimedToday());
    EXPECT_EQ(again->getItem(2)->getState(), DailyRewardItem::STATE_DONE);
    EXPECT_EQ(again->getItem(2)->getClaimButton(), nullptr);
}

TEST_F(DailyRewardTest, APassCardGoesIntoTheBagUnlessItIsFull) {
    DailyReward* dialog = open(4, "2024/3/4", "2024/3/5");
    GData* data = GData::getInstance();
    // Fills the bag through GData's own limit, so the test holds whatever that limit is.
    for (int i = 0; !data->isItemFull(); ++i) data->addItem(1);
    tapNode(dialog->getItem(4)->getClaimButton());
    EXPECT_TRUE(reports_.empty());
    // A refused claim leaves the stored date alone, so the day can still be claimed after the
    // player makes room.
    EXPECT_EQ(data->getDailyRewardDate(), "2024/3/4");
    ASSERT_NE(dialog->getFullNotice(), nullptr);
    run(3.1f);
    EXPECT_EQ(dialog->getFullNotice(), nullptr);
    EXPECT_TRUE(dialog->getItem(4)->getClaimButton()->isTouchEnabled());

    dialog = open(4, "2024/3/4", "2024/3/5");
    // Empties the bag by replacing the data while the dialog is open. The claim below can only
    // reach the new instance if the dialog asks for it at the tap. The streak day is set again
    // because it went with the old data.
    GData::destroyInstance();
    data = GData::getInstance();
    data->setDailyNum(4);
    tapNode(dialog->getItem(4)->getClaimButton());
    EXPECT_EQ(reports_, (std::vector<std::pair<int, int>>{{DailyReward::CODE_CLAIMED, 0}}));
    EXPECT_EQ(data->getDailyNum(), 5);
    EXPECT_TRUE(hostWasAsked("trackEvent(get_pass_card)"));
}

TEST_F(DailyRewardTest, AFuturePassDayDescribesItself) {
    DailyReward* dialog = open(1, "", "2024/3/5");
    // Cell 7 is a future pass day and reports its kind. Cell 6 is a future day without a
    // description, so its tap must add nothing to the list.
    tapNode(dialog->getItem(7));
    tapNode(dialog->getItem(6));
    EXPECT_EQ(reports_, (std::vector<std::pair<int, int>>{{DailyReward::CODE_DESCRIPTION, PickableItem::PASS}}));
}

TEST_F(DailyRewardTest, TheVideoOfferNeedsAReadyVideoTheIntervalAndAModestCoinTotal) {
    Settings::videoReady = false;
    EXPECT_EQ(open(1, "", "2024/3/5")->getVideoButton(), nullptr);
    Settings::videoReady = true;
    // The limit is inclusive: 70001 coins hide the offer and 70000 still allow it.
    GData::getInstance()->setTotalCoins(70001);
    EXPECT_EQ(open(1, "", "2024/3/5")->getVideoButton(), nullptr);
    GData::getInstance()->setTotalCoins(70000);
    DailyReward* dialog = open(1, "", "2024/3/5");
    ASSERT_NE(dialog->getVideoButton(), nullptr);
    tapNode(dialog->getVideoButton());
    EXPECT_EQ(reports_, (std::vector<std::pair<int, int>>{{DailyReward::CODE_VIDEO, 0}}));
    // The button is disabled after one tap, so a second video can't be asked for from the same
    // dialog.
    EXPECT_FALSE(dialog->getVideoButton()->isEnabled());
}

}  // namespace
