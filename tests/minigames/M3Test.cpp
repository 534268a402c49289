#include <gtest/gtest.h>

#include "engine/label/Label.h"
#include "minigames/M3.h"
#include "minigames/M3BoardFixture.h"
#include "minigames/M3Item.h"
#include "minigames/MiniFixture.h"
#include "minigames/MiniGameEvent.h"

namespace {

// One swap of (2, 1) downwards makes a line of three in row 0.
const std::vector<std::string> ONE_LINE = {"12121212", "34343434", "12121212", "34343434", "12521212", "55343434"};
const std::vector<std::string> CHECKER = {"12121212", "34343434", "12121212", "34343434", "12121212", "34343434"};

class M3Scene : public MiniFixture {
protected:
    void SetUp() override {
        MiniFixture::SetUp();
        game_ = open<M3>(&App::showM3);
        ASSERT_NE(game_, nullptr);
    }
    void useBoard(const std::vector<std::string>& rows) {
        setBoard(game_->getBoard(), rows);
        game_->rebuildItems();
    }
    int labelsSaying(const std::string& text) const {
        int n = 0;
        for (engine::Node* child : game_->getStage()->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label && label->getString() == text) ++n;
        }
        return n;
    }

    M3* game_ = nullptr;
};

TEST_F(M3Scene, StartsReadyWithADealtBoardAndLevelOne) {
    EXPECT_EQ(game_->getState(), M3::STATE_READY);
    EXPECT_EQ(game_->getLevel(), 1);
    EXPECT_FLOAT_EQ(game_->getProgress(), M3::START_PROGRESS);
    EXPECT_TRUE(game_->getBoard().ableToMove());
    EXPECT_EQ(game_->getItemCount(), static_cast<size_t>(M3Board::COLUMNS * M3Board::ROWS));
}

TEST_F(M3Scene, TheBarDrainsToGameOverAfterTheStartPause) {
    useBoard(CHECKER);
    run(13.4f);
    EXPECT_EQ(game_->getState(), M3::STATE_READY);
    run(0.2f);
    EXPECT_EQ(game_->getState(), M3::STATE_GAME_OVER);
    EXPECT_FALSE(game_->getBoardNode()->isVisible());
}

TEST_F(M3Scene, ASwapThatMakesALineClearsCreditsAndRefills) {
    useBoard(ONE_LINE);
    const float before = game_->getProgress();
    game_->swap(2, 1, M3Board::DOWN, true);
    EXPECT_EQ(game_->getState(), M3::STATE_SWAPPING);
    run(1.5f);
    EXPECT_GE(game_->getCredited(), 3);
    EXPECT_GT(game_->getProgress(), before);
    EXPECT_EQ(game_->getItemCount(), static_cast<size_t>(M3Board::COLUMNS * M3Board::ROWS));
    for (int c = 0; c < M3Board::COLUMNS; ++c)
        for (int r = 0; r < M3Board::ROWS; ++r) {
            ASSERT_NE(game_->getItem(c, r), nullptr);
            EXPECT_EQ(game_->getItem(c, r)->getFace(), game_->getBoard().getFace(c, r));
        }
    EXPECT_TRUE(game_->getState() == M3::STATE_READY || game_->getState() == M3::STATE_NO_MOVES);
}

TEST_F(M3Scene, ASwapWithoutALineIsUndone) {
    useBoard(CHECKER);
    game_->swap(3, 2, M3Board::UP, true);
    run(0.2f);
    EXPECT_EQ(boardText(game_->getBoard()), CHECKER);
    EXPECT_EQ(game_->getState(), M3::STATE_SWAPPING);
    run(0.2f);
    EXPECT_EQ(game_->getState(), M3::STATE_READY);
    EXPECT_EQ(game_->getCredited(), 0);
}

