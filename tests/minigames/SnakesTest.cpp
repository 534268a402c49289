#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "Classes/ui/CoinCounter.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"

#include "engine/sprite/SpriteFrame.h"
#include "minigames/MiniFixture.h"
#include "minigames/MiniGameEvent.h"
#include "minigames/SnakeHead.h"
#include "minigames/Snakes.h"

namespace {

using KeyCode = engine::EventKeyboard::KeyCode;

class SnakesScene : public MiniFixture {
protected:
    void SetUp() override {
        MiniFixture::SetUp();
        game_ = open<Snakes>(&App::showMiniGameSnakes);
        ASSERT_NE(game_, nullptr);
    }
    SnakeHead* head() const { return game_->getHead(); }
    engine::Vec2 headCell() const {
        engine::Vec2 p = head()->getTarget() - engine::Vec2(Snakes::ORIGIN_X, Snakes::ORIGIN_Y);
        return engine::Vec2(std::floor(p.x / Snakes::CELL), std::floor(p.y / Snakes::CELL));
    }

    void pressTwiceInOneFrame(engine::Node* button) {
        const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        driver_->tap(at);
        driver_->tap(at);
        step();
    }
    /// The pause or game-over panel's buttons, left to right.
    std::vector<engine::ui::Button*> panelButtons() const {
        std::vector<engine::ui::Button*> buttons;
        for (engine::Node* child : game_->getStage()->getChildren())
            if (auto* button = dynamic_cast<engine::ui::Button*>(child)) buttons.push_back(button);
        std::sort(buttons.begin(), buttons.end(),
                  [](engine::Node* a, engine::Node* b) { return a->getPositionX() < b->getPositionX(); });
        return buttons;
    }

