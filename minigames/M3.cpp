/*
 * Runs a match-three game against a progress bar that drains over time and fills as pieces are
 * cleared. board_ holds the rules and piece ids, while items_ maps ids to sprites, so the two have
 * to change together. A drag calls swap(), and checkAfterSwap() then swaps back or clears; clear()
 * leads to drop(), the last landing calls checkLines(), and this repeats until no line is left.
 * state_ ties the delayed steps together and lets a new drag begin only in STATE_READY. A full bar
 * pays coins and starts the next level; an empty one ends the game.
 */
#include "minigames/M3.h"

#include <optional>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/ui/CoinCounter.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/draw/ClippingRectangleNode.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "minigames/M3Item.h"
#include "minigames/MiniGameEvent.h"

namespace {

struct LevelRow {
    int faces;
    // Coins paid when the bar fills.
    int reward;
    // Share of the bar gained per cleared piece: at 0.02, three pieces add 0.06, where 1 is a full
    // bar.
    float gain;
};
/// Levels 1 to 7; level 8 and later use the last row with a faster drain.
constexpr LevelRow LEVELS[] = {{4, 20, 0.02f},  {4, 30, 0.018f}, {5, 50, 0.018f},  {5, 70, 0.016f},
                               {6, 70, 0.016f}, {6, 70, 0.015f}, {7, 100, 0.013f}, {7, 150, 0.013f}};
constexpr int LEVEL_COUNT = 8;
static_assert(sizeof(LEVELS) / sizeof(LEVELS[0]) == LEVEL_COUNT);
constexpr float BASE_DRAIN = 0.02f;
constexpr float DRAIN_PER_LATE_LEVEL = 0.003f;
constexpr int LATE_LEVEL = 7;
// How much narrower the bar's frame is than the board; the reward tag is aligned to the board's
// right edge on that side.
constexpr float BAR_INSET = 136;
constexpr float MESSAGE_SIZE = 60;
constexpr int Z_MESSAGE = 10;
constexpr float BUTTON_GAP = 110;
const engine::Color4B MESSAGE_COLOUR(226, 229, 135, 255);
const engine::Color4B LEVEL_COLOUR(239, 233, 105, 255);
const engine::Color4B REWARD_COLOUR(100, 54, 0, 255);

}  // namespace

