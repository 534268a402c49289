#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/ui/CoinCounter.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"
#include "framework/scene/CamController.h"
#include "minigames/Flappy.h"
#include "minigames/FlappyMurvel.h"
#include "minigames/MiniFixture.h"
#include "minigames/MiniGameEvent.h"

namespace {

class FlappyGame : public MiniFixture {
protected:
    Flappy* start() {
        game_ = open<Flappy>(&App::showFlappy);
        return game_;
    }
    /// Keeps the flyer in the middle of the openings by flapping whenever it
    /// sinks below the current opening's centre.
    void fly(float seconds) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            FlappyMurvel* f = game_->getFlyer();
            if (f->getV().y < 0 && f->getPosition().y < targetCentre() - 35) game_->tap();
            step();
        }
    }
    float targetCentre() const {
        // The next opening ahead of the flyer.
        float best = game_->getHeight() / 2;
        float bestX = 1e9f;
        for (Entity* e : game_->getEntityList()) {
            if (e->getType() != Flappy::KIND_GATE) continue;
            const float x = e->getPosition().x;
            if (x > game_->getFlyer()->getLeft() - 40 && x < bestX) {
                bestX = x;
                best = e->getPosition().y;
            }
        }
        return best;
    }

    /// Two presses of a button delivered in the same frame.
    void pressTwiceInOneFrame(engine::Node* button) {
        const engine::Rect box = button->getBoundingBox();
        const engine::Vec2 at = button->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
        driver_->tap(at);
        driver_->tap(at);
        step();
    }
    void record() {
        game_->setCallback([this](int event, int param) { reports_.emplace_back(event, param); });
    }

    Flappy* game_ = nullptr;
    std::vector<std::pair<int, int>> reports_;
};

TEST_F(FlappyGame, WaitsHoveringUntilTheFirstTap) {
    start();
    const engine::Vec2 at = game_->getFlyer()->getPosition();
    run(2);
    EXPECT_EQ(game_->getState(), Flappy::STATE_WAITING);
    EXPECT_EQ(game_->getFlyer()->getPosition(), at);
    game_->tap();
    step();
    EXPECT_EQ(game_->getState(), Flappy::STATE_PLAYING);
    EXPECT_GT(game_->getFlyer()->getV().y, 0);
    EXPECT_NEAR(game_->getCamera()->getBottom(), 0, 0.5f);
}

TEST_F(FlappyGame, PipesSwingWithinTheBoundsAndEveryThirdCarriesACoin) {
    start();
    EXPECT_EQ(game_->getPipeCount(), 9);
    int coins = 0;
    int gates = 0;
    for (Entity* e : game_->getEntityList()) {
        if (e->getType() == Flappy::KIND_COIN) ++coins;
        if (e->getType() == Flappy::KIND_GATE) {
            ++gates;
            EXPECT_GE(e->getPosition().y, game_->getHeight() / 2 - Flappy::CENTRE_SWING);
            EXPECT_LE(e->getPosition().y, game_->getHeight() / 2 + Flappy::CENTRE_SWING);
        }
    }
    EXPECT_EQ(gates, 9);
    EXPECT_EQ(coins, 3);
    EXPECT_EQ(game_->getStaticList().size(), 18u);
}

TEST_F(FlappyGame, FallingOutEndsTheRunAndKeepsTheBestScore) {
    struct Row {
        int storedBest;
        bool written;
    };
    // A run that scores nothing never lowers or rewrites a stored best.
    for (const Row& row : {Row{0, false}, Row{3, false}}) {
        GData::getInstance()->setQuickInt(Flappy::BEST_KEY, row.storedBest);
        start();
        EXPECT_EQ(game_->getBestLabel() != nullptr, row.storedBest >= 1);
        game_->tap();
        run(4);
        EXPECT_EQ(game_->getState(), Flappy::STATE_GAME_OVER);
        EXPECT_EQ(GData::getInstance()->getQuickInt(Flappy::BEST_KEY), row.storedBest);
    }
}