    Snakes* game_ = nullptr;
};

TEST_F(SnakesScene, TheFirstFoodIsEatenAtTheFourthStep) {
    EXPECT_EQ(game_->getLength(), 4);
    run(1.95f);
    EXPECT_EQ(game_->getLength(), 4);
    run(0.1f);
    EXPECT_EQ(game_->getLength(), 5);
    EXPECT_FLOAT_EQ(game_->getProgress(), 0.1f);
    EXPECT_EQ(headCell(), engine::Vec2(7, 5));
    // The new segment fills the cell the head left.
    EXPECT_EQ(head()->getNext()->getTarget(), Snakes::cellCentre(6, 5));
    EXPECT_EQ(head()->getNext()->getNext()->getTarget(), Snakes::cellCentre(2, 5) + engine::Vec2(3 * 40, 0));
    run(0.5f);
    ASSERT_NE(game_->getFood(), nullptr);
}

TEST_F(SnakesScene, WallsAndTheBodyEndTheGame) {
    struct Row {
        const char* name;
        std::vector<KeyCode> turns;  // one per step, from the start
        int steps;                   // steps until the hit
        engine::Vec2 hitCell;        // where the head stands when it dies
    };
    const Row rows[] = {
        {"bottom wall", {KeyCode::KEY_S}, 6, {3, 0}},
        {"own body", {KeyCode::KEY_W, KeyCode::KEY_A, KeyCode::KEY_S}, 3, {2, 6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        game_ = open<Snakes>(&App::showMiniGameSnakes);
        for (int i = 0; i < row.steps; ++i) {
            if (i < static_cast<int>(row.turns.size())) key(row.turns[i]);
            run(0.5f);
        }
        EXPECT_EQ(game_->getState(), Snakes::STATE_GAME_OVER);
        EXPECT_EQ(head()->getState(), SnakeHead::STATE_DEAD);
        EXPECT_EQ(headCell(), row.hitCell);
        // The back key after the game is over does nothing.
        key(KeyCode::KEY_BACK);
        EXPECT_EQ(game_->getState(), Snakes::STATE_GAME_OVER);
    }
}

TEST_F(SnakesScene, TheTenthFoodPaysTheRewardAndSpeedsUp) {
    const int coins = GData::getInstance()->getTotalCoins();
    for (int i = 0; i < 10; ++i) {
        game_->snakeEat(game_->getFood());
        step(2);
    }
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), coins + Snakes::START_REWARD);
    EXPECT_EQ(game_->getLevelsDone(), 1);
    EXPECT_EQ(game_->getReward(), 25);
    EXPECT_FLOAT_EQ(head()->getStepInterval(), 0.4f);
    EXPECT_FLOAT_EQ(game_->getProgress(), 0);
    EXPECT_FLOAT_EQ(game_->getBar()->getContentSize().width, game_->getFullBarWidth());
    run(0.35f);
    EXPECT_FLOAT_EQ(game_->getBar()->getContentSize().width, 0);
    EXPECT_EQ(game_->getLength(), 14);
}

// Regression: the food was drawn at random until a free cell came up, which
// never ends on a full board; it is now drawn among the free cells, and a
// board without one ends the game.
TEST_F(SnakesScene, FoodGoesToAFreeCellAndAFullBoardEndsTheGame) {
    struct Row {
        const char* name;
        int freeCells;
    };
    const Row rows[] = {{"one free cell", 1}, {"full board", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        game_ = open<Snakes>(&App::showMiniGameSnakes);
        SnakePart* tail = head();
        while (tail->getNext()) tail = tail->getNext();
        std::vector<SnakePart*> extra;
        // Cover every cell but the last `freeCells` ones (the start snake lies on row 5).
        int left = Snakes::COLUMNS * Snakes::ROWS - game_->getLength() - row.freeCells;
        for (int r = 0; r < Snakes::ROWS && left > 0; ++r) {
            for (int c = 0; c < Snakes::COLUMNS && left > 0; ++c) {
                if (r == 5 && c <= 3) continue;
                auto* part = new SnakePart(Snakes::CELL, false);
                part->placeAt(Snakes::cellCentre(c, r));
                tail->setNext(part, false);
                tail = part;
                extra.push_back(part);
                --left;
            }
        }
        game_->putFood(-1, -1);
        if (row.freeCells == 1) {
            ASSERT_NE(game_->getFood(), nullptr);
            EXPECT_EQ(game_->getFood()->getPosition(), Snakes::cellCentre(Snakes::COLUMNS - 1, Snakes::ROWS - 1));
            EXPECT_EQ(game_->getState(), Snakes::STATE_PLAYING);
        } else {
            EXPECT_EQ(game_->getState(), Snakes::STATE_GAME_OVER);
        }
        SnakePart* last = head();
        while (last->getNext() && last->getNext() != extra.front()) last = last->getNext();
        last->setNext(nullptr, false);
        for (SnakePart* part : extra) part->release();
    }
}

TEST_F(SnakesScene, PauseStopsTheSnakeAndKeepsTheTurnKey) {
    key(KeyCode::KEY_BACK);
    EXPECT_EQ(game_->getState(), Snakes::STATE_PAUSED);
    key(KeyCode::KEY_W);
    const engine::Vec2 before = head()->getTarget();
    run(2);
    EXPECT_EQ(head()->getTarget(), before);
    head()->continues();
    run(0.55f);
    EXPECT_EQ(head()->getTarget(), before + engine::Vec2(0, Snakes::CELL));
}

TEST_F(SnakesScene, GameOverButtonReturnsToTheArcade) {
    game_->snakeDie();
    step();
    EXPECT_EQ(game_->getState(), Snakes::STATE_GAME_OVER);
    game_->call(MiniGameEvent::BACK, -1);
    step();
    EXPECT_EQ(runningName(), "DingDong");
}

// Two sheets give frames of the same name: leaving the arcade drops its
// sheet but the level sheet's frame of that name stays.
TEST_F(SnakesScene, RemovingTheArcadeSheetKeepsTheLevelSheetsFramesOfTheSameName) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->isSpriteFramesWithFileLoaded(App::SPRITE_SHEET));
    ASSERT_TRUE(cache->isSpriteFramesWithFileLoaded(App::MINI_SHEET));
    cache->removeSpriteFramesFromFile(App::MINI_SHEET);
    for (const char* name : {"hit.png", "food.png"}) {
        EXPECT_NE(cache->getSpriteFrameByName(name), nullptr) << name;
    }
    EXPECT_EQ(cache->getSpriteFrameByName("h1.png"), nullptr);
}

