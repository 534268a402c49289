#include <gtest/gtest.h>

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

    Flappy* game_ = nullptr;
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

}  // namespace
