/*
 * Runs a race clock held in two fields: timeLeft, the exact float that updatePlay lowers, and
 * shownSeconds, the whole number on the stop watch. build creates the watch and reads three limits
 * from the map description, onDifficultySelected applies one of them with its bonus, and the
 * count-in keeps the level paused until play begins. Time items raise both fields, and the level
 * fails once shownSeconds drops below 1. The applied limit and bonus also go into statics, from
 * which a later instance starts, while the InterLevel record carries timeLeft itself.
 */
#include "Classes/challenge/LevelRace.h"

#include <algorithm>
#include <cmath>

#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "Classes/challenge/ChallengeDifficulty.h"
#include "Classes/level/LevelMode.h"
#include "Classes/challenge/LevelRaceStopWatch.h"
#include "Classes/challenge/RuleDialog.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/ui/DifficultySelect.h"
#include "Classes/ui/ItemCounterContainer.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

const engine::Color4B TEXT_COLOUR(226, 229, 135, 255);
constexpr float ITEM_COLUMN_FROM_RIGHT = 10;
constexpr float ITEM_COLUMN_FROM_TOP = 132;
constexpr float WHISTLE_VOLUME = 0.5f;
constexpr int PICKUP_Z = 100;
constexpr float PICKUP_SECONDS = 1;
constexpr float PICKUP_FLOAT = 50;
constexpr float BADGE_AFTER = 0.2f;
constexpr float BADGE_FADE_AFTER = 2;
constexpr float BADGE_FADE = 1;
const engine::Vec2 BADGE_OFFSET(0, -50);
constexpr int OUTLINE = 2;

void playSound(const char* key, float volume = 1) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, volume, 0);
}

/// The limit rounded up to a multiple of 5 after the factor.
int limitOf(int time, double factor) {
    // The product loses its fraction before the rounding up: 45 * 1.3 = 58.5 becomes 58 and then
    // 60, but 27 * 1.3 = 35.1 becomes 35 and stays 35, not 40.
    const auto scaled = static_cast<int>(static_cast<double>(time) * factor);
    return static_cast<int>(std::ceil(static_cast<float>(scaled) / 5.0f)) * 5;
}

/// A whole number of seconds from the description; `fallback` when missing.
int secondsOf(const pugi::xml_node& root, const char* key, int fallback, const std::string& map) {
    // A missing child and an empty one both read as "", so both take the fallback silently; only
    // text that is not a number is logged.
    const char* text = root.child_value(key);
    if (*text == '\0') return fallback;
    int value = 0;
    if (Util::readDecimal(text, &value)) return value;
    engine::logOnce("race %s: %s \"%s\" is not a number; %d is used", map.c_str(), key, text, fallback);
    return fallback;
}

}  // namespace

int LevelRace::selDifficulty = -1;
// 0 means that no limit has been applied yet in this run, which build tests for.
int LevelRace::selTime = 0;
int LevelRace::selBonus = 0;

LevelRace::LevelRace(const LevelConfig& config) : LevelBonus(config) {
    if (Settings::testerMode) {
        selDifficulty = ChallengeDifficulty::PRO;
    } else {
        showDifficultyChooser = true;
    }
}

int LevelRace::getMode() { return LevelMode::RACE; }

int LevelRace::normalTimeOf(int time) { return limitOf(time, 1.3); }
int LevelRace::easyTimeOf(int time) { return limitOf(time, 1.75); }

std::string LevelRace::getTimeFormat(int seconds) {
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    // Minutes get their leading zero below 600 s and are never split into hours: 605 gives 10:05
    // and 86400 gives 1440:00.
    return (seconds < 600 ? "0" : "") + Util::to_string(minutes) + ":" + (rest <= 9 ? "0" : "") + Util::to_string(rest);
}

