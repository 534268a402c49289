/*
 * Draws the market lock with the gems stored as installed and plays the insertion of a new one.
 * The path runs from create to setup, which stores the gem first and then has lockPanel build the
 * picture from the store. The new gem's sprite therefore already exists, and setup only hides it
 * until a delayed step shows it; a second step reports the end.
 */
#include "Classes/story/AnimationGem.h"

#include "Classes/app/Picture.h"
#include "Classes/data/GData.h"
#include "Classes/hero/PickableItem.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/scene/Delayer.h"

namespace {

constexpr float GEM_SIZE = 48;
const engine::Vec2 SOCKETS[AnimationGem::GEMS] = {{-42, -11}, {25, -11}, {-44, -92}, {29, -91}};
const engine::Rect PAPER_CENTRE(18, 18, 4, 4);

engine::Sprite* gemPicture(int index) {
    return Picture::frame("gem" + std::to_string(index) + ".png", engine::Size(GEM_SIZE, GEM_SIZE));
}

}  // namespace

engine::Vec2 AnimationGem::socketOffset(int index) {
    // An index outside the table gives a default vector instead of a read past its end.
    return index >= 0 && index < GEMS ? SOCKETS[index] : engine::Vec2();
}

int AnimationGem::gemIndex(int itemId) {
    if (itemId == PickableItem::MARKET_GEM_0) return 0;
    if (itemId == PickableItem::MARKET_GEM_1) return 1;
    if (itemId == PickableItem::MARKET_GEM_2) return 2;
    return 3;
}

engine::Node* AnimationGem::lockPanel(const engine::Size& size) {
    engine::Node* panel = engine::Node::create();
    panel->setContentSize(size);
    engine::Scale9Sprite* paper = engine::Scale9Sprite::create(PAPER_CENTRE, PAPER);
    paper->setPreferredSize(engine::Size(PANEL_WIDTH, PANEL_HEIGHT));
    paper->setPosition(size.width / 2, size.height / 2);
    panel->addChild(paper);
    engine::Sprite* lock = Picture::file(LOCK, engine::Size(256, 320));
    lock->setPosition(size.width / 2, size.height / 2);
    panel->addChild(lock);
    GData* data = GData::getInstance();
    for (int i = 0; i < GEMS; ++i) {
        if (!data->isUGMarketGemInstalled(i)) continue;
        engine::Sprite* gem = gemPicture(i);
        // Offsets count from the lock's centre: in a 480 by 460 panel the lock stands at (240,
        // 230), so gem 0 lands at (198, 219).
        gem->setPosition(lock->getPosition() + SOCKETS[i]);
        // The name is how setup finds the new gem's sprite again.
        gem->setName("gem" + std::to_string(i));
        panel->addChild(gem);
    }
    return panel;
}

AnimationGem* AnimationGem::create(float width, float height, int gemId, Delayer* delayer) {
    auto* screen = new AnimationGem();
    screen->autorelease();
    screen->setup(width, height, gemId, delayer);
    return screen;
}

void AnimationGem::setup(float width, float height, int gemId, Delayer* delayer) {
    setContentSize(engine::Size(width, height));
    const int index = gemIndex(gemId);
    // Has to come before lockPanel, which skips gems that are not stored as installed.
    GData::getInstance()->setUGMarketGemInstalled(index);
    engine::Node* panel = lockPanel(engine::Size(width, height));
    addChild(panel);
    engine::Node* fresh = panel->getChildByName("gem" + std::to_string(index));
    if (fresh) fresh->setVisible(false);
    // Without a delayer neither step is scheduled, so the new gem stays hidden and CODE_DONE is
    // not sent.
    if (!delayer) return;
    delayer
        ->addDelay(SHOW_AT,
                   [fresh]() {
                       if (fresh) fresh->setVisible(true);
                       if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-double_coins", 1, 0);
                   })
        ->runOnPause = true;
    // Both steps keep raw pointers, so the screen must outlive them or they must be dropped with
    // it.
    delayer->addDelay(DONE_AT, [this]() { call(CODE_DONE, 0); })->runOnPause = true;
}
