/*
 * Runs the snake game on a grid board, from building the scene to reporting the way out. The
 * constructor lays out the board, links the snake and hands the head a callback; from then on each
 * look-ahead message tests the cell in front and leads to eating, dying or nothing. Eating grows
 * the chain, schedules the next food and, on a full bar, pays the reward before the level changes.
 * The shared state_ decides whether pausing, resuming and placing new food still apply, and
 * leaving_ lets only one exit report through.
 */
#include "minigames/Snakes.h"

#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/ui/CoinCounter.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/scene/Stage.h"
#include "minigames/MiniGameEvent.h"
#include "minigames/SnakeHead.h"

namespace {

using KeyCode = engine::EventKeyboard::KeyCode;

constexpr int Z_TOP = 2;
constexpr int Z_MESSAGE = 10;
constexpr float FOOD_HOP = 10;
constexpr float FOOD_HOP_TIME = 0.1f;
constexpr float BUTTON_GAP = 110;
/// Speed and reward of the level after `levelsDone` finished ones; the last
/// row holds from then on.
constexpr float LEVEL_SPEEDS[] = {2.5f, 2.5f, 3, 3.5f, 4, 4.5f};
constexpr int LEVEL_REWARDS[] = {25, 50, 100, 150, 175, 200};
constexpr int LEVEL_ROWS = 6;
static_assert(sizeof(LEVEL_SPEEDS) / sizeof(LEVEL_SPEEDS[0]) == LEVEL_ROWS);
static_assert(sizeof(LEVEL_REWARDS) / sizeof(LEVEL_REWARDS[0]) == LEVEL_ROWS);
const engine::Color4B MESSAGE_COLOUR(132, 79, 44, 255);
const engine::Color4B MESSAGE_OUTLINE(50, 30, 16, 255);
const engine::Color4B REWARD_COLOUR(100, 54, 0, 255);

engine::Vec2 origin() { return engine::Vec2(Snakes::ORIGIN_X, Snakes::ORIGIN_Y); }

// The comparisons are strict, so a point on an edge is outside. The right wall spans x 640 to 680:
// the centre of the cell beyond the board, 660, is inside it, while 620, the centre of the last
// column, is not.
bool strictlyInside(const engine::Vec2& p, const engine::Vec2& centre, const engine::Size& size) {
    return centre.x - size.width / 2 < p.x && p.x < centre.x + size.width / 2 && centre.y - size.height / 2 < p.y &&
           p.y < centre.y + size.height / 2;
}

}  // namespace

Snakes::Snakes() {
    setName("Snakes");
    gravity_ = engine::Vec2(0, 0);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET);
    const float w = getWidth();
    const float h = getHeight();

    addBackground(engine::Sprite::create("bgs/intro.jpg"), true, true);
    auto* back = engine::ui::Button::create("images/map_back_btn.png");
    back->setAnchorPoint(engine::Vec2(0, 1));
    back->setPosition(engine::Vec2(10, h - 10));
    back->addClickEventListener([this](engine::Ref*) { onKeyDown(static_cast<int>(KeyCode::KEY_BACK)); });
    addOverlayChild(back);
    coinCounter_ = CoinCounter::create();
    coinCounter_->setPosition(engine::Vec2(w - 75, h - 32));
    addOverlayChild(coinCounter_);

    // The bar and the reward label are made in createScene, and setBar and setReward silently skip
    // a null one, so the scene must come first or the opening values would not show.
    createScene(COLUMNS, ROWS);
    showCoins(GData::getInstance()->getTotalCoins());
    setBar(0);
    setReward(START_REWARD);

    // The snake starts with four segments in row 5, the head in column 3 and the tail in column 0.
    // Direction and speed are set on the head before the links are made, because setNext copies
    // both into each new part.
    head_ = new SnakeHead(CELL);
    head_->placeAt(cellCentre(3, 5));
    addEntity(head_);
    head_->setDir(1, 0);
    head_->setSpeed(START_SPEED);
    head_->setLocalZOrder(Z_TOP);
    SnakePart* ahead = head_;
    for (int column = 2; column >= 0; --column) {
        auto* part = new SnakePart(CELL, column == 0);
        part->placeAt(cellCentre(column, 5));
        addEntity(part);
        ahead->setNext(part, true);
        ahead = part;
    }
    arrangeSnake();
    putFood(7, 5);
    head_->setCallback([this](Entity*, int message) {
        if (message == SnakeHead::MESSAGE_LOOK_AHEAD) checkSnakeFront();
    });
    createButtons();
    state_ = STATE_PLAYING;
    playMusic();
}