void LevelRace::build() {
    stopWatch = LevelRaceStopWatch::create();
    stopWatch->setPosition(getWidth() - WATCH_FROM_RIGHT, getHeight() - WATCH_FROM_TOP);
    addOverlayChild(stopWatch);
    LevelBonus::build();
    // Check points stay in the entity list, but hidden and without collision, so the hero cannot
    // touch them.
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::CHECKPOINT) continue;
        e->setVisible(false);
        e->setCollision(false);
    }
    readTimes();
    // A limit applied earlier in this run takes precedence over the map's own time until
    // onDifficultySelected is called again. Without one the race starts on the hard limit and
    // bonusCoins is left as it was.
    if (selTime != 0) {
        shownSeconds = selTime;
        timeLeft = static_cast<float>(selTime) + GRACE;
        bonusCoins = selBonus;
    } else {
        shownSeconds = timeHard;
        timeLeft = static_cast<float>(timeHard) + GRACE;
    }
    updateClock(true);
}

void LevelRace::readTimes() {
    const pugi::xml_node root = levelDoc.child("level");
    // A map without its time would fail at once; it races the default instead.
    if (*root.child_value("time") == '\0') {
        engine::logOnce("race %s: the description has no time; %d s is used", mapFile.c_str(), DEFAULT_TIME);
    }
    // timeHard has to be read first, since the other two defaults are worked out from it. With no
    // times at all the limits are 60, 80 and 105 s.
    timeHard = secondsOf(root, "time", DEFAULT_TIME, mapFile);
    timeNormal = secondsOf(root, "time1", normalTimeOf(timeHard), mapFile);
    timeEasy = secondsOf(root, "time0", easyTimeOf(timeHard), mapFile);
}

bool LevelRace::checkRuleShow() {
    // Copied before the base call, so the count-in below depends on the flag as it was on entry.
    const bool first = Level::isFirstInstance;
    const bool shown = LevelBonus::checkRuleShow();
    if (!shown) {
        // Without the rules nobody picks a difficulty, so the kept one is applied here. The
        // count-in then runs for a first instance only; when the rules are shown, closing their
        // dialog starts it.
        if (selDifficulty != -1) onDifficultySelected(selDifficulty);
        if (first) getDelayer()->addDelay(FLOW_DELAY, [this] { showCounting(); });
    }
    return shown;
}

void LevelRace::onDifficultySelected(int difficulty) {
    // Any value other than COWARD or NORMAL ends up with the hard limit and the highest index of
    // the rewards. The limits must have been read before this call, or they are still 0.
    int limit = timeHard;
    int reward = difficultyRewards[2];
    if (difficulty == ChallengeDifficulty::COWARD) {
        limit = timeEasy;
        reward = difficultyRewards[0];
    } else if (difficulty == ChallengeDifficulty::NORMAL) {
        limit = timeNormal;
        reward = difficultyRewards[1];
    }
    bonusCoins = reward;
    shownSeconds = limit;
    selTime = limit;
    selBonus = reward;
    // This restarts the clock in full, so a call in the middle of a race would give back the time
    // already used.
    timeLeft = static_cast<float>(limit) + GRACE;
    updateClock(true);
}

void LevelRace::showRules() {
    pauseLevel(false, false, true);
    RuleDialog* dialog = RuleDialog::create(shownSeconds);
    dialog->setPosition(getWidth() / 2, getHeight() / 2);
    rulesDialog = dialog;
    dialog->setCallback([this, dialog](engine::Node*, int, int) {
        // Cleared only while it still points to this dialog, so a newer one is not forgotten.
        if (rulesDialog == dialog) rulesDialog = nullptr;
        removeLater(dialog);
        resumeLevel();
        // The count-in pauses the level again by itself. This delay is not marked runOnPause, so
        // resumeLevel has to come before it.
        getDelayer()->addDelay(0, [this] { showCounting(); });
    });
    addOverlayChild(dialog);
}

