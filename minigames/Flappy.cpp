/*
 * Runs one round of a tap-controlled flight between pipes, shown through a clipped field. The
 * constructor builds the screen, the flyer and the first pipes; the first tap starts the round and
 * later taps make the flyer jump. While playing, update() drops what has scrolled away, adds pipes
 * ahead and ends the round once the flyer has fallen below the field. Collisions add score and
 * coins. state_ decides what taps and updates do, and left_ lets the round report a single exit.
 */
#include "minigames/Flappy.h"

#include <cmath>
#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/CoinBlue.h"
#include "Classes/ui/CoinCounter.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/draw/ClippingRectangleNode.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/scene/CamController.h"
#include "framework/scene/Stage.h"
#include "framework/ui/InvButton.h"
#include "minigames/FlappyMurvel.h"
#include "minigames/MiniGameEvent.h"

namespace {

constexpr int Z_FRONT = 10;
constexpr float HIT_TIME = 0.1f;
constexpr float COIN_BURST_SPEED = 400;
constexpr float COIN_BURST_ANGLE = 0.785f;
constexpr float BUTTON_GAP = 130;
const engine::Color4B MESSAGE_COLOUR(226, 229, 135, 255);
const engine::Color4B PRICE_COLOUR(100, 54, 0, 255);

// The furthest a gap centre may move from one pipe pair to the next, growing with distance. The
// highest threshold is tested first, since x = 9500 would pass all three. The comparisons are
// strict: 3000 still gives 100, and 3001 gives 125.
float swingAmplitude(float x) {
    if (x > 9000) return 175;
    if (x > 6000) return 150;
    if (x > 3000) return 125;
    return 100;
}

}  // namespace

Flappy::Flappy() {
    setName("Flappy");
    // Must come before the sprites below that are created by frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET);
    const float w = getWidth();
    const float h = getHeight();
    addBackground(engine::Sprite::create("bgs/intro.jpg"), true, true);
    auto* back = engine::ui::Button::create("images/map_back_btn.png");
    back->setAnchorPoint(engine::Vec2(0, 1));
    back->setPosition(engine::Vec2(10, h - 10));
    back->addClickEventListener(
        [this](engine::Ref*) { onKeyDown(static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)); });
    addOverlayChild(back);
    coinCounter_ = CoinCounter::create();
    coinCounter_->setPosition(engine::Vec2(w - 75, h - 32));
    coinCounter_->setCount(GData::getInstance()->getTotalCoins());
    addOverlayChild(coinCounter_);
    scoreLabel_ = engine::Label::createWithTTF("", FONT, 50);
    scoreLabel_->setPosition(engine::Vec2(w / 2, h - 40));
    addOverlayChild(scoreLabel_);
    const int best = GData::getInstance()->getQuickInt(BEST_KEY);
    // The best score takes the same place as the running score, so tap() removes it when the round
    // starts.
    if (best >= 1) {
        bestLabel_ = engine::Label::createWithTTF("Hi Score : " + std::to_string(best), FONT, 40);
        bestLabel_->setPosition(engine::Vec2(w / 2, h - 40));
        addOverlayChild(bestLabel_);
    }

    auto* field = engine::Scale9Sprite::createWithSpriteFrameName("flappy_bg.png", engine::Rect(4, 4, 2, 2));
    field->setContentSize(engine::Size(FIELD_W, FIELD_H));
    field->setPosition(engine::Vec2(w / 2, h / 2));
    getBackgroundLayer()->addChild(field);
    field_ = engine::Rect(w / 2 - FIELD_W / 2, h / 2 - FIELD_H / 2, FIELD_W, FIELD_H);
    // Two units smaller on each side than the field picture, so its border stays uncovered by the
    // stage.
    const engine::Rect clipRect(field_.origin.x + 2, field_.origin.y + 2, FIELD_W - 4, FIELD_H - 4);
    auto* clip = engine::ClippingRectangleNode::create(clipRect);
    // The extra reference keeps the stage alive between leaving its old parent and joining the
    // clip; release() then leaves the clip as its holder.
    stage_->retain();
    stage_->removeFromParent();
    clip->addChild(stage_);
    stage_->release();
    // The qualified call uses the scene's own addChild() and bypasses any override, so the clip
    // does not end up inside the stage it holds.
    engine::Scene::addChild(clip);
    getOverlayLayer()->setLocalZOrder(Z_FRONT);
    topLimit_ = clipRect.getMaxY();
    bottomLimit_ = clipRect.getMinY();

    gap_ = GAP;
    // Limits for gap centres, the same distance above and below the middle; addPipes() clamps to
    // them.
    upperBound_ = h / 2 + CENTRE_SWING;
    lowerBound_ = h / 2 - CENTRE_SWING;
    flyer_ = new FlappyMurvel();
    flyer_->setPosition(engine::Vec2(w / 2 - 100, h / 2));
    addEntity(flyer_);
    flyer_->setLocalZOrder(Z_FRONT);
    flyer_->setCallback([this](Entity*, int message) { onFlyerMessage(message); });
    // Has to precede addPipes(), which continues from the position and centre recorded here. The
    // flyer is at w/2 - 100, so this pair stands at w/2 + 300.
    addPipe(flyer_->getPosition().x + 400, h / 2, gap_);
    addPipes(PIPES_LENGTH);
    getCamera()->followObject(flyer_, 100, 0);

    // Covers y from 0 to h - 60, leaving the top strip free for the back button and the coin
    // counter.
    tapArea_ = InvButton::create(w, h - 60, false);
    tapArea_->setPosition(engine::Vec2(w / 2, h / 2 - 30));
    tapArea_->setListener([this](int code) {
        if (code == InvButton::PRESSED) tap();
    });
    addOverlayChild(tapArea_);
}