TEST_F(FlappyGame, PassedGatesScoreAndABetterScoreIsSaved) {
    GData::getInstance()->setQuickInt(Flappy::BEST_KEY, 1);
    start();
    game_->tap();
    fly(12);
    ASSERT_GE(game_->getScore(), 3) << "the flyer should pass a few pipes";
    const int score = game_->getScore();
    game_->gameOver();
    EXPECT_EQ(GData::getInstance()->getQuickInt(Flappy::BEST_KEY), score);
}

TEST_F(FlappyGame, ThePlayAgainButtonNeedsFiveCoins) {
    for (int coins : {4, 5}) {
        GData::getInstance()->addTotalCoins(coins - GData::getInstance()->getTotalCoins());
        start();
        game_->tap();
        game_->gameOver();
        ASSERT_NE(game_->getAgainButton(), nullptr);
        EXPECT_EQ(game_->getAgainButton()->isEnabled(), coins >= Flappy::PLAY_PRICE) << coins;
    }
}

TEST_F(FlappyGame, TheTopOfThePlayAreaHoldsTheFlyer) {
    start();
    game_->tap();
    for (int i = 0; i < 30; ++i) {
        game_->tap();
        step();
    }
    EXPECT_LE(game_->getFlyer()->getTop(), game_->getTopLimit() + 0.01f);
    EXPECT_NE(game_->getFlyer()->getState(), FlappyMurvel::STATE_DEAD);
}

// Regression: coins not collected and gates never touched stayed in the
// world for the whole run, so a long run's entity list only grew. Ten minutes
// of game time with the flyer made invulnerable to pipes (its static
// collision off) and kept in the openings.
TEST_F(FlappyGame, TenMinutesOfFlightKeepTheWorldBounded) {
    start();
    const int coins = GData::getInstance()->getTotalCoins();
    game_->tap();
    game_->getFlyer()->setStaticCollision(false);
    size_t most = 0;
    size_t mostStatics = 0;
    for (int minute = 0; minute < 10 * 6; ++minute) {
        fly(10);
        ASSERT_EQ(game_->getState(), Flappy::STATE_PLAYING) << "after " << minute * 10 << " s";
        most = std::max(most, game_->getEntityList().size());
        mostStatics = std::max(mostStatics, game_->getStaticList().size());
    }
    EXPECT_GT(game_->getPipeCount(), 400);
    EXPECT_GT(game_->getScore(), 400);
    // Blue coins in the openings were collected on the way, 3 coins each.
    EXPECT_GT(GData::getInstance()->getTotalCoins(), coins);
    EXPECT_EQ((GData::getInstance()->getTotalCoins() - coins) % Flappy::COIN_VALUE, 0);
    EXPECT_LT(most, 40u);
    EXPECT_LT(mostStatics, 40u);
}

// Regression: every press of play-again charged the price, so two presses
// in one frame took a balance of 5 to -5. One press acts, and only while the
// balance still pays; the exit panel button reports once too.
TEST_F(FlappyGame, ThePanelButtonsActOnceForTwoPressesInOneFrame) {
    struct Row {
        const char* what;
        bool again;
        int coins, coinsAfter;
        int event;
    };
    const Row rows[] = {{"play again", true, 5, 0, MiniGameEvent::AGAIN},
                        {"play again, more coins", true, 12, 7, MiniGameEvent::AGAIN},
                        {"exit", false, 5, 5, MiniGameEvent::BACK}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GData::getInstance()->addTotalCoins(row.coins - GData::getInstance()->getTotalCoins());
        start();
        record();
        game_->tap();
        game_->gameOver();
        reports_.clear();
        pressTwiceInOneFrame(row.again ? static_cast<engine::Node*>(game_->getAgainButton()) : game_->getLeaveButton());
        EXPECT_EQ(GData::getInstance()->getTotalCoins(), row.coinsAfter);
        EXPECT_EQ(reports_, (std::vector<std::pair<int, int>>{{row.event, -1}}));
    }
}