M3::M3() : board_([](int faces) { return engine::random(1, faces); }) {
    setName("M3");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET);
    const float w = getWidth();
    const float h = getHeight();

    addBackground(engine::Sprite::create("bgs/intro.jpg"), true, true);
    auto* back = engine::ui::Button::create("images/map_back_btn.png");
    back->setAnchorPoint(engine::Vec2(0, 1));
    back->setPosition(engine::Vec2(10, h - 10));
    back->addClickEventListener([this](engine::Ref*) { pauseLevel(); });
    addOverlayChild(back);
    coinCounter_ = CoinCounter::create();
    coinCounter_->setPosition(engine::Vec2(w - 75, h - 32));
    coinCounter_->setCount(GData::getInstance()->getTotalCoins());
    addOverlayChild(coinCounter_);

    const engine::Size panelSize(M3Board::COLUMNS * CELL, M3Board::ROWS * CELL);
    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName("m3_bg.png", engine::Rect(15, 15, 2, 2));
    panel->setContentSize(panelSize);
    panel->setPosition(engine::Vec2(w / 2, h / 2));
    addChild(panel);
    boardRect_ =
        engine::Rect(w / 2 - panelSize.width / 2, h / 2 - panelSize.height / 2, panelSize.width, panelSize.height);
    auto* clip = engine::ClippingRectangleNode::create(boardRect_);
    addChild(clip);
    // Pieces are placed relative to the board's lower left corner, the same origin the touch code
    // subtracts. The clipping parent cuts off whatever lies outside the board.
    boardNode_ = engine::Node::create();
    boardNode_->setPosition(boardRect_.origin);
    clip->addChild(boardNode_);

    auto* barBg = engine::Scale9Sprite::createWithSpriteFrameName("progress_bg.png", engine::Rect(5, 5, 2, 2));
    barBg->setAnchorPoint(engine::Vec2(0, 0));
    barBg->setContentSize(engine::Size(panelSize.width - BAR_INSET, barBg->getContentSize().height));
    barBg->setPosition(engine::Vec2(boardRect_.getMinX(), boardRect_.getMaxY() + 20));
    addChild(barBg);
    // The bar starts 2 px inside its frame, so a full bar is 4 px narrower to leave the same
    // margin on the right.
    fullBarWidth_ = barBg->getContentSize().width - 4;
    bar_ = engine::Scale9Sprite::createWithSpriteFrameName("progress_bar.png", engine::Rect(4, 4, 2, 2));
    bar_->setAnchorPoint(engine::Vec2(0, 0));
    bar_->setPosition(barBg->getPosition() + engine::Vec2(2, 2));
    addChild(bar_);
    levelLabel_ = engine::Label::createWithTTF("Level 1", FONT, 28);
    levelLabel_->setTextColor(LEVEL_COLOUR);
    levelLabel_->setAnchorPoint(engine::Vec2(0, 0));
    levelLabel_->setPosition(barBg->getPosition() + engine::Vec2(0, 20));
    addChild(levelLabel_);
    auto* tag = engine::Sprite::create("images/market_price_bg.png");
    tag->setPosition(engine::Vec2(boardRect_.getMaxX() - tag->getContentSize().width / 2,
                                  barBg->getPosition().y + tag->getContentSize().height / 2 - 6));
    addChild(tag);
    rewardLabel_ = engine::Label::createWithTTF("0", FONT, 32);
    rewardLabel_->setTextColor(REWARD_COLOUR);
    rewardLabel_->setAnchorPoint(engine::Vec2(1, 0.5f));
    rewardLabel_->setPosition(tag->getPosition() + engine::Vec2(54, 0));
    addChild(rewardLabel_);

    level_ = 1;
    // Comes after the bar and labels exist, so they show the first values, and before shuffle(),
    // since it tells the board how many faces to use.
    setDifficulties();
    board_.shuffle();
    rebuildItems();
    state_ = STATE_READY;
    setScrollListener();
}

M3::~M3() {
    if (touchListener_) {
        // At shutdown the director may already be gone; then only the reference taken in
        // setScrollListener() is given back.
        if (engine::Director::peekInstance()) getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
    }
}

// Loads the values for level_ and restarts the bar. updateProgressBar() calls this on a level-up
// and is called from here in turn, so START_PROGRESS has to lie between 0 and 1: at 1 the two
// would call each other without end, and at 0 the level would begin with a game over. The sprites
// on the board are not rebuilt here.
void M3::setDifficulties() {
    // Level 3 reads index 2; level 12 is held at 8 and reads index 7, the last row.
    const LevelRow& row = LEVELS[(level_ < LEVEL_COUNT ? level_ : LEVEL_COUNT) - 1];
    board_.setFaces(row.faces);
    reward_ = row.reward;
    gain_ = row.gain;
    // Up to level 7 the drain is 0.02 per second; level 8 gives 0.02 + 0.003 = 0.023 and level 10
    // gives 0.029.
    drain_ = BASE_DRAIN + (level_ > LATE_LEVEL ? DRAIN_PER_LATE_LEVEL * static_cast<float>(level_ - LATE_LEVEL) : 0);
    progress_ = START_PROGRESS;
    drainPause_ = DRAIN_PAUSE;
    if (rewardLabel_) rewardLabel_->setString(std::to_string(reward_));
    if (levelLabel_) levelLabel_->setString("Level " + std::to_string(level_));
    updateProgressBar();
}