// Adds a pair of pipes at x with a gap of height g centred on c. With h = 540, c = 270 and g =
// 150, both pipes are 195 high: the lower spans 0 to 195, the upper 345 to 540.
void Flappy::addPipe(float x, float c, float g) {
    const float h = getHeight();
    const float lowerHeight = c - g / 2;
    const float upperHeight = h - c - g / 2;
    auto makePipe = [this, x](float height, float y, bool flipped) {
        auto* pipe = new Entity();
        pipe->setRect(PIPE_WIDTH, height);
        pipe->setPosition(engine::Vec2(x, y));
        pipe->setStatic(true);
        auto* look = engine::Scale9Sprite::createWithSpriteFrameName("pipe.png", engine::Rect(9, 20, 45, 5));
        // Only the height is stretched; the picture keeps its own width, while collisions use
        // PIPE_WIDTH.
        look->setContentSize(engine::Size(look->getContentSize().width, height));
        // Mirrored so that the same end of the picture faces the gap on both pipes.
        if (flipped) look->setScaleY(-1);
        pipe->addChild(look);
        addStatic(pipe);
    };
    makePipe(lowerHeight, lowerHeight / 2, false);
    makePipe(upperHeight, h - upperHeight / 2, true);
    lastPipeX_ = x;
    lastCentre_ = c;
    ++pipeCount_;
    // The third, sixth, ninth pair and so on get a coin in the gap. The count includes the pair
    // added by the constructor.
    if (pipeCount_ % 3 == 0) {
        auto* coin = new CoinBlue();
        coin->setType(KIND_COIN);
        coin->setStaticCollision(false);
        coin->setCollision(true);
        coin->setGravityRatio(0);
        coin->setPosition(engine::Vec2(x, c));
        addEntity(coin);
    }
    // A gate without a picture, just right of the pipes. Touching it scores the pair, so it must
    // not block the flyer or fall out of the gap.
    auto* gate = new Entity();
    gate->setType(KIND_GATE);
    gate->setRect(10, 100);
    gate->setStaticCollision(false);
    gate->setGravityRatio(0);
    gate->setPosition(engine::Vec2(x + 70, c));
    addEntity(gate);
}

void Flappy::addPipes(float length) {
    gap_ = GAP;
    const float amplitude = swingAmplitude(flyer_ ? flyer_->getPosition().x : 0);
    const float h = getHeight();
    // Rounds up to whole pairs: a length of 1000 with a spacing of 300 would add four.
    for (float covered = 0; covered < length; covered += PIPE_SPACING) {
        const float r = amplitude * engine::rand_0_1();
        float centre;
        // Each gap moves back towards the other half: down from above the middle, otherwise up.
        // With h = 540, a last centre of 300 and r = 80 give 220, and the next one rises from
        // there, within the bounds.
        if (lastCentre_ > h / 2) {
            centre = std::max(lastCentre_ - r, lowerBound_);
        } else {
            centre = std::min(lastCentre_ + r, upperBound_);
        }
        addPipe(lastPipeX_ + PIPE_SPACING, centre, gap_);
    }
}