Snakes::~Snakes() {
    // Detaching is skipped when no director is left, whereas the release runs either way because
    // it pairs with the retain in createButtons.
    if (touchListener_) {
        if (engine::Director::peekInstance()) getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
    }
    stopMusic();
}

// The half cell moves the result from the cell's lower left corner to its middle. Cell (3, 5)
// gives x = 160 + 120 + 20 = 300 and y = 40 + 200 + 20 = 260.
engine::Vec2 Snakes::cellCentre(int column, int row) {
    return origin() +
           engine::Vec2(static_cast<float>(column * CELL + CELL / 2), static_cast<float>(row * CELL + CELL / 2));
}

void Snakes::createScene(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    const float boardW = static_cast<float>(columns * CELL);
    const float boardH = static_cast<float>(rows * CELL);
    auto* frame = engine::Scale9Sprite::createWithSpriteFrameName("snake_bg.png", engine::Rect(17, 17, 2, 2));
    frame->setAnchorPoint(engine::Vec2(0, 0));
    frame->setContentSize(engine::Size(boardW + 24, boardH + 24));
    frame->setPosition(origin() - engine::Vec2(12, 12));
    getStage()->addChild(frame, -1);

    auto addWall = [this](float x, float y, float ww, float hh) {
        auto* wall = new Entity();
        wall->setType(KIND_WALL);
        wall->setRect(ww, hh);
        wall->setStaticCollision(false);
        wall->setGravityRatio(0);
        wall->setPosition(engine::Vec2(x, y));
        addEntity(wall);
    };
    // The four walls lie just outside the board, one cell thick, so the cell in front of a head at
    // the edge falls in one of them. The side walls are two cells taller than the board and cover
    // the corners.
    addWall(ORIGIN_X + boardW / 2, ORIGIN_Y + boardH + CELL / 2, boardW, CELL);
    addWall(ORIGIN_X + boardW / 2, ORIGIN_Y - CELL / 2, boardW, CELL);
    addWall(ORIGIN_X - CELL / 2, ORIGIN_Y + boardH / 2, CELL, boardH + 2 * CELL);
    addWall(ORIGIN_X + boardW + CELL / 2, ORIGIN_Y + boardH / 2, CELL, boardH + 2 * CELL);

    auto* barBg = engine::Scale9Sprite::createWithSpriteFrameName("progress_bg.png", engine::Rect(5, 5, 2, 2));
    barBg->setAnchorPoint(engine::Vec2(0, 0));
    barBg->setContentSize(engine::Size(BAR_WIDTH, barBg->getContentSize().height));
    barBg->setPosition(engine::Vec2(ORIGIN_X - 40, ORIGIN_Y + boardH + 50));
    getStage()->addChild(barBg);
    fullBarWidth_ = BAR_WIDTH - 4;
    auto* bar = engine::Scale9Sprite::createWithSpriteFrameName("progress_bar.png", engine::Rect(4, 4, 2, 2));
    bar->setAnchorPoint(engine::Vec2(0, 0));
    bar->setPosition(barBg->getPosition() + engine::Vec2(2, 2));
    getStage()->addChild(bar);
    bar_ = bar;

    auto* tag = engine::Sprite::create("images/market_price_bg.png");
    const engine::Size tagSize = tag->getContentSize();
    tag->setPosition(
        engine::Vec2(ORIGIN_X + boardW + 40 - tagSize.width / 2, ORIGIN_Y + boardH + 40 + tagSize.height / 2 + 4));
    getStage()->addChild(tag);
    rewardLabel_ = engine::Label::createWithTTF("10", FONT, 32);
    rewardLabel_->setTextColor(REWARD_COLOUR);
    rewardLabel_->setAnchorPoint(engine::Vec2(1, 0.5f));
    rewardLabel_->setPosition(tag->getPosition() + engine::Vec2(54, 0));
    getStage()->addChild(rewardLabel_);
}

// Parts are taken out and added again from the tail forward, so the one right behind the head is
// added last and drawn over the rest. The head is left out because its higher z order already
// keeps it on top. The retain holds a part while it has no parent.
void Snakes::arrangeSnake() {
    std::vector<SnakePart*> chain;
    for (SnakePart* part = head_->getNext(); part; part = part->getNext()) chain.push_back(part);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->retain();
        getStage()->removeChild(*it, false);
        getStage()->addChild(*it);
        (*it)->release();
    }
}