// Acts on progress_ as well as drawing it, so a caller must expect level_, reward_, gain_ or
// state_ to be different on return.
void M3::updateProgressBar() {
    if (progress_ >= 1) {
        GData* data = GData::getInstance();
        // Paid before setDifficulties() replaces reward_ with the next level's amount.
        data->addTotalCoins(reward_);
        coinCounter_->setCount(data->getTotalCoins());
        playSound("abs-double_coins");
        ++level_;
        // This also resets progress_, so anything above 1 is lost: 1.04 counts the same as 1. The
        // nested call draws the restarted bar.
        setDifficulties();
        const float w = getWidth();
        engine::Label* label = addMessage("Level Up", engine::Vec2(w / 2, getHeight() / 2 + 100));
        label->runAction(engine::MoveBy::create(1, engine::Vec2(0, 70)));
        label->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeOut::create(0.5f)));
        // The move and the fade both end at 1 s, so the label is taken off just after them.
        label->runAction(engine::Sequence::create(engine::DelayTime::create(1.1f),
                                                  engine::CallFunc::create([label] { label->removeFromParent(); })));
        playSound("abs-cheers");
    } else if (progress_ <= 0) {
        gameOver();
    } else if (bar_) {
        bar_->setContentSize(engine::Size(progress_ * fullBarWidth_, bar_->getContentSize().height));
    }
}

engine::Label* M3::addMessage(const std::string& text, const engine::Vec2& at) {
    auto* label = engine::Label::createWithTTF(text, FONT, MESSAGE_SIZE);
    label->setTextColor(MESSAGE_COLOUR);
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 3);
    label->setPosition(at);
    addChild(label);
    label->setLocalZOrder(Z_MESSAGE);
    return label;
}

void M3::gameOver() {
    // Final: later drains, scheduled steps and touches find this state.
    if (state_ == STATE_GAME_OVER) return;
    state_ = STATE_GAME_OVER;
    // updateProgressBar() does not resize the bar once progress_ is 0 or less, so it is emptied
    // here.
    if (bar_) bar_->setContentSize(engine::Size(0, bar_->getContentSize().height));
    engine::Label* label = addMessage("Game Over", engine::Vec2(getWidth() / 2, boardRect_.getMaxY() - 60));
    engine::ui::Button* ok = Settings::createButton2("OK");
    ok->setPosition(engine::Vec2(label->getPosition().x, boardRect_.getMinY() + 60));
    ok->addClickEventListener([this](engine::Ref*) { leave(); });
    addChild(ok);
    ok->setLocalZOrder(Z_MESSAGE);
    boardNode_->setVisible(false);
    playSound("failed");
}

// Works only from STATE_READY, so a press during a swap, a fall or a reshuffle does nothing. While
// paused the board is hidden and update() leaves progress_ alone.
void M3::pauseLevel() {
    if (state_ != STATE_READY) return;
    state_ = STATE_PAUSED;
    engine::Label* label = addMessage("Paused", engine::Vec2(getWidth() / 2, boardRect_.getMaxY() - 60));
    Lang* lang = Lang::getInstance();
    engine::ui::Button* leaveButton = Settings::createButton2(lang->getText(TEXT_LEAVE));
    leaveButton->setPosition(engine::Vec2(label->getPosition().x - BUTTON_GAP, boardRect_.getMinY() + 60));
    leaveButton->addClickEventListener([this](engine::Ref*) {
        // leave() returns true only the first time, so repeated presses make no further sound.
        if (leave()) playSound("button");
    });
    engine::ui::Button* resume = Settings::createButton3(lang->getText(TEXT_RESUME));
    resume->setPosition(engine::Vec2(label->getPosition().x + BUTTON_GAP, boardRect_.getMinY() + 60));
    resume->addClickEventListener([this, label, leaveButton, resume](engine::Ref*) {
        // After the first press the state is no longer STATE_PAUSED, so another press cannot hand
        // the same nodes to removeLater() again.
        if (state_ != STATE_PAUSED) return;
        resume->setEnabled(false);
        removeLater(label);
        removeLater(leaveButton);
        removeLater(resume);
        boardNode_->setVisible(true);
        playSound("button");
        state_ = STATE_READY;
    });
    addChild(leaveButton);
    leaveButton->setLocalZOrder(Z_MESSAGE);
    addChild(resume);
    resume->setLocalZOrder(Z_MESSAGE);
    boardNode_->setVisible(false);
    playSound("button");
}