// Taps after the round has ended do nothing.
void Flappy::tap() {
    if (state_ == STATE_WAITING) {
        flyer_->start();
        state_ = STATE_PLAYING;
        if (bestLabel_) {
            bestLabel_->removeFromParent();
            bestLabel_ = nullptr;
        }
    } else if (state_ == STATE_PLAYING) {
        flyer_->jump();
    }
}

void Flappy::update(float dt) {
    // The world runs in every state, so bodies keep moving before the first tap and after the game
    // is over; only the rules below wait for play.
    PlatformerWorld::update(dt);
    if (state_ != STATE_PLAYING) return;
    // Keeps the view at ground level while the camera follows the flyer sideways.
    getCamera()->setBottom(0);
    cleanupCountdown_ -= dt;
    if (cleanupCountdown_ < 0) {
        cleanupCountdown_ = CLEANUP_INTERVAL;
        cleanUpPassed();
        // Checked only once per cleanup interval, so PIPES_AHEAD has to cover more than the view
        // moves in that time.
        if (lastPipeX_ - getCamera()->getRight() < PIPES_AHEAD) addPipes(PIPES_LENGTH);
    }
    const float halfHeight = flyer_->getContentSize().height / 2;
    if (flyer_->getTop() > topLimit_) {
        // Puts the flyer's top exactly on the limit. Clearing the upward speed lets it fall at
        // once instead of pressing against the edge.
        flyer_->setPositionY(topLimit_ - halfHeight);
        flyer_->setVY(0);
    }
    // The round ends only when the whole flyer is below the field, since its top edge is compared.
    if (flyer_->getTop() < bottomLimit_) {
        flyer_->die();
        gameOver();
    }
}

void Flappy::cleanUpPassed() {
    const float left = getCamera()->getLeft();
    // Gathered first and removed afterwards, so the static list is not changed while it is being
    // walked.
    std::vector<Entity*> passed;
    for (Entity* s : getStaticList())
        if (s->getRight() < left) passed.push_back(s);
    for (Entity* s : passed) removeStatic(s, true);
    // Gates and coins left behind go too, or a long run's entity list
    // would keep every one it ever made.
    for (Entity* e : getEntityList())
        if (e != flyer_ && e->getRight() < left) removeEntity(e, true);
}

void Flappy::onCollided(Entity* a, Entity* b) {
    // The flyer can be either argument; pairs without it have no effect on the score or the coins.
    if (a != flyer_ && b != flyer_) return;
    Entity* other = a == flyer_ ? b : a;
    if (other->getType() == KIND_COIN) {
        auto* coin = dynamic_cast<Coin*>(other);
        // Coins thrown out by getCoin() are particles and must not be collected, or each would pay
        // and burst again.
        if (coin && coin->isParticle()) return;
        getCoin(other);
    } else if (other->getType() == KIND_GATE) {
        ++score_;
        scoreLabel_->setString(std::to_string(score_));
        // Removed at the first touch, so one gate gives one point.
        removeEntity(other, true);
    }
}

void Flappy::incScore() {
    ++score_;
    scoreLabel_->setString(std::to_string(score_));
}

void Flappy::getCoin(Entity* coin) {
    // Copied before the removal, after which the coin is no longer used.
    const engine::Vec2 at = coin->getPosition();
    removeEntity(coin, true);
    // Three coins fly out: straight up at (0, 400), and to the right and left at about (283, 283)
    // and (-283, 283).
    for (float angle : {0.0f, -COIN_BURST_ANGLE, COIN_BURST_ANGLE}) {
        auto* burst = new Coin();
        burst->setPosition(at);
        // (0, 400) turned by the angle, counter-clockwise for positive angles.
        burst->setParticle(engine::Vec2(-std::sin(angle) * COIN_BURST_SPEED, std::cos(angle) * COIN_BURST_SPEED));
        burst->setCollision(false);
        addEntity(burst);
    }
    GData* data = GData::getInstance();
    data->addTotalCoins(COIN_VALUE);
    coinCounter_->countTo(data->getTotalCoins());
    playSound("coin_blue");
}