// A balance spent since the panel was built is checked again at the press.
TEST_F(FlappyGame, PlayAgainThatTheBalanceNoLongerPaysDoesNothing) {
    GData::getInstance()->addTotalCoins(5 - GData::getInstance()->getTotalCoins());
    start();
    record();
    game_->tap();
    game_->gameOver();
    ASSERT_TRUE(game_->getAgainButton()->isEnabled());
    GData::getInstance()->addTotalCoins(-1);
    game_->playAgain();
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), 4);
    EXPECT_TRUE(reports_.empty());
}

// Regression: the back arrow and the back key did nothing, so a run could
// only be left by losing it. Back leaves to the arcade menu at any time.
TEST_F(FlappyGame, BackLeavesToTheArcadeMenu) {
    const char* ways[] = {"key while waiting", "key while playing", "arrow while playing"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        const int coins = GData::getInstance()->getTotalCoins();
        start();
        if (std::string(way) != "key while waiting") {
            game_->tap();
            step();
        }
        if (std::string(way) == "arrow while playing") {
            engine::Node* arrow = nullptr;
            for (engine::Node* child : game_->getOverlayLayer()->getChildren())
                if (auto* button = dynamic_cast<engine::ui::Button*>(child)) arrow = button;
            ASSERT_NE(arrow, nullptr);
            const engine::Rect box = arrow->getBoundingBox();
            tap(box.getMidX(), box.getMidY());
            step();
        } else {
            key(engine::EventKeyboard::KeyCode::KEY_BACK);
        }
        step();
        EXPECT_EQ(runningName(), "DingDong");
        EXPECT_EQ(GData::getInstance()->getTotalCoins(), coins);
    }
}

// A pipe kills the flyer but does not end the run: it falls through
// everything, unfollowed, and the run ends once it leaves the play area.
TEST_F(FlappyGame, APipeKillsTheFlyerWhichFallsOutToEndTheRun) {
    start();
    game_->tap();
    step();
    Entity* pipe = nullptr;
    for (Entity* s : game_->getStaticList())
        if (s->getBottom() < 1 && (!pipe || s->getPosition().x < pipe->getPosition().x)) pipe = s;
    ASSERT_NE(pipe, nullptr);
    FlappyMurvel* flyer = game_->getFlyer();
    flyer->setPosition(engine::Vec2(pipe->getLeft() - 30, pipe->getTop() - 40));
    flyer->setVY(0);
    for (int i = 0; i < 30 && flyer->getState() != FlappyMurvel::STATE_DEAD; ++i) step();
    ASSERT_EQ(flyer->getState(), FlappyMurvel::STATE_DEAD);
    EXPECT_EQ(game_->getState(), Flappy::STATE_PLAYING);
    EXPECT_FALSE(flyer->isAllowStaticCollision());
    EXPECT_FALSE(flyer->isAllowCollision());
    const float cameraX = game_->getCamera()->getLeft();
    run(3);
    EXPECT_EQ(game_->getState(), Flappy::STATE_GAME_OVER);
    EXPECT_LT(flyer->getTop(), game_->getTopLimit());
    EXPECT_NEAR(game_->getCamera()->getLeft(), cameraX, 1) << "the camera stopped following";
    EXPECT_NE(game_->getAgainButton(), nullptr);
}

// The blue coin pays 3 coins and the HUD counter counts up to the new balance.
TEST_F(FlappyGame, ABlueCoinCountsTheHudCounterUp) {
    GData::getInstance()->addTotalCoins(40 - GData::getInstance()->getTotalCoins());
    start();
    CoinCounter* counter = game_->getCoinCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getShownValue(), 40);
    Entity* coin = nullptr;
    for (Entity* e : game_->getEntityList())
        if (e->getType() == Flappy::KIND_COIN) coin = e;
    ASSERT_NE(coin, nullptr);
    game_->getCoin(coin);
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), 43);
    EXPECT_TRUE(counter->isCounting());
    run(1.5f);
    EXPECT_EQ(counter->getShownValue(), 43);
    EXPECT_FALSE(counter->isCounting());
}

}  // namespace