// Regression: the pause panel's leave and the game-over OK reported once per
// press, so two presses in one frame left twice (and OK flushed twice).
TEST_F(SnakesScene, LeavingReportsOnceForTwoPressesInOneFrame) {
    for (bool fromPause : {true, false}) {
        SCOPED_TRACE(fromPause ? "pause leave" : "game over OK");
        game_ = open<Snakes>(&App::showMiniGameSnakes);
        std::vector<std::pair<int, int>> reports;
        game_->setCallback([&reports](int event, int param) { reports.emplace_back(event, param); });
        if (fromPause) {
            key(KeyCode::KEY_BACK);
        } else {
            game_->snakeDie();
        }
        const std::vector<engine::ui::Button*> buttons = panelButtons();
        ASSERT_EQ(buttons.size(), fromPause ? 2u : 1u);
        pressTwiceInOneFrame(buttons.front());
        EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{MiniGameEvent::BACK, -1}}));
    }
}

// The look-ahead's parts on their own: what lies ahead, which points the
// snake covers, and the reward paid to the HUD counter.
TEST_F(SnakesScene, TheHeadMeetsFoodWallsAndItselfAndTheBonusReachesTheCounter) {
    EXPECT_TRUE(game_->pointHitSnake(Snakes::cellCentre(3, 5).x, Snakes::cellCentre(3, 5).y));
    EXPECT_TRUE(game_->pointHitSnake(Snakes::cellCentre(0, 5).x - 35, Snakes::cellCentre(0, 5).y)) << "the tail";
    EXPECT_FALSE(game_->pointHitSnake(Snakes::cellCentre(4, 5).x + 0.5f, Snakes::cellCentre(4, 5).y));
    EXPECT_FALSE(game_->pointHitSnake(Snakes::cellCentre(3, 6).x, Snakes::cellCentre(3, 6).y + 0.5f));

    game_->snakeHeadHit(game_->getFood());
    game_->snakeHitFront(nullptr);
    EXPECT_EQ(game_->getState(), Snakes::STATE_PLAYING);
    game_->snakeHitFront(game_->getFood());
    EXPECT_EQ(game_->getLength(), 5) << "food is eaten";

    CoinCounter* counter = game_->getCoinCounter();
    ASSERT_NE(counter, nullptr);
    GData::getInstance()->addTotalCoins(30 - GData::getInstance()->getTotalCoins());
    game_->collectBonus();
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), 30 + Snakes::START_REWARD);
    EXPECT_EQ(counter->getShownValue(), 30 + Snakes::START_REWARD);

    game_->snakeHitFront(head()->getNext());
    EXPECT_EQ(game_->getState(), Snakes::STATE_GAME_OVER) << "a segment kills";
}

// The game's music runs while it is played: it starts with the game, fades
// away on pause and game over, and comes back on the music call.
TEST_F(SnakesScene, TheMusicPlaysWhilePlayingAndFadesAwayOtherwise) {
    MediaMap* media = MediaMap::getInstance();
    ASSERT_NE(media, nullptr);
    const std::string file = media->getFileNameFromMap(Snakes::MUSIC);
    auto playing = [media, &file] {
        MusicTrack* track = media->getPlayingMusic(file);
        return track != nullptr && track->loop;
    };
    EXPECT_TRUE(playing());
    key(KeyCode::KEY_BACK);
    run(1.1f);
    EXPECT_FALSE(playing()) << "paused";
    game_->playMusic();
    EXPECT_TRUE(playing());
    game_->stopMusic();
    run(1.1f);
    EXPECT_FALSE(playing());
    game_->playMusic();
    game_->snakeDie();
    run(1.1f);
    EXPECT_FALSE(playing()) << "game over";
}

}  // namespace