// Holds STATE_NO_MOVES for about 3 s, which blocks drags and the drain. The first message stays
// for 1 s and fades by 1.3 s; at 1.7 s the second one appears and the board is shuffled; it fades
// from 2.7 s to 3 s, and then play goes on.
void M3::noMoves() {
    state_ = STATE_NO_MOVES;
    const engine::Vec2 centre(getWidth() / 2, getHeight() / 2);
    engine::Label* message = addMessage("No more moves", centre);
    message->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f),
        engine::Spawn::create(engine::MoveBy::create(0.3f, engine::Vec2(0, 60)), engine::FadeOut::create(0.3f)),
        engine::CallFunc::create([message] { message->removeFromParent(); })));
    engine::Label* shuffling = addMessage("Shuffle", centre);
    shuffling->setVisible(false);
    getDelayer()->addDelay(1.7f, [this, shuffling] {
        if (isStopped()) return;
        shuffling->setVisible(true);
        shuffle();
    });
    shuffling->runAction(engine::Sequence::create(
        engine::DelayTime::create(2.7f),
        engine::Spawn::create(engine::MoveBy::create(0.3f, engine::Vec2(0, 60)), engine::FadeOut::create(0.3f)),
        engine::CallFunc::create([this, shuffling] {
            shuffling->removeFromParent();
            // Leaves only STATE_NO_MOVES, so a different state set in the meantime stays in force.
            if (state_ == STATE_NO_MOVES) state_ = STATE_READY;
        })));
}

void M3::shuffle() {
    board_.shuffle();
    rebuildItems();
}

// Builds the sprites anew from board_, dropping the old ones. The fall count restarts at 0 because
// the sprites it was counting are gone. The loop covers GRID_ROWS, not just the ROWS the panel
// shows, and an id of 0 marks an empty cell.
void M3::rebuildItems() {
    for (auto& entry : items_) entry.second->removeFromParent();
    items_.clear();
    pendingFalls_ = 0;
    for (int x = 0; x < M3Board::COLUMNS; ++x)
        for (int y = 0; y < M3Board::GRID_ROWS; ++y)
            if (int id = board_.pieceAt(x, y).id) addItem(id, x, y);
}

// The board must already hold the piece at this cell, since its face is read from there. The id
// becomes the key by which later steps find the sprite.
void M3::addItem(int id, int column, int row) {
    M3Item* item = M3Item::create(CELL);
    item->setFace(board_.pieceAt(column, row).face);
    item->setPos(column, row);
    item->setPosition(item->cellCentre(column, row));
    boardNode_->addChild(item);
    items_[id] = item;
}

M3Item* M3::getItem(int column, int row) const {
    auto found = items_.find(board_.getId(column, row));
    return found == items_.end() ? nullptr : found->second;
}

bool M3::leave() {
    // The application replaces the scene after the report; presses that
    // arrive before that (two in one frame) must not report again.
    if (left_) return false;
    left_ = true;
    call(MiniGameEvent::BACK, -1);
    return true;
}

bool M3::isStopped() const { return state_ == STATE_GAME_OVER || state_ == STATE_PAUSED; }

// Exchanges two neighbouring pieces in the board and on screen. With check set, as for a player's
// drag, the result is tested after CHECK_DELAY; the swap back passes false, or it would be tested
// and undone in turn.
void M3::swap(int column, int row, int direction, bool check) {
    if (isStopped()) return;
    M3Item* moved = getItem(column, row);
    const M3Board::Cell target = M3Board::neighbour(column, row, direction);
    M3Item* other = getItem(target.column, target.row);
    // board_.swap() stands last because it changes the board: it must not run unless both sprites
    // were found.
    if (!moved || !other || !board_.swap(column, row, direction)) return;
    moved->move(target.column, target.row);
    other->move(column, row);
    state_ = STATE_SWAPPING;
    if (check) {
        getDelayer()->addDelay(CHECK_DELAY, [this, target, column, row, direction] {
            checkAfterSwap(target.column, target.row, column, row, direction);
        });
    }
    playSound("hero_whip");
}

