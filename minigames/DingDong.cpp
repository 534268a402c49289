/*
 * Builds the arcade menu and turns presses into events for whoever listens to the scene. The
 * constructor adds the fixed controls, then one tile per game, and spaces the tiles only once all
 * of them exist. A "Play" press goes through pressPlay(), which charges and reports; the back
 * button and the back key share onKeyDown().
 */
#include "minigames/DingDong.h"

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/ui/CoinCounter.h"
#include "engine/base/Ref.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "minigames/MiniGameEvent.h"

namespace {

const engine::Color4B PRICE_COLOUR(100, 54, 0, 255);

void playSound(const char* key) {
    if (MediaMap::getInstance()) MediaMap::getInstance()->playSound(key, 1, 0);
}

}  // namespace

DingDong::DingDong() {
    setName("DingDong");
    const float w = getWidth();
    const float h = getHeight();
    addBackground(engine::Sprite::create("bgs/bg.png"), true, true);
    auto* title = engine::Sprite::create("images/dingdong.png");
    title->setPosition(engine::Vec2(w / 2, h - title->getContentSize().height / 2));
    addChild(title);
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

    addGame("Snake", "dd_snake.png", MiniGameHubEvent::GAME_SNAKES, PRICE_SNAKES);
    addGame("Match 3", "dd_m3.png", MiniGameHubEvent::GAME_M3, PRICE_M3);
    addGame("Murvel Fly", "dd_flappy.png", MiniGameHubEvent::GAME_FLAPPY, PRICE_FLAPPY);
    layoutTiles();
}

// Children are placed around the tile's centre: with TILE_H 295 the title band sits at 119.5, the
// picture at 37.5, the price tag at -47.5 and the button at -107.5. The tile itself gets its place
// later, from layoutTiles().
void DingDong::addGame(const std::string& title, const std::string& picture, int id, int price) {
    auto* tile = engine::Node::create();
    tile->setContentSize(engine::Size(TILE_W, TILE_H));
    auto* frame = engine::Scale9Sprite::create("images/dd_bg.png");
    frame->setCapInsets(engine::Rect(23, 23, 2, 2));
    frame->setContentSize(engine::Size(TILE_W, TILE_H));
    tile->addChild(frame);
    const float bandY = TILE_H / 2 - 28;
    auto* band = engine::Scale9Sprite::create("images/dd_bg2.png");
    band->setCapInsets(engine::Rect(16, 16, 2, 2));
    band->setContentSize(engine::Size(190, 36));
    band->setPositionY(bandY);
    tile->addChild(band);
    auto* label = engine::Label::createWithTTF(title, FONT, 26);
    label->setPositionY(bandY);
    tile->addChild(label);
    auto* art = engine::Sprite::create("images/" + picture);
    art->setPositionY(bandY - 82);
    tile->addChild(art);
    engine::ui::Button* play = Settings::createButton3("Play");
    play->setPositionY(-TILE_H / 2 + 40);
    play->addClickEventListener([this, id, price](engine::Ref*) { pressPlay(id, price); });
    // Reflects the balance when the menu is built; pressPlay() tests it again.
    if (GData::getInstance()->getTotalCoins() < price) play->setEnabled(false);
    tile->addChild(play);
    auto* tag = engine::Sprite::create("images/market_price_bg.png");
    tag->setPositionY(play->getPosition().y + 60);
    tile->addChild(tag);
    auto* priceLabel = engine::Label::createWithTTF(std::to_string(price), FONT, 32);
    priceLabel->setTextColor(PRICE_COLOUR);
    // Anchored at its right edge, so longer prices grow to the left.
    priceLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    priceLabel->setPosition(tag->getPosition() + engine::Vec2(54, 0));
    tile->addChild(priceLabel);
    addChild(tile);
    // Both lists grow together, so an index means the same tile in getTiles() and getPlayButton().
    tiles_.push_back(tile);
    playButtons_.push_back(play);
}

void DingDong::layoutTiles() {
    const float n = static_cast<float>(tiles_.size());
    // Centres the row, counting 200 per tile and 60 between. Three tiles make 720, so the first
    // centre is at w/2 - 360 + 100 = w/2 - 260, and steps of 260 put the others at w/2 and w/2 +
    // 260.
    float x = getWidth() / 2 - (200 * n + 60 * (n - 1)) / 2 + 100;
    for (engine::Node* tile : tiles_) {
        tile->setPosition(engine::Vec2(x, TILE_Y));
        x += TILE_STEP;
    }
}

engine::ui::Button* DingDong::getPlayButton(size_t tile) const {
    // An index past the last tile gives null.
    return tile < playButtons_.size() ? playButtons_[tile] : nullptr;
}

void DingDong::pressPlay(int id, int price) {
    // One game per visit, and only one the balance still pays for.
    if (started_) return;
    GData* data = GData::getInstance();
    if (data->getTotalCoins() < price) return;
    // Set before the event goes out and not cleared again in this class, so a further press on the
    // same menu returns early.
    started_ = true;
    for (engine::ui::Button* button : playButtons_) button->setEnabled(false);
    // Charged before the report, so a listener already sees the reduced balance. A balance equal
    // to the price is enough and leaves zero.
    data->addTotalCoins(-price);
    call(MiniGameHubEvent::PLAY, id);
    playSound("abs-buy.ogg");
}

void DingDong::playGame(int id) {
    call(MiniGameHubEvent::PLAY, id);
    playSound("abs-buy.ogg");
}

// Other keys are ignored. The -1 fills the place where PLAY carries a game id.
void DingDong::onKeyDown(int keyCode) {
    if (keyCode != static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)) return;
    playSound("button");
    call(MiniGameHubEvent::BACK, -1);
}