int Snakes::getLength() const {
    int n = 0;
    for (const SnakePart* part = head_; part; part = part->getNext()) ++n;
    return n;
}

// Squares are compared to avoid a root: the limit is 36 * 36 = 1296. A segment heading for the
// next cell is 40 px away, or 1600 squared, so only one whose target is this very cell counts.
bool Snakes::pointHitSnake(float x, float y) const {
    const float limit = TAKEN_DISTANCE * TAKEN_DISTANCE;
    for (const SnakePart* part = head_; part; part = part->getNext()) {
        engine::Vec2 d = part->getTarget() - engine::Vec2(x, y);
        if (d.x * d.x + d.y * d.y < limit) return true;
    }
    return false;
}

// A fixed cell is taken as given, without asking whether the snake is on it, so the caller has to
// choose a clear one. For a negative column or row, the place computed first is replaced by the
// draw.
void Snakes::putFood(int column, int row) {
    engine::Vec2 place = cellCentre(column, row);
    const bool random = column < 0 || row < 0;
    if (random) {
        // Drawn among the free cells, so a nearly full board cannot stall
        // the draw; a full board ends the game.
        std::vector<engine::Vec2> free;
        for (int c = 0; c < columns_; ++c)
            for (int r = 0; r < rows_; ++r)
                if (!pointHitSnake(cellCentre(c, r).x, cellCentre(c, r).y)) free.push_back(cellCentre(c, r));
        if (free.empty()) {
            head_->stop();
            showGameOver();
            return;
        }
        place = free[static_cast<size_t>(engine::random(0, static_cast<int>(free.size()) - 1))];
    }
    food_ = new Entity();
    food_->setType(KIND_FOOD);
    food_->setRect(FOOD_SIZE, FOOD_SIZE);
    food_->setStaticCollision(false);
    food_->setGravityRatio(0);
    food_->setPosition(place);
    addEntity(food_);
    if (random) playSound("abs-drink");
    auto* picture = engine::Sprite::createWithSpriteFrameName("food.png");
    food_->addChild(picture);
    // The two moves cancel out, so the food ends on its cell centre. That matters because the
    // look-ahead tests food by its node position, not by a target.
    food_->runAction(engine::Sequence::create(engine::MoveBy::create(FOOD_HOP_TIME, engine::Vec2(0, FOOD_HOP)),
                                              engine::MoveBy::create(FOOD_HOP_TIME, engine::Vec2(0, -FOOD_HOP))));
}