void LevelRace::showCounting() {
    pauseLevel(false, true, false);
    showCount(3);
    // The level is paused during the count, so each step needs runOnPause; without it the count
    // would stall at 3 and the last step, which resumes the level, would not come.
    getDelayer()->addDelay(1, [this] { showCount(2); })->runOnPause = true;
    getDelayer()->addDelay(2, [this] { showCount(1); })->runOnPause = true;
    getDelayer()
        ->addDelay(3,
                   [this] {
                       playSound("abs-whistle", WHISTLE_VOLUME);
                       if (hero != nullptr) hero->setUncontrollable(false);
                       resumeLevel();
                   })
        ->runOnPause = true;
}

void LevelRace::showCount(int n) {
    engine::Label* label = engine::Label::createWithTTF(Util::to_string(n), FONT, COUNT_FONT);
    label->setTextColor(TEXT_COLOUR);
    label->setPosition(getWidth() / 2, getHeight() / 2);
    label->setName("count");
    label->runAction(engine::Spawn::create(engine::FadeOut::create(COUNT_SECONDS),
                                           engine::ScaleTo::create(COUNT_SECONDS, COUNT_SHRINK)));
    addOverlayChild(label);
    // The fade takes 0.8 s and the label goes at 0.9 s, before the next number appears at 1 s, so
    // two numbers never overlap.
    getDelayer()->addDelay(COUNT_REMOVE_AFTER, [this, label] { removeOverlayChild(label); })->runOnPause = true;
    playSound("abs-ting");
}

void LevelRace::updatePlay(float dt) {
    Level::updatePlay(dt);
    timeLeft -= dt;
    // The shown number changes only when a whole second is crossed. With a limit of 60, timeLeft
    // starts at 62 and the watch stays at 60 for 2 s, then turns to 59 as timeLeft falls below 60.
    // The race is lost when timeLeft falls below 1.
    if (static_cast<int>(timeLeft) < shownSeconds) {
        shownSeconds = static_cast<int>(timeLeft);
        updateClock(true);
    }
    if (shownSeconds < 1) onSpecialFailed(Lang::getInstance()->getText(TEXT_TIME_UP));
}

void LevelRace::updateClock(bool tick) {
    // A long frame can take the count below zero, and a negative number is not drawn.
    if (shownSeconds < 0) return;
    if (stopWatch != nullptr) stopWatch->setTime(shownSeconds);
    if (shownSeconds <= TICK_FROM && tick) playSound("abs-ting");
}

void LevelRace::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                  engine::ValueMap& properties) {
    Level::createOtherObject(name, centre, size, properties);
    if (name != "time") return;
    PickableItem* item = PickableItem::createItem(PickableItem::TIME);
    item->setPosition(centre.x, centre.y - item->getContentSize().height / 2);
    auto it = properties.find("id");
    item->_setTID(it == properties.end() ? -1 : it->second.asInt());
    it = properties.find("time");
    // The clamp keeps a negative value in the map from taking time away; an item without a time
    // adds 0.
    item->setItemParam(it == properties.end() ? 0 : std::clamp(it->second.asInt(), 0, MAX_TIME));
    addEntity(item);
}

bool LevelRace::heroPick(PickableItem* item) {
    // Other items, and a null one, are left to the base; only time items are consumed here.
    if (item == nullptr || item->getItemType() != PickableItem::TIME) return Level::heroPick(item);
    item->onPicked();
    item->setCollision(false);
    removeEntity(item, true);
    playSound("bonus_time");
    addTime(item->getItemParam());
    return true;
}