// Regression: the game ending while a swap was being checked let the
// scheduled steps bring the state back, after which the empty bar ended the
// game again every frame with new labels and buttons, and the hidden board
// kept taking swaps.
TEST_F(M3Scene, GameOverIsFinal) {
    useBoard(ONE_LINE);
    run(1.1f);  // past the start's drain pause
    game_->swap(2, 1, M3Board::DOWN, true);
    game_->setProgress(0.0001f);
    run(0.2f);
    ASSERT_EQ(game_->getState(), M3::STATE_GAME_OVER);
    const std::vector<std::string> board = boardText(game_->getBoard());
    run(3);
    EXPECT_EQ(game_->getState(), M3::STATE_GAME_OVER);
    EXPECT_EQ(game_->getCredited(), 0);
    EXPECT_EQ(labelsSaying("Game Over"), 1);
    game_->swap(0, 0, M3Board::RIGHT, true);
    run(1);
    EXPECT_EQ(boardText(game_->getBoard()), board);
    game_->pauseLevel();
    EXPECT_EQ(game_->getState(), M3::STATE_GAME_OVER);
    game_->call(MiniGameEvent::BACK, -1);
    step();
    EXPECT_EQ(runningName(), "DingDong");
}

TEST_F(M3Scene, AFullBarPaysTheRewardAndStartsAHarderLevel) {
    struct Row {
        int level;
        int reward;
        float drainAfter;
        int facesAfter;
    };
    // Finishing `level` pays `reward`; the next level drains and deals as given.
    const Row rows[] = {
        {1, 20, 0.02f, 4}, {2, 30, 0.02f, 5}, {7, 100, 0.023f, 7}, {8, 150, 0.026f, 7}, {9, 150, 0.029f, 7}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        game_ = open<M3>(&App::showM3);
        while (game_->getLevel() < row.level) {
            game_->setProgress(1);
            game_->updateProgressBar();
        }
        const int coins = GData::getInstance()->getTotalCoins();
        game_->setProgress(1);
        game_->updateProgressBar();
        EXPECT_EQ(GData::getInstance()->getTotalCoins(), coins + row.reward);
        EXPECT_EQ(game_->getLevel(), row.level + 1);
        EXPECT_FLOAT_EQ(game_->getProgress(), M3::START_PROGRESS);
        EXPECT_FLOAT_EQ(game_->getDrain(), row.drainAfter);
        EXPECT_EQ(game_->getBoard().getFaces(), row.facesAfter);
        EXPECT_EQ(game_->getState(), M3::STATE_READY);
    }
}

TEST_F(M3Scene, PauseOnlyWhenReadyAndItStopsTheDrain) {
    useBoard(ONE_LINE);
    game_->swap(2, 1, M3Board::DOWN, true);
    game_->pauseLevel();
    EXPECT_EQ(game_->getState(), M3::STATE_SWAPPING);
    run(2);
    ASSERT_EQ(game_->getState(), M3::STATE_READY);
    game_->pauseLevel();
    EXPECT_EQ(game_->getState(), M3::STATE_PAUSED);
    EXPECT_FALSE(game_->getBoardNode()->isVisible());
    const float progress = game_->getProgress();
    run(20);
    EXPECT_EQ(game_->getState(), M3::STATE_PAUSED);
    EXPECT_FLOAT_EQ(game_->getProgress(), progress);
}

TEST_F(M3Scene, ABoardWithoutMovesIsShuffled) {
    useBoard(CHECKER);
    game_->checkLines();
    EXPECT_EQ(game_->getState(), M3::STATE_NO_MOVES);
    EXPECT_EQ(labelsSaying("No more moves"), 1);
    run(1.8f);
    EXPECT_TRUE(game_->getBoard().ableToMove());
    run(1.5f);
    EXPECT_EQ(game_->getState(), M3::STATE_READY);
    EXPECT_EQ(labelsSaying("No more moves"), 0);
}

TEST_F(M3Scene, ADragOfMoreThanThirtyPointsSwapsOnce) {
    useBoard(ONE_LINE);
    const engine::Vec2 o = game_->getBoardOrigin();
    const engine::Vec2 start = o + engine::Vec2(2 * 64 + 32, 64 + 32);
    driver_->touchBegan(start);
    step();
    driver_->touchMoved(start + engine::Vec2(0, -20));
    step();
    EXPECT_EQ(game_->getState(), M3::STATE_READY);
    driver_->touchMoved(start + engine::Vec2(5, -40));
    step();
    EXPECT_EQ(game_->getState(), M3::STATE_SWAPPING);
    driver_->touchMoved(start + engine::Vec2(5, -80));
    step();
    driver_->touchEnded(start + engine::Vec2(5, -80));
    run(1.5f);
    EXPECT_GE(game_->getCredited(), 3);
}

}  // namespace