void Snakes::createButtons() {
    const float w = getWidth();
    struct Row {
        const char* frame;
        float x, y, rotation;
        int dx, dy;
    };
    // Each row holds a picture, its centre, a rotation and the step it steers. The left arrow
    // turned by 90 serves as up and by -90 as down; the centres form a cross, each 70 px from (w -
    // 132, 132).
    const Row rows[] = {{"dir_btn_left.png", w - 202, 132, 0, -1, 0},
                        {"dir_btn_right.png", w - 62, 132, 0, 1, 0},
                        {"dir_btn_left.png", w - 132, 202, 90, 0, 1},
                        {"dir_btn_left.png", w - 132, 62, -90, 0, -1}};
    // Pictures and a touch box each: the buttons act the moment a finger
    // lands on them, not on release.
    for (const Row& row : rows) {
        auto* picture = engine::Sprite::createWithSpriteFrameName(row.frame);
        picture->setPosition(engine::Vec2(row.x, row.y));
        picture->setRotation(row.rotation);
        getStage()->addChild(picture, Z_TOP);
        const engine::Size size = picture->getContentSize();
        directionButtons_.push_back(DirectionButton{
            engine::Rect(row.x - size.width / 2, row.y - size.height / 2, size.width, size.height), row.dx, row.dy});
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    touchListener_ = listener;
    listener->retain();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 p = touch->getLocation();
        for (const DirectionButton& button : directionButtons_) {
            if (button.box.containsPoint(p)) {
                steer(button.dx, button.dy);
                return true;
            }
        }
        return false;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void Snakes::steer(int x, int y) {
    if (head_) head_->setDir(x, y);
}

void Snakes::checkSnakeFront() {
    const engine::Vec2 ahead = head_->getTarget() + head_->getDir() * static_cast<float>(CELL);
    // Eating removes the food and adds a segment during the loop, which would upset iteration over
    // the live list. A copy is walked instead, and the retains keep a removed entity alive until
    // the loop ends.
    std::vector<Entity*> entities = getEntityList();
    for (Entity* e : entities) e->retain();
    for (Entity* e : entities) {
        // Segments are tested where they are going, so an unfinished move
        // never hides a segment from the look-ahead.
        const auto* part = dynamic_cast<const SnakePart*>(e);
        const engine::Vec2 centre = part ? part->getTarget() : e->getPosition();
        if (strictlyInside(ahead, centre, e->getContentSize())) snakeHitFront(e);
    }
    for (Entity* e : entities) e->release();
}

void Snakes::snakeHitFront(Entity* e) {
    if (!e) return;
    if (e->getType() == KIND_FOOD) {
        snakeEat(e);
    } else if (e->getType() == SnakePart::KIND || e->getType() == KIND_WALL) {
        snakeDie();
    }
}

void Snakes::snakeHeadHit(Entity*) {}

void Snakes::collectBonus() {
    GData* data = GData::getInstance();
    showCoins(data->getTotalCoins() + reward_);
    data->addTotalCoins(reward_);
}

void Snakes::playMusic() {
    if (MediaMap::getInstance()) MediaMap::getInstance()->playMusicFade(MUSIC, true, MUSIC_FADE);
}

void Snakes::stopMusic() {
    if (MediaMap::getInstance()) MediaMap::getInstance()->stopMusicFade(MUSIC, MUSIC_FADE);
}

void Snakes::snakeEat(Entity* food) {
    if (head_->getState() != SnakeHead::STATE_MOVING) return;
    // Ten foods of 0.1 add up to just over 1 in float arithmetic, so the tenth one completes the
    // level.
    progress_ = static_cast<float>(static_cast<double>(progress_) + PROGRESS_PER_FOOD);
    setBar(progress_);
    removeEntity(food, true);
    if (food == food_) food_ = nullptr;

    // The second segment is read before the links change, or the rest of the chain would be lost.
    // The new part lies in the head's cell with the head's direction, which leads out of it. The
    // old second part keeps its own direction, which still leads into that cell.
    SnakePart* second = head_->getNext();
    auto* part = new SnakePart(CELL, false);
    part->placeAt(head_->getTarget());
    addEntity(part);
    head_->setNext(part, true);
    part->setNext(second, false);
    if (second) part->setFace(second->getDir());
    arrangeSnake();
    head_->eat();
    // The state is checked when the delay ends, not when it starts, because the snake may die
    // within that half second.
    getDelayer()->addDelay(NEW_FOOD_DELAY, [this] {
        if (state_ != STATE_GAME_OVER) putFood(-1, -1);
    });

    if (progress_ >= 1) {
        // The bonus must be paid before nextLevel replaces reward_. The first full bar pays 10,
        // and the label then changes to 25.
        collectBonus();
        // The full bar stays visible for 0.3 s although progress_ is zeroed at once. The next food
        // comes after 0.5 s, so this reset cannot wipe its progress.
        getDelayer()->addDelay(BAR_EMPTY_DELAY, [this] { setBar(0); });
        nextLevel();
        playSound("abs-cheers");
    }
    playSound("abs-chew");
}

void Snakes::snakeDie() {
    // One look-ahead can meet several entities; once the head is dead, further collisions show no
    // second hit.
    if (head_->getState() == SnakeHead::STATE_DEAD) return;
    // Half a cell ahead of the target is the border of the struck cell: for a head at (300, 260)
    // facing right, (320, 260).
    const engine::Vec2 edge = head_->getTarget() + head_->getDir() * static_cast<float>(CELL / 2);
    addHit(edge.x, edge.y);
    head_->die();
    playSound("hit");
    showGameOver();
}

void Snakes::addHit(float x, float y) {
    auto* hit = engine::Sprite::createWithSpriteFrameName("hit.png");
    hit->setPosition(engine::Vec2(x, y));
    getStage()->addChild(hit, Z_TOP);
    hit->runAction(engine::Sequence::create(engine::DelayTime::create(HIT_TIME),
                                            engine::CallFunc::create([hit] { hit->removeFromParent(); })));
}

void Snakes::nextLevel() {
    progress_ = 0;
    // The count before the increment picks the row. The first full bar uses row 0 (2.5 steps per
    // second, 25 coins), the second raises only the reward, to 50, and from the sixth on row 5
    // applies (4.5 and 200).
    const int row = levelsDone_ < LEVEL_ROWS ? levelsDone_ : LEVEL_ROWS - 1;
    ++levelsDone_;
    head_->setSpeed(LEVEL_SPEEDS[row]);
    setReward(LEVEL_REWARDS[row]);
    playSound("abs-double_coins");
}

void Snakes::addMessage(const std::string& text) {
    messageLabel_ = engine::Label::createWithTTF(text, FONT, 50);
    messageLabel_->setTextColor(MESSAGE_COLOUR);
    messageLabel_->enableOutline(MESSAGE_OUTLINE, 4);
    messageLabel_->setPosition(engine::Vec2(ORIGIN_X + static_cast<float>((columns_ / 2) * CELL),
                                            ORIGIN_Y + static_cast<float>(rows_ * CELL) - 50));
    getStage()->addChild(messageLabel_, Z_MESSAGE);
}

void Snakes::showPause() {
    if (state_ != STATE_PLAYING) return;
    state_ = STATE_PAUSED;
    stopMusic();
    head_->stop();
    addMessage("Paused");
    engine::Label* label = messageLabel_;
    Lang* lang = Lang::getInstance();
    engine::ui::Button* leave = Settings::createButton2(lang->getText(TEXT_LEAVE));
    leave->setPosition(engine::Vec2(label->getPosition().x - BUTTON_GAP, ORIGIN_Y + 40));
    leave->addClickEventListener([this](engine::Ref*) {
        if (leaving_) return;
        playSound("button");
        leaveGame(false);
    });
    getStage()->addChild(leave, Z_MESSAGE);
    engine::ui::Button* resume = Settings::createButton3(lang->getText(TEXT_RESUME));
    resume->setPosition(engine::Vec2(label->getPosition().x + BUTTON_GAP, ORIGIN_Y + 40));
    resume->addClickEventListener([this, label, leave, resume](engine::Ref*) {
        // A second press finds the state already changed and returns, so the label and the buttons
        // are handed to removeLater once.
        if (state_ != STATE_PAUSED) return;
        state_ = STATE_PLAYING;
        head_->continues();
        removeLater(label);
        removeLater(leave);
        removeLater(resume);
        playSound("button");
        playMusic();
    });
    getStage()->addChild(resume, Z_MESSAGE);
    playSound("button");
}

void Snakes::showGameOver() {
    // Both a collision and a full board lead here; the first one wins, so the message and the
    // button are not doubled.
    if (state_ == STATE_GAME_OVER) return;
    state_ = STATE_GAME_OVER;
    stopMusic();
    addMessage("Game Over");
    engine::ui::Button* ok = Settings::createButton2("OK");
    ok->setPosition(engine::Vec2(messageLabel_->getPosition().x, ORIGIN_Y + 40));
    ok->addClickEventListener([this](engine::Ref*) { leaveGame(true); });
    getStage()->addChild(ok, Z_MESSAGE);
}

void Snakes::onKeyDown(int keyCode) {
    switch (static_cast<KeyCode>(keyCode)) {
        case KeyCode::KEY_A:
            steer(-1, 0);
            break;
        case KeyCode::KEY_D:
            steer(1, 0);
            break;
        case KeyCode::KEY_S:
            steer(0, -1);
            break;
        case KeyCode::KEY_W:
            steer(0, 1);
            break;
        case KeyCode::KEY_BACK:
            showPause();
            break;
        default:
            break;
    }
}

void Snakes::onCollided(Entity*, Entity*) {}

void Snakes::leaveGame(bool flush) {
    // The application replaces the scene after the report: a second press
    // before that (two in one frame) reports nothing.
    if (leaving_) return;
    leaving_ = true;
    if (flush) GData::getInstance()->flush();
    call(MiniGameEvent::BACK, -1);
}

void Snakes::setBar(float fraction) {
    if (!bar_) return;
    // Only the width changes: a fraction of 0.3 gives 0.3 * 416 = 124.8 px, and the height stays.
    bar_->setContentSize(engine::Size(fraction * fullBarWidth_, bar_->getContentSize().height));
}

void Snakes::setReward(int reward) {
    reward_ = reward;
    if (rewardLabel_) rewardLabel_->setString(std::to_string(reward));
}

void Snakes::showCoins(int coins) {
    if (coinCounter_) coinCounter_->setCount(coins);
}

void Snakes::playSound(const std::string& key) {
    if (MediaMap::getInstance()) MediaMap::getInstance()->playSound(key, 1, 0);
}
