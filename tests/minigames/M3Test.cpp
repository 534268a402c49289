/*
 * Plays the match-three scene inside the launched application, frame by frame, and checks its
 * state, score bar, pieces, panels and coins. A test usually loads a known board, acts through a
 * direct call or a touch, and lets time run so that scheduled steps and falls can finish. The
 * scene keeps the board's faces and the items on screen side by side, so several tests compare the
 * two. Refilled faces are not fixed by the tests, which is why results after a clear are given as
 * lower bounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "Classes/ui/CoinCounter.h"
#include "engine/ui/Button.h"

#include "engine/label/Label.h"
#include "minigames/M3.h"
#include "minigames/M3BoardFixture.h"
#include "minigames/M3Item.h"
#include "minigames/MiniFixture.h"
#include "minigames/MiniGameEvent.h"

namespace {

// One swap of (2, 1) downwards makes a line of three in row 0.
const std::vector<std::string> ONE_LINE = {"12121212", "34343434", "12121212", "34343434", "12521212", "55343434"};
// Holds no line and offers no move, so whatever swap is tried on it must be undone.
const std::vector<std::string> CHECKER = {"12121212", "34343434", "12121212", "34343434", "12121212", "34343434"};

class M3Scene : public MiniFixture {
protected:
    void SetUp() override {
        MiniFixture::SetUp();
        game_ = open<M3>(&App::showM3);
        // The open helper reports a null screen without stopping, so this assertion is what keeps
        // the test body from running on a null pointer.
        ASSERT_NE(game_, nullptr);
    }
    // setBoard changes only the faces; rebuildItems must follow, or the items would still be those
    // of the board dealt before.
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

    /// The scene's buttons (the game-over and pause panels), left to right.
    std::vector<engine::ui::Button*> panelButtons() const {
        std::vector<engine::ui::Button*> buttons;
        for (engine::Node* child : game_->getStage()->getChildren())
            if (auto* button = dynamic_cast<engine::ui::Button*>(child)) buttons.push_back(button);
        // Children come in the order they were added, so sorting by x is what makes front() the
        // leftmost button, whatever order the panel was built in.
        std::sort(buttons.begin(), buttons.end(),
                  [](engine::Node* a, engine::Node* b) { return a->getPositionX() < b->getPositionX(); });
        return buttons;
    }
    void pressTwiceInOneFrame(engine::Node* button) {
        // A button's position is relative to its parent, while a tap needs world coordinates. The
        // point is worked out once, before the first tap can change the panel, and no frame runs
        // between the taps.
        const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        driver_->tap(at);
        driver_->tap(at);
        step();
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
    // The two runs bracket the moment the bar empties: still playing at 13.4 seconds, over by
    // 13.6. A change to the start progress, the drain or the pause before it moves this moment.
    run(13.4f);
    EXPECT_EQ(game_->getState(), M3::STATE_READY);
    run(0.2f);
    EXPECT_EQ(game_->getState(), M3::STATE_GAME_OVER);
    EXPECT_FALSE(game_->getBoardNode()->isVisible());
}

TEST_F(M3Scene, ASwapThatMakesALineClearsCreditsAndRefills) {
    useBoard(ONE_LINE);
    const float before = game_->getProgress();
    // The 5 at (2, 1) goes down and row 0 turns from 55343434 into 55543434.
    game_->swap(2, 1, M3Board::DOWN, true);
    EXPECT_EQ(game_->getState(), M3::STATE_SWAPPING);
    run(1.5f);
    // Three come from the swap itself; new pieces may fall into further lines and add to the
    // count.
    EXPECT_GE(game_->getCredited(), 3);
    EXPECT_GT(game_->getProgress(), before);
    EXPECT_EQ(game_->getItemCount(), static_cast<size_t>(M3Board::COLUMNS * M3Board::ROWS));
    for (int c = 0; c < M3Board::COLUMNS; ++c)
        for (int r = 0; r < M3Board::ROWS; ++r) {
            ASSERT_NE(game_->getItem(c, r), nullptr);
            EXPECT_EQ(game_->getItem(c, r)->getFace(), game_->getBoard().getFace(c, r));
        }
    // The refill can also leave a board without a move, so both end states are right.
    EXPECT_TRUE(game_->getState() == M3::STATE_READY || game_->getState() == M3::STATE_NO_MOVES);
}

TEST_F(M3Scene, ASwapWithoutALineIsUndone) {
    useBoard(CHECKER);
    game_->swap(3, 2, M3Board::UP, true);
    // The faces are already back after 0.2 seconds, but the state stays swapping until the pieces
    // have finished their way back. Input must wait for the state, not for the board.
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
    // Leaves so little that the drain empties the bar while the swap is still under way, before
    // its line is credited. The drain must already be running, hence the wait above.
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
    // The reward and the number of faces level off, at 150 and 7 in these rows, while the drain
    // still grows by 0.003 per level: 0.023, 0.026, 0.029.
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
        // Each full bar raises the level by one, which is what ends this loop. No frame runs
        // between the two calls, so the drain cannot pull the bar below full.
        while (game_->getLevel() < row.level) {
            game_->setProgress(1);
            game_->updateProgressBar();
        }
        // Read after the loop, because the levels passed on the way have paid their rewards too.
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
    // Longer than a bar at its start value lasts, so a drain that went on would show.
    run(20);
    EXPECT_EQ(game_->getState(), M3::STATE_PAUSED);
    EXPECT_FLOAT_EQ(game_->getProgress(), progress);
}

TEST_F(M3Scene, ABoardWithoutMovesIsShuffled) {
    useBoard(CHECKER);
    // Loading a board does not look for moves; this call does, and finding neither line nor move
    // it starts the shuffle.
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
    // Cells are 64 points wide, so this is the centre of cell (2, 1), 160 right of and 96 above
    // the board's origin.
    const engine::Vec2 start = o + engine::Vec2(2 * 64 + 32, 64 + 32);
    driver_->touchBegan(start);
    step();
    driver_->touchMoved(start + engine::Vec2(0, -20));
    step();
    EXPECT_EQ(game_->getState(), M3::STATE_READY);
    // Now 40 points down against 5 across: the distance is past the limit and the larger axis
    // gives the direction.
    driver_->touchMoved(start + engine::Vec2(5, -40));
    step();
    EXPECT_EQ(game_->getState(), M3::STATE_SWAPPING);
    driver_->touchMoved(start + engine::Vec2(5, -80));
    step();
    driver_->touchEnded(start + engine::Vec2(5, -80));
    run(1.5f);
    EXPECT_GE(game_->getCredited(), 3);
}

// One piece falls by the rule of the board's fall, onto the piece below or
// row 0, and is not counted among the pending falls.
TEST_F(M3Scene, OnePieceDropsByTheFallRuleWithoutCountingAsPending) {
    useBoard({"3.......", "........", "........", "2.......", "........", "1......."});
    M3Item* top = game_->getItem(0, 5);
    M3Item* middle = game_->getItem(0, 2);
    M3Item* bottom = game_->getItem(0, 0);
    ASSERT_TRUE(top && middle && bottom);
    EXPECT_FALSE(game_->dropItem(nullptr));
    EXPECT_FALSE(game_->dropItem(bottom)) << "row 0 rests";
    // The middle piece must go first, from row 2 to 1, so that the top one can then fall from row
    // 5 to 2. In the other order the top piece would stop in row 3.
    EXPECT_TRUE(game_->dropItem(middle));
    EXPECT_EQ(middle->getRow(), 1);
    EXPECT_TRUE(middle->isFalling());
    EXPECT_TRUE(game_->dropItem(top));
    EXPECT_EQ(top->getRow(), 2) << "onto the piece that fell first";
    EXPECT_FALSE(game_->dropItem(top));
    EXPECT_EQ(game_->getItem(0, 2), top);
    EXPECT_EQ(game_->getBoard().getFace(0, 5), 0);
    EXPECT_EQ(game_->getPendingFalls(), 0);
}

TEST_F(M3Scene, APiecesLineTestUsesItsOwnFaceAndCell) {
    // The 4 at (3, 1) has another 4 below it, but two are no line, and the 1 at (4, 0) is cut off
    // from the pair on the left.
    useBoard({"........", "........", "........", "........", "...4....", "11241..."});
    struct Row {
        int column, row;
        bool line;
    };
    // (2, 0) would complete the 1-1 to its left with a 1, but it holds a 2.
    for (const Row& row : {Row{2, 0, false}, Row{4, 0, false}, Row{3, 1, false}}) {
        EXPECT_EQ(game_->isLine(game_->getItem(row.column, row.row)), row.line) << row.column << row.row;
    }
    useBoard({"........", "........", "........", "........", "...4....", "111.4..."});
    for (const Row& row : {Row{0, 0, true}, Row{1, 0, true}, Row{2, 0, true}, Row{4, 0, false}}) {
        EXPECT_EQ(game_->isLine(game_->getItem(row.column, row.row)), row.line) << row.column << row.row;
    }
    EXPECT_FALSE(game_->isLine(nullptr));
}

// A landing resolves the board only when it is the last pending fall.
TEST_F(M3Scene, TheLastLandingResolvesTheBoard) {
    useBoard({"........", "........", "........", "........", "111.....", "........"});
    game_->drop();
    const int pending = game_->getPendingFalls();
    // With more than one fall pending, the landing reported by hand below cannot be the last, so
    // nothing may be credited yet.
    ASSERT_GT(pending, 1);
    game_->onAfterItemDrop();
    EXPECT_EQ(game_->getPendingFalls(), pending - 1);
    EXPECT_EQ(game_->getCredited(), 0);
    run(0.5f);  // every fall lands; the line now in row 0 is cleared
    EXPECT_GE(game_->getCredited(), 3);
}

// Regression: the game-over OK and the pause panel's leave reported once per
// press, so two presses in one frame left twice.
TEST_F(M3Scene, LeavingReportsOnceForTwoPressesInOneFrame) {
    for (bool fromPause : {false, true}) {
        SCOPED_TRACE(fromPause ? "pause leave" : "game over OK");
        game_ = open<M3>(&App::showM3);
        std::vector<std::pair<int, int>> reports;
        game_->setCallback([&reports](int event, int param) { reports.emplace_back(event, param); });
        if (fromPause) {
            game_->pauseLevel();
        } else {
            game_->gameOver();
        }
        const std::vector<engine::ui::Button*> buttons = panelButtons();
        ASSERT_EQ(buttons.size(), fromPause ? 2u : 1u);
        pressTwiceInOneFrame(buttons.front());
        EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{MiniGameEvent::BACK, -1}}));
    }
}

TEST_F(M3Scene, TheHudCounterShowsTheBalanceAndTheLevelsReward) {
    // Coins can only be added, so adding the difference sets the balance to 70 from whatever it
    // was. The scene is then opened again to build its counter from that balance.
    GData::getInstance()->addTotalCoins(70 - GData::getInstance()->getTotalCoins());
    game_ = open<M3>(&App::showM3);
    CoinCounter* counter = game_->getCoinCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getParent(), game_->getOverlayLayer());
    EXPECT_EQ(counter->getShownValue(), 70);
    game_->setProgress(1);
    game_->updateProgressBar();
    // 70 plus the 20 paid for finishing level 1.
    EXPECT_EQ(counter->getShownValue(), 90);
}

}  // namespace