void M3::checkAfterSwap(int column, int row, int otherColumn, int otherRow, int direction) {
    if (isStopped()) return;
    // Both pieces are tested before the first clear() changes the board, since that could break up
    // the other line.
    const bool movedInLine = board_.isLine(board_.getFace(column, row), column, row);
    const bool otherInLine = board_.isLine(board_.getFace(otherColumn, otherRow), otherColumn, otherRow);
    if (movedInLine) clear(column, row);
    // The first clear() may have removed this piece as well; its cell then has no id and must not
    // be cleared again.
    if (otherInLine && board_.getId(otherColumn, otherRow)) clear(otherColumn, otherRow);
    if (movedInLine || otherInLine || isStopped()) return;
    // The moved piece now stands in the target cell, so the way back starts there: a swap RIGHT
    // from column 2 is undone by a swap LEFT from column 3.
    swap(column, row, M3Board::opposite(direction), false);
    getDelayer()->addDelay(CHECK_DELAY, [this] {
        if (!isStopped()) state_ = STATE_READY;
    });
}

// The board loses the pieces at once, while the sprites fade out and the fall starts only after
// CHECK_DELAY. Until drop() runs, state_ stays as it was, so after a swap no new drag is taken.
void M3::clear(int column, int row) {
    if (isStopped()) return;
    std::vector<int> ids = board_.clear(column, row);
    remove(ids);
    getDelayer()->addDelay(CHECK_DELAY, [this] { drop(); });
}

// Credits the cleared pieces and fades out their sprites. The board must have dropped these ids
// already; an id without a sprite still counts towards the progress but is otherwise skipped.
void M3::remove(const std::vector<int>& ids) {
    credited_ += static_cast<int>(ids.size());
    progress_ += static_cast<float>(ids.size()) * gain_;
    // The whole group is counted at the current gain_ before this call, which may start a new
    // level with another gain.
    updateProgressBar();
    for (int id : ids) {
        auto found = items_.find(id);
        if (found == items_.end()) continue;
        M3Item* item = found->second;
        // Erased before the fade, so no lookup finds a sprite that is on its way out.
        items_.erase(found);
        item->runAction(engine::FadeOut::create(0.1f));
        item->runAction(engine::ScaleTo::create(0.1f, 0.6f));
        item->runAction(engine::Sequence::create(engine::DelayTime::create(0.11f),
                                                 engine::CallFunc::create([item] { item->removeFromParent(); })));
    }
    drainPause_ = DRAIN_PAUSE;
    // Several groups cleared in one pass would each play the sound; the cooldown lets the first
    // through and mutes those close behind it.
    if (clearSoundCooldown_ <= 0) {
        playSound("coin");
        clearSoundCooldown_ = CLEAR_SOUND_COOLDOWN;
    }
}

// Starts the falls after a clear. New pieces are added first so that they fall together with the
// old ones, and pendingFalls_ counts the sprites whose landing is still to come.
void M3::drop() {
    if (isStopped()) return;
    state_ = STATE_DROPPING;
    for (const auto& added : board_.fillAbove()) addItem(added.first, added.second.column, added.second.row);
    // Rows from the bottom up: each piece lands on pieces already moved down.
    const int highest = board_.highestRow();
    // Row 0 is the bottom and cannot fall, so the loop starts at 1.
    for (int y = 1; y <= highest; ++y) {
        for (int x = 0; x < M3Board::COLUMNS; ++x) {
            auto found = items_.find(board_.pieceAt(x, y).id);
            // The count goes up after dropItem() returns, so the landing callback must come later
            // and not from inside item->drop(), or checkLines() would run too early.
            if (found != items_.end() && dropItem(found->second)) ++pendingFalls_;
        }
    }
}

// Moves one piece down in the board and starts its sprite falling. Returns false when nothing
// fell, so that drop() does not wait for a landing that will never be reported.
bool M3::dropItem(M3Item* item) {
    if (!item) return false;
    const int column = item->getColumn();
    auto found = items_.find(board_.pieceAt(column, item->getRow()).id);
    // The board and items_ must agree that this sprite owns the cell; otherwise another piece
    // would be moved in its name.
    if (found == items_.end() || found->second != item) return false;
    std::optional<M3Board::Fall> fall = board_.dropOne(column, item->getRow());
    if (!fall) return false;
    item->drop(fall->toRow, [this] { onAfterItemDrop(); });
    item->setPos(column, fall->toRow);
    return true;
}

