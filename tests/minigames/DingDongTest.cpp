/*
 * Checks the arcade menu's rules for paying: which tiles a coin balance unlocks, what a press
 * charges and what is reported to the application. The tests set the balance, open a menu and then
 * read its buttons or call its handlers directly, collecting the reports in a list. The balance
 * has to be set before the menu opens, because the buttons take their enabled state from it at
 * that point.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "minigames/DingDong.h"
#include "minigames/MiniFixture.h"
#include "minigames/MiniGameEvent.h"

namespace {

using KeyCode = engine::EventKeyboard::KeyCode;

class ArcadeMenu : public MiniFixture {
protected:
    // Adds the difference to reach an exact balance, so going from 100 to 10 adds -90.
    void setCoins(int coins) { GData::getInstance()->addTotalCoins(coins - GData::getInstance()->getTotalCoins()); }
    DingDong* openMenu() {
        auto* menu = open<DingDong>(&App::showDingDong);
        // Set once the menu is open, so the list holds reports made from here on.
        menu->setCallback([this](int event, int param) { reports_.emplace_back(event, param); });
        return menu;
    }
    std::vector<std::pair<int, int>> reports_;
};

TEST_F(ArcadeMenu, ATileCanBeStartedOnlyWhenTheBalancePaysForIt) {
    struct Row {
        int coins;
        bool snake, m3, flappy;
    };
    // The rows sit on both sides of the prices 5 and 25, and exactly on 100.
    const Row rows[] = {{4, false, false, false},
                        {5, false, false, true},
                        {24, false, false, true},
                        {25, true, false, true},
                        {100, true, true, true}};
    for (const Row& row : rows) {
        setCoins(row.coins);
        DingDong* menu = openMenu();
        ASSERT_EQ(menu->getTiles().size(), 3u);
        EXPECT_EQ(menu->getPlayButton(0)->isEnabled(), row.snake) << row.coins;
        EXPECT_EQ(menu->getPlayButton(1)->isEnabled(), row.m3) << row.coins;
        EXPECT_EQ(menu->getPlayButton(2)->isEnabled(), row.flappy) << row.coins;
    }
}

TEST_F(ArcadeMenu, TilesStandSideBySide) {
    DingDong* menu = openMenu();
    const float w = menu->getWidth();
    const float xs[] = {w / 2 - 260, w / 2, w / 2 + 260};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(menu->getTiles()[i]->getPosition(), engine::Vec2(xs[i], DingDong::TILE_Y));
    }
}

// Regression: a second press before the application replaced the screen
// charged the price again.
TEST_F(ArcadeMenu, PlayChargesOnceAndReportsTheGame) {
    setCoins(30);
    DingDong* menu = openMenu();
    menu->pressPlay(MiniGameHubEvent::GAME_SNAKES, DingDong::PRICE_SNAKES);
    menu->pressPlay(MiniGameHubEvent::GAME_SNAKES, DingDong::PRICE_SNAKES);
    // The first press leaves 30 - 25 = 5 coins, enough for this game, so it is the earlier press
    // that blocks this one and not the balance.
    menu->pressPlay(MiniGameHubEvent::GAME_FLAPPY, DingDong::PRICE_FLAPPY);
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), 5);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0], std::make_pair(MiniGameHubEvent::PLAY, MiniGameHubEvent::GAME_SNAKES));
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(menu->getPlayButton(i)->isEnabled());
}

// A balance spent after the menu was built is checked again at the press.
TEST_F(ArcadeMenu, APressTheBalanceNoLongerPaysForDoesNothing) {
    setCoins(100);
    DingDong* menu = openMenu();
    setCoins(10);
    // Called directly, so the button's enabled state, still that of 100 coins, plays no part in
    // the refusal.
    menu->pressPlay(MiniGameHubEvent::GAME_M3, DingDong::PRICE_M3);
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), 10);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(ArcadeMenu, TheBackKeyReportsBackAndOtherKeysNothing) {
    DingDong* menu = openMenu();
    menu->onKeyDown(static_cast<int>(KeyCode::KEY_A));
    EXPECT_TRUE(reports_.empty());
    menu->onKeyDown(static_cast<int>(KeyCode::KEY_BACK));
    ASSERT_EQ(reports_.size(), 1u);
    // Back concerns no particular game, so its parameter is -1.
    EXPECT_EQ(reports_[0], std::make_pair(MiniGameHubEvent::BACK, -1));
}

}  // namespace
