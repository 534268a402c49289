// The level's HUD on the built sample map: every piece in its place, each
// on-screen button's effect through real touches, and what the counters and
// gauges show as the hero's state changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/JoyStick.h"
#include "Classes/level/Level.h"
#include "Classes/map/MissionData.h"
#include "Classes/ui/CoinCounter.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/ItemCounter2.h"
#include "Classes/ui/ItemCounterContainer.h"
#include "Classes/ui/LiveIcon.h"
#include "Classes/ui/MissionIcon.h"
#include "Classes/ui/Notification.h"
#include "Classes/ui/PauseDialog.h"
#include "engine/base/Log.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// Checks the level's HUD on a 960 x 540 screen in several ways: the position of each node, the
// values shown after the state is changed, the effect of simulated touches, and the colours of a
// drawn frame. The fixture builds a level in a headless app, and the tests then set its members or
// the hero directly and either call a refresh or let frames run. GData, MissionData and Lang are
// singletons and are destroyed around the tests so that nothing carries over.
constexpr float W = 960;
constexpr float H = 540;

// Only opens protected members to the tests; it changes no behaviour.
class GuiLevel : public Level {
public:
    using Level::attackButton;
    using Level::bagButton;
    using Level::bombButton;
    using Level::bombCountLabel;
    using Level::coinBalance;
    using Level::coinCounter;
    using Level::equipment;
    using Level::fireballButton;
    using Level::fireballCountLabel;
    using Level::itemCounters;
    using Level::joyStick;
    using Level::jumpButton;
    using Level::jumpHeld;
    using Level::Level;
    using Level::liveIcon;
    using Level::missionIcon;
    using Level::notification;
    using Level::pauseButton;
    using Level::pauseDialog;
    using Level::phase;
    using Level::powerBankBar;
    using Level::reloadButton;
};

class LevelGUITest : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        MissionData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new GuiLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        level->initLevel(false);
        driver.run(0.1f);
        ASSERT_NE(level->getHero(), nullptr);
        // Belongs to the level built here. A test that makes another level must not go on using
        // it.
        hero = level->getHero();
    }
    void TearDown() override {
        GData::destroyInstance();
        MissionData::destroyInstance();
        Lang::destroyInstance();
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    GuiLevel* level = nullptr;
    Hero* hero = nullptr;
};

float halfW(engine::Node* node) { return node->getContentSize().width / 2; }
float halfH(engine::Node* node) { return node->getContentSize().height / 2; }

// The expected places are worked out from the nodes' own sizes where pieces line up next to each
// other, so new artwork of another size doesn't break the test as long as the gaps stay the same.
TEST_F(LevelGUITest, EveryPieceStandsInItsPlace) {
    struct Row {
        const char* name;
        engine::Node* node;
        engine::Vec2 at;
        bool visible;
    };
    engine::Node* life = level->liveIcon;
    engine::Node* coin = level->coinCounter;
    engine::Node* bank = level->powerBankBar;
    engine::Node* bag = level->bagButton;
    // The life icon's left edge is at 34 + 46 = 80, and its top 8 px below the screen's.
    const float lifeX = 34 + 46 + halfW(life);
    const float lifeY = H - 8 - halfH(life);
    // From the middle of the life icon to its right edge, a gap of 24, then half a counter to the
    // counter's middle.
    const float coinX = lifeX + halfW(life) + halfW(coin) + 24;
    const float bagX = W - halfW(bag) - 8;
    const float bagY = H - halfH(bag) - 6;
    // The power bank and the attack button are compared with their own visibility, so these two
    // rows check only the place; other tests here cover when they show.
    const Row rows[] = {
        {"pause", level->pauseButton, {34, H - 30}, true},
        {"life", life, {lifeX, lifeY}, true},
        {"coins", coin, {coinX, lifeY}, true},
        {"power bank", bank, {coinX + halfW(coin) + halfW(bank) + 12, lifeY}, bank->isVisible()},
        {"bag", bag, {bagX, bagY}, true},
        {"missions", level->missionIcon, {bagX - 80, bagY}, true},
        {"notifications", level->notification, {W / 2, H - 8}, true},
        {"counter column", level->itemCounters, {W - 10, H - 72}, true},
        {"jump", level->jumpButton, {W - 70, 70}, true},
        {"attack", level->attackButton, {W - 70 - 118, 70}, level->attackButton->isVisible()},
        {"fireball", level->fireballButton, {W - 70, 190}, false},
        {"bomb", level->bombButton, {W - 70 - 236, 70}, false},
        {"direction", level->joyStick, {160, 70}, true},
        {"reload", level->reloadButton, {W / 2, 60}, false},
    };
    for (const Row& row : rows) {
        ASSERT_NE(row.node, nullptr) << row.name;
        // All pieces must hang directly in the overlay layer, since positions are relative to the
        // parent and would otherwise not compare with screen places.
        EXPECT_EQ(row.node->getParent(), level->getOverlayLayer()) << row.name;
        EXPECT_FLOAT_EQ(row.node->getPositionX(), row.at.x) << row.name;
        EXPECT_FLOAT_EQ(row.node->getPositionY(), row.at.y) << row.name;
        EXPECT_EQ(row.node->isVisible(), row.visible) << row.name;
        // The stack and the column only anchor what hangs below them.
        if (row.node != level->notification && row.node != level->itemCounters) {
            EXPECT_GT(row.node->getContentSize().width, 0) << row.name;
        }
    }
    // The three throw buttons carry their counts.
    EXPECT_EQ(level->fireballCountLabel->getParent(), level->fireballButton);
    EXPECT_EQ(level->bombCountLabel->getParent(), level->bombButton);
}

