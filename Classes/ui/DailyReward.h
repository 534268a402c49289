// The world map's daily reward: a ten-day streak of rewards (coins on most
// days, a pass card on days 5, 8 and 10), one claim a day judged on the
// service date, and an optional rewarded video for extra coins.
//
// Dates are "year/month/day" texts. They are compared as texts to find the
// same day and read as numbers to find the next day; a text of any other
// shape is never the next day, so the streak starts again.
//
// Reports: (0, 0) closed; (1001, 0) today's reward was claimed and stored;
// (1002, 0) the video button; (1003, pass card id) a future pass-card day
// was touched.
#pragma once

#include <string>

#include "Classes/ui/DialogBox.h"
#include "framework/scene/Delayer.h"

class DailyRewardItem;

class DailyReward : public DialogBox {
public:
    static constexpr int CODE_CLAIMED = 1001;
    static constexpr int CODE_VIDEO = 1002;
    static constexpr int CODE_DESCRIPTION = 1003;
    static constexpr int DAYS = 10;
    static constexpr float WIDTH = 530;
    static constexpr float HEIGHT = 414;
    /// No video offer above this coin total.
    static constexpr int VIDEO_MAX_COINS = 70000;
    /// The bag-full notice: place, and when it fades and goes, s.
    static constexpr float FULL_X = 365;
    static constexpr float FULL_Y = 170;
    static constexpr float FULL_FADE_AFTER = 2;
    static constexpr float FULL_FADE = 0.5f;
    static constexpr float FULL_REMOVE_AFTER = 3;
    /// Text-table id of the video button.
    static constexpr int VIDEO_TEXT_ID = 37;

    /// The kind and value of each day (day n at index n - 1).
    static constexpr int KINDS[DAYS] = {1, 1, 1, 1, 2, 1, 1, 2, 1, 2};
    static constexpr int VALUES[DAYS] = {20, 30, 40, 50, 0, 100, 200, 0, 300, 0};

    /// Autoreleased. Applies the streak rules at once (a broken streak is
    /// written to the save).
    static DailyReward* create(const std::string& today, const std::string& lastClaimDate);

    /// Today is the calendar day after the last claim date.
    bool isNextDay() const;
    static bool isNextDay(const std::string& today, const std::string& last);
    /// Days in a month (February by divisibility of the year by 4 only).
    static int getNumDays(int month, int year);
    void claimReward(DailyRewardItem* item);
    void showFull();
    void showDescription(DailyRewardItem* item);
    /// Advances the dialog's own delayer.
    void update(float dt) override;

    int getDay() const { return day_; }
    bool isClaimedToday() const { return claimedToday_; }
    DailyRewardItem* getItem(int index) const { return index >= 0 && index < DAYS ? items_[index] : nullptr; }
    engine::Node* getFullNotice() const { return fullNotice_; }
    engine::ui::Button* getVideoButton() const { return videoButton_; }

private:
    DailyReward() = default;
    bool initReward(const std::string& today, const std::string& lastClaimDate);
    void applyStreakRules();
    void createCells();
    void createLine(int index, DailyRewardItem* item);
    void createVideoOffer();

    Delayer delayer_;
    int day_ = 1;
    bool claimedToday_ = false;
    std::string today_;
    std::string lastClaimDate_;
    engine::Node* fullNotice_ = nullptr;
    DailyRewardItem* items_[DAYS] = {};
    engine::ui::Button* videoButton_ = nullptr;
};