void LevelRace::addTime(int q) {
    engine::Label* over = engine::Label::createWithTTF(getTimeFormat(q), FONT, PICKUP_FONT);
    over->setTextColor(TEXT_COLOUR);
    if (hero != nullptr) over->setPosition(hero->getPosition() + engine::Vec2(0, PICKUP_RISE));
    getStage()->addChild(over, PICKUP_Z);
    over->runAction(engine::Spawn::create(engine::FadeOut::create(PICKUP_SECONDS),
                                          engine::MoveBy::create(PICKUP_SECONDS, engine::Vec2(0, PICKUP_FLOAT))));
    // Both fields grow by the same amount to stay in step: 40 and 40.6 plus 10 give 50 and 50.6.
    // If only timeLeft grew, the shown number would stand still until the extra time had run out.
    shownSeconds += q;
    timeLeft += static_cast<float>(q);
    getDelayer()->addDelay(BADGE_AFTER, [this, q] {
        engine::Label* badge = engine::Label::createWithTTF("+ " + getTimeFormat(q), FONT, PICKUP_FONT);
        badge->setTextColor(TEXT_COLOUR);
        badge->enableOutline(engine::Color4B(0, 0, 0, 255), OUTLINE);
        if (stopWatch != nullptr) badge->setPosition(stopWatch->getPosition() + BADGE_OFFSET);
        badge->setName("time badge");
        addOverlayChild(badge);
        getDelayer()->addDelay(BADGE_FADE_AFTER, [badge] { badge->runAction(engine::FadeOut::create(BADGE_FADE)); });
    });
}

void LevelRace::showDiffSelect() {
    pauseLevel(false, false, true);
    engine::LayerColor* black = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
    addOverlayChild(black);
    DifficultySelect* chooser =
        DifficultySelect::create(difficultyRewards[0], difficultyRewards[1], difficultyRewards[2]);
    chooser->setPosition(getWidth() / 2, getHeight() / 2);
    chooser->setCallback([this, chooser, black](engine::Node*, int code, int arg) {
        // Other codes from the chooser leave it open and change nothing.
        if (code != DifficultySelect::CODE_CHOSEN) return;
        // Stored before showRules2 runs, because that method reads the choice from here.
        selDifficulty = arg;
        chooser->setVisible(false);
        removeLater(chooser);
        removeOverlayChild(black);
        showRules2();
    });
    addOverlayChild(chooser);
}

void LevelRace::showRules2() {
    // Comes before the dialog is created, so that shownSeconds already holds the chosen limit when
    // it is passed on.
    onDifficultySelected(selDifficulty);
    pauseLevel(false, false, true);
    RuleDialog* dialog = RuleDialog::create(shownSeconds);
    dialog->setPosition(getWidth() / 2, getHeight() / 2);
    dialog->setCallback([this, dialog](engine::Node*, int, int) {
        removeLater(dialog);
        resumeLevel();
        getDelayer()->addDelay(0, [this] { showCounting(); });
    });
    addOverlayChild(dialog);
}

void LevelRace::onAfterItemUse(int type) {
    Level::onAfterItemUse(type);
    if (type == PickableItem::CP_PORT || type == PickableItem::CEMI) failLater(TEXT_FORBIDDEN_USED, true);
}

InterLevel& LevelRace::getInterLevel() {
    InterLevel& record = Level::getInterLevel();
    // The exact float is stored, so the fraction of a second is not lost on the way.
    record.raceTimeLeft = timeLeft;
    return record;
}

void LevelRace::setInterlevel(const InterLevel& record) {
    Level::setInterlevel(record);
    // build and onDifficultySelected both overwrite timeLeft, so the record has to be applied
    // after them. A record of 37.6 shows 37; one taken during the grace time, such as 61.5 for a
    // limit of 60, shows 61.
    timeLeft = record.raceTimeLeft;
    shownSeconds = static_cast<int>(timeLeft);
    if (shownSeconds >= 0 && stopWatch != nullptr) stopWatch->setTime(shownSeconds);
}

void LevelRace::createGUI() {
    Level::createGUI();
    if (itemCounters != nullptr) {
        // Puts the counters 32 px lower than the stop watch's position, which is 100 px from the
        // top.
        itemCounters->setPosition(getWidth() - ITEM_COLUMN_FROM_RIGHT, getHeight() - ITEM_COLUMN_FROM_TOP);
    }
}

// The empty body means that the base's handling of a new gauge does not run in a race.
void LevelRace::onWatergunIndicatorAdded(WaterGunCounter*) {}