TEST_F(LevelGUITest, ButtonsWithoutAPressedFrameAskTheSheetForNoEmptyName) {
    // The pause and bag buttons have one frame each; asking for the
    // missing second one logged an empty frame name on every start.
    ASSERT_NE(level->pauseButton, nullptr);
    ASSERT_NE(level->bagButton, nullptr);
    // Goes through all the lines the log holds, so the start of the app and the building of the
    // level are covered too.
    for (const std::string& line : engine::Log::getInstance()->lines())
        EXPECT_EQ(line.find("no frame \"\""), std::string::npos) << line;
}

// Each row sets the whole state and refreshes once. The rows run on the same level, so going from
// bombs to "all thrown" also proves that pieces hide again and that old counts don't linger.
TEST_F(LevelGUITest, ShownValuesFollowTheState) {
    struct Row {
        const char* what;
        int fireballs, bombs, lives, coins;
        bool powerBank;
        float charge;
    };
    const Row rows[] = {
        {"nothing carried", 0, 0, 3, 0, false, 0},
        {"a fireball item used", 3, 0, 2, 14, true, 40},
        {"bombs too", 3, 6, 1, 1234, true, 100},
        {"all thrown", 0, 0, 0, 7, true, 0},
    };
    for (const Row& row : rows) {
        hero->setFireballCount(row.fireballs);
        // addBomb takes a change and not a total: going from 0 to 6 adds 6, and the last row adds
        // -6.
        hero->addBomb(row.bombs - hero->getBombCount());
        hero->setLives(row.lives);
        level->coinBalance = row.coins;
        // Cleared first, so there is at most one power bank and its charge is this row's.
        level->equipment.clear();
        if (row.powerBank) level->equipment.emplace_back(Equipment::TYPE_POWER_BANK, row.charge);
        level->refreshGUI();

        EXPECT_EQ(level->fireballButton->isVisible(), row.fireballs != 0) << row.what;
        // The count is checked in each row, so the text must follow even while its button is
        // hidden.
        EXPECT_EQ(static_cast<engine::Label*>(level->fireballCountLabel)->getString(), std::to_string(row.fireballs));
        EXPECT_EQ(level->bombButton->isVisible(), row.bombs != 0) << row.what;
        EXPECT_EQ(static_cast<engine::Label*>(level->bombCountLabel)->getString(), std::to_string(row.bombs));
        // Hearts light up from index 0: with 2 lives, hearts 0 and 1 are on and the rest off.
        for (int i = 0; i < LiveIcon::HEARTS; ++i) EXPECT_EQ(level->liveIcon->isHeartOn(i), i < row.lives) << row.what;
        EXPECT_EQ(level->coinCounter->getLabel()->getString(), std::to_string(row.coins)) << row.what;
        EXPECT_EQ(level->powerBankBar->isVisible(), row.powerBank) << row.what;
        if (row.powerBank) {
            // The charge is a percentage and the bar's scale a fraction, so 40 gives 0.4.
            EXPECT_FLOAT_EQ(level->powerBankBar->getBar()->getScaleX(), row.charge / 100) << row.what;
        }
    }
}

TEST_F(LevelGUITest, TheLifeBarFollowsTheHerosHealth) {
    // Waits out the hero's HIT_GAP, so that the hit below is accepted and not refused as too
    // early.
    driver.run(Hero::HIT_GAP + 0.05f);
    EXPECT_FLOAT_EQ(level->liveIcon->getBar()->getScaleX(), 1);
    ASSERT_TRUE(hero->attackedBy(nullptr, engine::Vec2(), 1, false));
    // There is no refreshGUI call before this, so the hit itself has to update the bar.
    EXPECT_FLOAT_EQ(level->liveIcon->getBar()->getScaleX(), hero->getHPValue());
    EXPECT_LT(level->liveIcon->getBar()->getScaleX(), 1);
}