bool M3::isLine(M3Item* item) const {
    return item && board_.isLine(item->getFace(), item->getColumn(), item->getRow());
}

// Waits for the last landing, so lines are looked for only when the whole board is at rest. With
// three falls, the first two callbacks lower the count to 2 and 1, and the third reaches 0 and
// checks.
void M3::onAfterItemDrop() {
    if (pendingFalls_ > 0) --pendingFalls_;
    if (pendingFalls_ == 0) checkLines();
}

// Closes a round of falls: new lines are cleared and fall again, which leads back here, and only a
// board without lines returns to STATE_READY or goes to noMoves().
void M3::checkLines() {
    if (isStopped()) return;
    std::vector<std::vector<int>> sets = board_.clearLines();
    if (!sets.empty()) {
        for (const std::vector<int>& set : sets) {
            remove(set);
            getDelayer()->addDelay(CHECK_DELAY, [this] { drop(); });
            // remove() updates the bar and with it possibly the state, so the remaining groups are
            // dropped if the game has stopped.
            if (isStopped()) return;
        }
        return;
    }
    if (board_.ableToMove()) {
        state_ = STATE_READY;
    } else {
        noMoves();
    }
}

void M3::update(float dt) {
    StageGame::update(dt);
    // No drain while pieces fall or the board is reshuffled, nor until the pause that follows a
    // clear has run out. At level 1 a second of drain costs 0.02, as much as one cleared piece
    // brings.
    if ((state_ == STATE_READY || state_ == STATE_SWAPPING) && drainPause_ <= 0) {
        progress_ -= drain_ * dt;
        updateProgressBar();
    }
    if (drainPause_ > 0) drainPause_ -= dt;
    if (clearSoundCooldown_ > 0) clearSoundCooldown_ -= dt;
}

void M3::setScrollListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches are passed on, so the buttons still receive them.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // Refusing the touch here means its later moves are not delivered, so a finger put down
        // during a fall cannot start a swap once the board is ready.
        if (state_ != STATE_READY) return false;
        selectedId_ = 0;
        const engine::Vec2 p = touch->getLocation();
        if (boardRect_.containsPoint(p)) {
            // Kept relative to the board, so dividing by CELL gives the column and row directly.
            touchStart_ = p - boardRect_.origin;
            selectedId_ = board_.getId(static_cast<int>(touchStart_.x / CELL), static_cast<int>(touchStart_.y / CELL));
        }
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        if (!selectedId_ || state_ != STATE_READY) return;
        const engine::Vec2 d = touch->getLocation() - boardRect_.origin - touchStart_;
        // Compares squared lengths, which spares a square root; shorter drags wait for more
        // movement.
        if (d.x * d.x + d.y * d.y <= DRAG_DISTANCE * DRAG_DISTANCE) return;
        int direction;
        // The longer axis decides: a drag of (30, -50) goes DOWN. Equal lengths count as vertical.
        if (std::abs(d.x) > std::abs(d.y)) {
            direction = d.x > 0 ? M3Board::RIGHT : M3Board::LEFT;
        } else {
            direction = d.y > 0 ? M3Board::UP : M3Board::DOWN;
        }
        // The cell comes from where the touch began, as the finger may already be over the
        // neighbour.
        const int column = static_cast<int>(touchStart_.x / CELL);
        const int row = static_cast<int>(touchStart_.y / CELL);
        // Cleared before the swap, so one touch moves at most one piece however far it is dragged.
        selectedId_ = 0;
        swap(column, row, direction, true);
    };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { selectedId_ = 0; };
    touchListener_ = listener;
    // The extra reference keeps the listener alive until the destructor has removed it.
    listener->retain();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void M3::playSound(const std::string& key) {
    if (MediaMap::getInstance()) MediaMap::getInstance()->playSound(key, 1, 0);
}
