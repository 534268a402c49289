/*
 * Works out which day of the streak is open and lays the days out as two rows of cells, with a
 * video offer below when one is due. `applyStreakRules` has to run before `createCells`, because
 * the cells take their states from `day_` and `claimedToday_`. A tapped claim button leads to
 * `claimReward`, which pays into the save, stores date and day, and reports to the owner. A pass
 * card that finds the bag full brings up a notice instead, timed by `delayer_`, which moves only
 * while `update` runs.
 */
#include "Classes/ui/DailyReward.h"

#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/ui/DailyRewardItem.h"
#include "engine/actions/ActionInterval.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/analytics/EventTracker.h"
#include "framework/audio/MediaMap.h"

namespace {

constexpr int LAST_DAY = DailyReward::DAYS;
constexpr int ROW = 5;
constexpr float TOP_ROW_Y = 78;
constexpr float BOTTOM_ROW_Y = -22;
// Columns are 96 px apart. Both rows share them, the bottom row in reverse.
constexpr float COLUMN_X[ROW] = {-200, -104, -8, 88, 184};
/// The pass-card days (indices) that describe themselves when touched.
constexpr int PASS_INDICES[] = {4, 7, 9};
const engine::Vec2 TURN_LINE_OFFSET(20, 0);
const engine::Vec2 TURN_BOLD_LINE_OFFSET(20, 4);
const engine::Size SEPARATOR_SIZE(430, 2);
constexpr float SEPARATOR_Y = -90;
const engine::Vec2 VIDEO_BUTTON(136, -160);
const engine::Vec2 VIDEO_ICON_OFFSET(-87, 19);
const engine::Vec2 SACK_POSITION(-200, -150);
const engine::Vec2 OFFER_TEXT_OFFSET(100, 0);
constexpr float OFFER_TEXT_SIZE = 24;
const engine::Vec2 FULL_PICTURE_OFFSET(-8, -52);
constexpr int MONTHS = 12;
constexpr int FEBRUARY = 2;

/// "year/month/day" as three decimal numbers; false for any other shape.
bool readDate(const std::string& text, int* year, int* month, int* day) {
    const std::vector<std::string> pieces = Util::splitAll(text, '/');
    return pieces.size() == 3 && Util::readDecimal(pieces[0], year) && Util::readDecimal(pieces[1], month) &&
           Util::readDecimal(pieces[2], day);
}

void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

}  // namespace

