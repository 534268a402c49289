// The race challenge: reach the finish before the time runs out. A
// difficulty sets the limit (`time`, `time1`, `time0` of the description)
// and the completion bonus; a count-in of 3, 2, 1 starts the clock; time
// pickups add seconds; check points are off; portable check points and the
// vanishing item are forbidden. The clock carries on through doors.
#pragma once

#include "Classes/challenge/LevelBonus.h"

class LevelRaceStopWatch;

class LevelRace : public LevelBonus {
public:
    static constexpr int TEXT_TIME_UP = 102;
    static constexpr int TEXT_FORBIDDEN_USED = 103;
    /// Seconds used when a race map's description has no `time`.
    static constexpr int DEFAULT_TIME = 60;
    /// The most a map's time pickup can give (a day), so the clock's
    /// seconds stay within their number.
    static constexpr int MAX_TIME = 24 * 60 * 60;
    /// The clock shows the limit this long before it counts down (s).
    static constexpr float GRACE = 2;
    static constexpr int TICK_FROM = 29;
    static constexpr float WATCH_FROM_RIGHT = 70;
    static constexpr float WATCH_FROM_TOP = 100;
    static constexpr float COUNT_FONT = 180;
    static constexpr float COUNT_SECONDS = 0.8f;
    static constexpr float COUNT_SHRINK = 0.8f;
    static constexpr float COUNT_REMOVE_AFTER = 0.9f;
    static constexpr float PICKUP_FONT = 32;
    static constexpr float PICKUP_RISE = 80;

    /// The difficulty applied when the start-of-level flow does not run
    /// (only tester mode sets it), and the last chosen limit and bonus: they
    /// last for the whole run of the program.
    static int selDifficulty;
    static int selTime;
    static int selBonus;

    explicit LevelRace(const LevelConfig& config);

    InterLevel& getInterLevel() override;
    void setInterlevel(const InterLevel& record) override;
    int getMode() override;
    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& properties) override;
    bool heroPick(PickableItem* item) override;
    void updatePlay(float dt) override;
    void onAfterItemUse(int type) override;
    void createGUI() override;
    void onWatergunIndicatorAdded(WaterGunCounter* gauge) override;
    void showRules() override;
    bool checkRuleShow() override;
    void onDifficultySelected(int difficulty) override;

    void showCounting();
    /// A chooser of its own over a black layer; OK keeps the choice and
    /// opens `showRules2`. (The start-of-level flow uses the base's chooser.)
    void showDiffSelect();
    /// The kept choice's limit and bonus, then the rules; closing them starts the count-in.
    void showRules2();
    /// The clock and the labels of `seconds` more (what a time pickup shows).
    void addTime(int seconds);
    void showCount(int n);
    void updateClock(bool tick);
    /// "mm:ss" (75 gives 01:15).
    static std::string getTimeFormat(int seconds);
    /// The description's limits: `time`, and `time1`, `time0` or their
    /// defaults from it.
    static int normalTimeOf(int time);
    static int easyTimeOf(int time);

    int getShownSeconds() const { return shownSeconds; }
    float getTimeLeft() const { return timeLeft; }
    int getTimeEasy() const { return timeEasy; }
    int getTimeNormal() const { return timeNormal; }
    int getTimeHard() const { return timeHard; }
    LevelRaceStopWatch* getStopWatch() const { return stopWatch; }

private:
    void readTimes();

    int shownSeconds = 0;
    float timeLeft = 0;
    LevelRaceStopWatch* stopWatch = nullptr;
    int timeEasy = 0;
    int timeNormal = 0;
    int timeHard = 0;
};