// Touches are fed to the driver and followed by one frame, after which their effect is read. The
// parts share one level, so the pause comes last because it stops the play.
TEST_F(LevelGUITest, ButtonsActOnTouches) {
    auto centre = [](engine::Node* node) { return node->getPosition(); };

    // Jump: held while the finger stays on the button.
    driver.touchBegan(centre(level->jumpButton));
    driver.step(1);
    EXPECT_TRUE(level->jumpHeld);
    // Half a width to the right of the middle is exactly the button's border.
    driver.touchMoved(centre(level->jumpButton) + engine::Vec2(halfW(level->jumpButton), 0));
    driver.step(1);
    EXPECT_TRUE(level->jumpHeld) << "the edge counts as inside";
    // Sliding off must let go of the jump while the finger is still down; the touch is ended only
    // afterwards.
    driver.touchMoved(engine::Vec2(W / 2, H / 2));
    driver.step(1);
    EXPECT_FALSE(level->jumpHeld);
    driver.touchEnded(engine::Vec2(W / 2, H / 2));
    driver.step(1);

    // Fireball with a count of 0 (shown since the last refresh) hides itself.
    level->fireballButton->setVisible(true);
    driver.tap(centre(level->fireballButton));
    driver.step(1);
    EXPECT_FALSE(level->fireballButton->isVisible());

    // Pause: the back key's pause with its dialog.
    ASSERT_EQ(level->phase, LevelPhase::PLAYING);
    driver.tap(centre(level->pauseButton));
    driver.step(1);
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
    EXPECT_NE(level->pauseDialog, nullptr);
}

TEST_F(LevelGUITest, AttackButtonFollowsTheWeaponAndTheThiefCountsTheCoinsDown) {
    level->onHeroChangeWeapon(0);
    EXPECT_FALSE(level->attackButton->isVisible());
    level->onHeroChangeWeapon(1);
    EXPECT_TRUE(level->attackButton->isVisible());

    level->coinBalance = 50;
    level->updateCoinCounter();
    EXPECT_EQ(level->coinCounter->getShownValue(), 50);
    // Counts from 50 down to 20 over time: still under way after 0.5 s, and at its goal by 1.5 s
    // in total.
    level->coinCounter->countTo(20);
    driver.run(0.5f);
    EXPECT_TRUE(level->coinCounter->isCounting());
    driver.run(1.0f);
    EXPECT_EQ(level->coinCounter->getShownValue(), 20);
}

// Draws one frame into memory and samples a pixel of each piece, which catches a node that stands
// in the right place but shows the wrong frame or none.
TEST_F(LevelGUITest, TheOffScreenPictureShowsThePiecesInTheirPlaces) {
    // The frames are loaded before a second level is built, so its HUD finds them in the cache
    // when it makes its sprites.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("level.plist");
    level = new GuiLevel(LevelConfig{"level01.tmx"});
    app->changeScene(level);
    level->initLevel(false);
    driver.run(1.5f);  // past the entry curtain
    // A fresh save holds no weapon: the attack button shows once one is held.
    level->onHeroChangeWeapon(1);
    auto backend = std::make_unique<engine::desktop::OffscreenBackend>(static_cast<int>(W), static_cast<int>(H));
    // The director takes ownership of the backend, so this plain pointer is kept for reading
    // pixels. It is good only until the backend is replaced at the end of the test.
    engine::desktop::OffscreenBackend* picture = backend.get();
    ASSERT_TRUE(picture->isReady());
    engine::Director::getInstance()->setRenderBackend(std::move(backend));
    driver.step(1);

    // Colours of the generated sheet's HUD frames, at points of each piece
    // clear of its marks.
    struct Row {
        const char* name;
        engine::Vec2 at;
        engine::Color4B colour;
    };
    const engine::Vec2 bag = level->bagButton->getPosition();
    const engine::Vec2 life = level->liveIcon->getPosition();
    const engine::Vec2 coin = level->coinCounter->getPosition();
    // The icon's middle is 13 px in from the counter's left edge.
    const float coinIconX = coin.x - halfW(level->coinCounter) + 13;
    // The sample points sit off the middle where a mark would cover it: for example, the jump
    // button's is 35 px to the left, and the arrow's at 135 is 25 px left of the joystick's 160.
    const Row rows[] = {
        {"pause", {34 - 18, H - 30}, {90, 90, 110, 255}},
        {"life bar", {life.x + 6, life.y + 7}, {90, 200, 90, 255}},
        {"coin icon", {coinIconX + 10, coin.y}, {240, 196, 40, 255}},
        {"bag", bag, {130, 84, 46, 255}},
        {"missions", {bag.x - 80 - 20, bag.y}, {150, 110, 60, 255}},
        {"jump", {W - 70 - 35, 70}, {60, 150, 80, 255}},
        {"attack", {W - 188 - 35, 70}, {170, 70, 50, 255}},
        {"direction arrow", {135, 70}, {250, 240, 200, 255}},
    };
    for (const Row& row : rows) {
        // Scene y runs up and the picture's rows run down, so y 70 is read from row 540 - 70 =
        // 470.
        const engine::Color4B seen = picture->pixelAt(static_cast<int>(row.at.x), static_cast<int>(H - row.at.y));
        // A difference of up to 8 in 255 is allowed for rounding when drawing; alpha isn't
        // compared.
        EXPECT_NEAR(seen.r, row.colour.r, 8) << row.name;
        EXPECT_NEAR(seen.g, row.colour.g, 8) << row.name;
        EXPECT_NEAR(seen.b, row.colour.b, 8) << row.name;
    }
    // Takes the backend out again before the fixture is torn down; picture must not be used after
    // this.
    engine::Director::getInstance()->setRenderBackend(nullptr);
}

}  // namespace