DailyReward* DailyReward::create(const std::string& today, const std::string& lastClaimDate) {
    auto* dialog = new DailyReward();
    if (!dialog->initReward(today, lastClaimDate)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool DailyReward::initReward(const std::string& today, const std::string& lastClaimDate) {
    if (!initDialog("Reward", WIDTH, HEIGHT)) return false;
    today_ = today;
    lastClaimDate_ = lastClaimDate;
    scheduleUpdate();
    applyStreakRules();
    createCells();
    createVideoOffer();
    return true;
}

// With day 4 stored, a claim dated today shows day 4 as claimed, and one dated yesterday opens day
// 5. Any other date starts again at day 1, and so does a finished streak: day 10 claimed yesterday
// fails the `stored < LAST_DAY` test. Without the check for an empty today, two empty dates would
// pass as a claim.
void DailyReward::applyStreakRules() {
    GData* data = GData::getInstance();
    const int stored = data->getDailyNum();
    claimedToday_ = false;
    // A stored day outside the streak (a damaged save) restarts it.
    if (stored >= 1 && stored <= LAST_DAY && !today_.empty() && today_ == lastClaimDate_) {
        day_ = stored;
        claimedToday_ = true;
    } else if (stored >= 1 && stored < LAST_DAY && isNextDay()) {
        // The new day is not saved until it is claimed, so opening the dialog again on the same
        // day works out the same result.
        day_ = stored + 1;
    } else {
        day_ = 1;
        data->setDailyNum(1);
        data->setDailyRewardDate("");
    }
}

int DailyReward::getNumDays(int month, int year) {
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    if (month == FEBRUARY) return year % 4 != 0 ? 28 : 29;
    return 31;
}

bool DailyReward::isNextDay() const { return isNextDay(today_, lastClaimDate_); }

// Capitals hold today's date, small letters the last claim's. The three tests cover a step within
// a month, over a month's end and over a year's end: 2024/2/29 to 2024/3/1 passes the second,
// 2023/12/31 to 2024/1/1 the third. An equal or later last date fails them all.
bool DailyReward::isNextDay(const std::string& today, const std::string& last) {
    int Y = 0, M = 0, D = 0, y = 0, m = 0, d = 0;
    if (!readDate(today, &Y, &M, &D) || !readDate(last, &y, &m, &d)) return false;
    if (Y == y && M == m && D - d == 1) return true;
    if (Y == y && M - m == 1 && D == 1 && d == getNumDays(m, Y)) return true;
    return Y - y == 1 && M == 1 && m == MONTHS && D == 1 && d == 31;
}

void DailyReward::createCells() {
    for (int i = 0; i < DAYS; ++i) {
        const int dayOfCell = i + 1;
        int state = DailyRewardItem::STATE_FUTURE;
        // With day 4 open, cells 1 to 3 are done, 4 is today and 5 to 10 are future. Once it is
        // claimed, cell 4 is done too and no cell is today's, so none gets a claim button.
        if (dayOfCell < day_ || (dayOfCell == day_ && claimedToday_)) {
            state = DailyRewardItem::STATE_DONE;
        } else if (dayOfCell == day_) {
            state = DailyRewardItem::STATE_TODAY;
        }
        DailyRewardItem* item = DailyRewardItem::create(KINDS[i], VALUES[i], state);
        const bool topRow = i < ROW;
        // The path doubles back: index 5 takes column 4 (x = 184), right under index 4, and index
        // 9 ends at column 0 (x = -200).
        item->setPosition(topRow ? COLUMN_X[i] : COLUMN_X[DAYS - 1 - i], topRow ? TOP_ROW_Y : BOTTOM_ROW_Y);
        item->setCallback([this](engine::Node* node, int code, int) {
            auto* cell = static_cast<DailyRewardItem*>(node);
            if (code == DailyRewardItem::CODE_CLAIM) {
                claimReward(cell);
            } else if (code == DailyRewardItem::CODE_DESCRIPTION) {
                showDescription(cell);
            }
        });
        if (state == DailyRewardItem::STATE_TODAY) item->createClaimButton();
        // The index is zero-based, so `day_` itself is the index of the following day: with day 4
        // open, index 4 is day 5. On day 10 no cell matches and there is no note.
        if (i == day_) item->createTomorrowLabel(topRow);
        if (state == DailyRewardItem::STATE_FUTURE) {
            // `PASS_INDICES` must be kept in step with the 2s in `KINDS`. An index of another kind
            // would take touches, but `showDescription` would drop them.
            for (int pass : PASS_INDICES) {
                if (i == pass) item->enableDescription();
            }
        }
        // The line copies the cell's position and reads its state, so the cell has to be placed
        // first.
        createLine(i, item);
        addChild(item);
        items_[i] = item;
    }
}

// Draws the link from this cell to the next, bold once this day is done. The last day has no next
// cell and gets none.
void DailyReward::createLine(int index, DailyRewardItem* item) {
    if (index == DAYS - 1) return;
    const bool bold = item->getState() == DailyRewardItem::STATE_DONE;
    engine::Sprite* line = nullptr;
    // Index 4 ends the top row, where the path turns down to the bottom row with a picture and
    // offsets of its own.
    if (index == ROW - 1) {
        line = engine::Sprite::create(bold ? "images/daily_line2_bold.png" : "images/daily_line2.png");
        line->setAnchorPoint(engine::Vec2(0, 1));
        line->setPosition(item->getPosition() + (bold ? TURN_BOLD_LINE_OFFSET : TURN_LINE_OFFSET));
    } else {
        line = engine::Sprite::create(bold ? "images/daily_line_bold.png" : "images/daily_line.png");
        // Top-row lines start at the cell and run right; bottom-row lines are anchored at their
        // right end and run left, following the reversed order.
        line->setAnchorPoint(index < ROW ? engine::Vec2(0, 0.5f) : engine::Vec2(1, 0.5f));
        line->setPosition(item->getPosition());
    }
    // Behind every cell.
    line->setLocalZOrder(-1);
    addChild(line);
}

void DailyReward::createVideoOffer() {
    GData* data = GData::getInstance();
    // A total of exactly 70000 still gets the offer. Without an offer `videoButton_` stays null,
    // and so does the result of `getVideoButton`.
    if (!Settings::videoReady || !data->isGameMapTimeOK(Settings::gameMapCoinsRewardinterval) ||
        data->getTotalCoins() > VIDEO_MAX_COINS) {
        return;
    }
    // Nine-slice so that the line stretches to its size.
    engine::Sprite* separator = engine::Scale9Sprite::create(engine::Rect(1, 0, 6, 2), "images/setting_separator.png");
    separator->setContentSize(SEPARATOR_SIZE);
    separator->setPosition(0, SEPARATOR_Y);
    addChild(separator);
    videoButton_ = Settings::createButton3(Lang::getInstance()->getText(VIDEO_TEXT_ID));
    Settings::fitOfferButton(videoButton_);
    videoButton_->setName("video");
    videoButton_->setPosition(VIDEO_BUTTON);
    videoButton_->addClickEventListener([this](engine::Ref*) {
        // Disabled before the report, so that a second tap cannot ask for another video. Nothing
        // in this class enables it again.
        videoButton_->setEnabled(false);
        call(CODE_VIDEO, 0);
    });
    addChild(videoButton_);
    engine::Sprite* icon = engine::Sprite::create("images/video_icon.png");
    icon->setPosition(VIDEO_BUTTON + VIDEO_ICON_OFFSET);
    addChild(icon);
    engine::Sprite* sack = engine::Sprite::create("images/coin_sack_small.png");
    sack->setPosition(SACK_POSITION);
    addChild(sack);
    const bool indonesian = Lang::getInstance()->getLang() == 1;
    engine::Label* offer = makeText(
        "+" + Util::to_string(Settings::gameMapCoinsReward) + (indonesian ? " koin?" : " coins?"), OFFER_TEXT_SIZE);
    offer->setName("offer");
    offer->setPosition(SACK_POSITION + OFFER_TEXT_OFFSET);
    addChild(offer);
}

void DailyReward::claimReward(DailyRewardItem* item) {
    GData* data = GData::getInstance();
    if (item->getKind() == DailyRewardItem::KIND_PASS) {
        // Checked before anything is stored, so a full bag leaves the day unclaimed and its button
        // working for another try.
        if (data->isItemFull()) {
            showFull();
            return;
        }
        playSound("abs-double_coins");
        if (auto* tracker = Kerno::EventTracker::getInstance()) tracker->trackEvent("get_pass_card", 1);
        data->addItem(PickableItem::PASS);
    } else {
        data->addTotalCoins(item->getValue());
        playSound("abs-double_coins");
    }
    // Date and day are saved together, as `applyStreakRules` needs both to recognise the claim at
    // the next opening.
    data->setDailyRewardDate(today_);
    data->setDailyNum(day_);
    // One claim a day: the owner replaces the dialog on the report.
    if (engine::ui::Button* claim = item->getClaimButton()) claim->setTouchEnabled(false);
    claimedToday_ = true;
    // Kept last, so that no member is touched after the owner has reacted.
    call(CODE_CLAIMED, 0);
}

void DailyReward::showFull() {
    // One notice at a time: further taps while it is up neither stack pictures nor restart its
    // timers.
    if (fullNotice_) return;
    fullNotice_ = engine::Node::create();
    fullNotice_->setName("full");
    // Lets the fade, which runs on the parent node, reach both pictures.
    fullNotice_->setCascadeOpacityEnabled(true);
    fullNotice_->setPosition(FULL_X, FULL_Y);
    fullNotice_->addChild(engine::Sprite::createWithSpriteFrameName("bag2.png"));
    engine::Sprite* full = engine::Sprite::create("images/full.png");
    full->setPosition(FULL_PICTURE_OFFSET);
    fullNotice_->addChild(full);
    addChild(fullNotice_);
    playSound("item_full");
    engine::Node* notice = fullNotice_;
    // The plain pointer is still good here: the fade starts at 2 s and ends at 2.5 s, and the
    // notice is removed at 3 s. Keep that order when changing the times.
    delayer_.addDelay(FULL_FADE_AFTER, [notice] { notice->runAction(engine::FadeOut::create(FULL_FADE)); });
    delayer_.addDelay(FULL_REMOVE_AFTER, [this] {
        if (fullNotice_) fullNotice_->removeFromParent();
        // Clearing the pointer allows the next notice.
        fullNotice_ = nullptr;
    });
}

void DailyReward::showDescription(DailyRewardItem* item) {
    if (item->getKind() == DailyRewardItem::KIND_PASS) call(CODE_DESCRIPTION, PickableItem::PASS);
}

void DailyReward::update(float dt) { delayer_.update(dt, false); }