// Each mark is put on the edge of the flyer that touched: right for a wall, top for a ceiling,
// bottom for a landing. Death only frees the camera here; update() ends the round after the fall.
void Flappy::onFlyerMessage(int message) {
    switch (message) {
        case FlappyMurvel::MESSAGE_DIED:
            getCamera()->followObject(nullptr);
            break;
        case FlappyMurvel::MESSAGE_WALL:
            addHit(flyer_->getRight(), flyer_->getPosition().y);
            break;
        case FlappyMurvel::MESSAGE_CEILING:
            addHit(flyer_->getPosition().x, flyer_->getTop());
            break;
        case FlappyMurvel::MESSAGE_LANDED:
            addHit(flyer_->getPosition().x, flyer_->getBottom());
            break;
        default:
            break;
    }
}

void Flappy::addHit(float x, float y) {
    auto* hit = engine::Sprite::createWithSpriteFrameName("hit.png");
    hit->setPosition(engine::Vec2(x, y));
    hit->setRotation(engine::random(0.0f, 180.0f));
    addChild(hit);
    // The mark stays a child of the scene until this callback takes it away.
    getDelayer()->addDelay(HIT_TIME, [hit] { hit->removeFromParent(); });
}

void Flappy::gameOver() {
    if (state_ == STATE_GAME_OVER) return;
    // Stops the rules in update() and makes a repeated call return early, so the panel is built
    // once.
    state_ = STATE_GAME_OVER;
    // The area overlaps the place of the buttons added below, so it is switched off first.
    tapArea_->setEnable(false);
    const float w = getWidth();
    auto* label = engine::Label::createWithTTF("Game Over", FONT, 60);
    label->setTextColor(MESSAGE_COLOUR);
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 3);
    label->setPosition(engine::Vec2(w / 2, field_.getMaxY() - 60));
    addOverlayChild(label);
    Lang* lang = Lang::getInstance();
    const float y = field_.getMinY() + 60;
    leaveButton_ = Settings::createButton2(lang->getText(TEXT_LEAVE));
    leaveButton_->setPosition(engine::Vec2(label->getPosition().x - BUTTON_GAP, y));
    leaveButton_->addClickEventListener([this](engine::Ref*) { leave(); });
    addOverlayChild(leaveButton_);
    againButton_ = Settings::createButton3(lang->getText(TEXT_AGAIN));
    againButton_->setPosition(engine::Vec2(label->getPosition().x + BUTTON_GAP, y));
    againButton_->addClickEventListener([this](engine::Ref*) { playAgain(); });
    addOverlayChild(againButton_);
    auto* tag = engine::Sprite::create("images/market_price_bg.png");
    tag->setPosition(againButton_->getPosition() + engine::Vec2(0, 60));
    addOverlayChild(tag);
    auto* price = engine::Label::createWithTTF(std::to_string(PLAY_PRICE), FONT, 32);
    price->setTextColor(PRICE_COLOUR);
    price->setAnchorPoint(engine::Vec2(1, 0.5f));
    price->setPosition(tag->getPosition() + engine::Vec2(54, 0));
    addOverlayChild(price);
    if (GData::getInstance()->getTotalCoins() < PLAY_PRICE) againButton_->setEnabled(false);
    playSound("failed");
    playSound("enemy3");
    // Only a higher score is stored; an equal one writes nothing.
    if (score_ > GData::getInstance()->getQuickInt(BEST_KEY)) GData::getInstance()->setQuickInt(BEST_KEY, score_);
}

// Returns whether this call made the report, so that onKeyDown() plays its sound once. It works in
// any state, including in the middle of a round.
bool Flappy::leave() {
    // The application replaces the screen after the report: a second press
    // before that (two in one frame) reports nothing.
    if (left_) return false;
    left_ = true;
    call(MiniGameEvent::BACK, -1);
    return true;
}

void Flappy::playAgain() {
    GData* data = GData::getInstance();
    // left_ is shared with leave(), so whichever exit comes first blocks the other. The balance is
    // read again because it may differ from when the button was made.
    if (left_ || data->getTotalCoins() < PLAY_PRICE) return;
    left_ = true;
    // Paid before the report, so the listener sees the reduced balance.
    data->addTotalCoins(-PLAY_PRICE);
    playSound("abs-buy.ogg");
    call(MiniGameEvent::AGAIN, -1);
}

void Flappy::onKeyDown(int keyCode) {
    if (keyCode != static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)) return;
    if (leave()) playSound("button");
}

void Flappy::playSound(const std::string& key) {
    if (MediaMap::getInstance()) MediaMap::getInstance()->playSound(key, 1, 0);
}
