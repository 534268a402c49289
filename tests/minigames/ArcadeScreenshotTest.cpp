// Each arcade screen drawn off-screen, as a window would show it: the
// pieces stand where the game logic puts them. The pictures are left in the
// test's temporary folder (arcade_*.png) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <tuple>

#include "Classes/app/Picture.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/ui/CoinCounter.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "minigames/DingDong.h"
#include "minigames/Flappy.h"
#include "minigames/FlappyMurvel.h"
#include "minigames/M3.h"
#include "minigames/MiniFixture.h"
#include "minigames/SnakeHead.h"
#include "minigames/Snakes.h"
#include "tests/Classes/ui/DrawnBox.h"

namespace {

constexpr int WIDTH = 960;
constexpr int HEIGHT = 540;

class ArcadeScreenshot : public MiniFixture {
protected:
    void TearDown() override {
        engine::Director::getInstance()->setRenderBackend(nullptr);
        MiniFixture::TearDown();
    }
    void shoot(const std::string& name) {
        auto backend = std::make_unique<engine::desktop::OffscreenBackend>(WIDTH, HEIGHT);
        picture_ = backend.get();
        engine::Director::getInstance()->setRenderBackend(std::move(backend));
        step();
        picture_->savePng(testing::TempDir() + name);
    }
    /// Pixels of a design-point box (y up) that pass the test.
    int pixelsIn(const engine::Vec2& centre, float half, const std::function<bool(const engine::Color4B&)>& test) {
        int n = 0;
        for (int y = static_cast<int>(HEIGHT - centre.y - half); y < static_cast<int>(HEIGHT - centre.y + half); ++y)
            for (int x = static_cast<int>(centre.x - half); x < static_cast<int>(centre.x + half); ++x)
                n += test(picture_->pixelAt(x, y));
        return n;
    }
    static bool greenish(const engine::Color4B& c) { return c.g > 120 && c.g > c.r + 40 && c.g > c.b + 40; }

    engine::desktop::OffscreenBackend* picture_ = nullptr;
};

// In both languages: each tile's title is drawn inside its band and no
// picture covers a band; the pause "Resume" of the snake and match-three
// games is drawn inside its button.
TEST_F(ArcadeScreenshot, TileTitlesAndPauseButtonsHoldTheirTexts) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "en" : "id");
        Lang::getInstance()->setLang(language);
        auto* hub = open<DingDong>(&App::showDingDong);
        ASSERT_NE(hub, nullptr);
        for (engine::Node* tile : hub->getTiles()) {
            // A tile's children: frame, title band, title, picture, button, price tag, price.
            const auto& parts = tile->getChildren();
            ASSERT_GE(parts.size(), 4u);
            engine::Node* band = parts[1];
            auto* title = dynamic_cast<engine::Label*>(parts[2]);
            engine::Node* picture = parts[3];
            ASSERT_NE(band, nullptr);
            ASSERT_NE(title, nullptr);
            ASSERT_NE(picture, nullptr);
            SCOPED_TRACE(title->getString());
            const engine::Rect ink = drawn::drawnBox(title);
            EXPECT_TRUE(drawn::inside(ink, drawn::screenBox(band))) << "title drawn over " << drawn::describe(ink);
            EXPECT_FALSE(drawn::screenBox(picture).intersectsRect(drawn::screenBox(band)))
                << "the picture covers the title";
        }

        const std::string resume = Lang::getInstance()->getText(17);
        auto* snake = open<Snakes>(&App::showMiniGameSnakes);
        ASSERT_NE(snake, nullptr);
        key(engine::EventKeyboard::KeyCode::KEY_BACK);
        ASSERT_EQ(snake->getState(), Snakes::STATE_PAUSED);
        auto* snakeResume = drawn::findButton(snake, resume);
        ASSERT_NE(snakeResume, nullptr);
        EXPECT_TRUE(drawn::inside(drawn::drawnBox(snakeResume->getTitleLabel()), drawn::screenBox(snakeResume)))
            << "snake pause: " << resume;

        auto* m3 = open<M3>(&App::showM3);
        ASSERT_NE(m3, nullptr);
        m3->pauseLevel();
        step();
        auto* button = drawn::findButton(m3, resume);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(drawn::inside(drawn::drawnBox(button->getTitleLabel()), drawn::screenBox(button)))
            << "match-three pause: " << resume;
    }
}

TEST_F(ArcadeScreenshot, SnakeShowsItsHeadBodyAndFood) {
    auto* game = open<Snakes>(&App::showMiniGameSnakes);
    shoot("arcade_snake.png");
    EXPECT_GT(pixelsIn(Snakes::cellCentre(3, 5), 16, greenish), 100);
    EXPECT_GT(pixelsIn(Snakes::cellCentre(1, 5), 8, greenish), 40);
    EXPECT_GT(pixelsIn(Snakes::cellCentre(7, 5), 12, [](const engine::Color4B& c) { return c.r > 180 && c.g < 90; }),
              100);
    EXPECT_EQ(game->getState(), Snakes::STATE_PLAYING);
}

TEST_F(ArcadeScreenshot, MatchThreeShowsAPieceInEveryCell) {
    auto* game = open<M3>(&App::showM3);
    shoot("arcade_m3.png");
    const engine::Vec2 o = game->getBoardOrigin();
    for (int c = 0; c < M3Board::COLUMNS; ++c) {
        for (int r = 0; r < M3Board::ROWS; ++r) {
            const engine::Vec2 centre = o + engine::Vec2(c * 64.0f + 32, r * 64.0f + 32);
            // A face is bright and saturated; the panel behind it is dark.
            EXPECT_GT(pixelsIn(centre, 10,
                               [](const engine::Color4B& p) {
                                   return std::max({p.r, p.g, p.b}) > 150 &&
                                          std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 80;
                               }),
                      100)
                << c << "," << r;
        }
    }
}

TEST_F(ArcadeScreenshot, FlyingGameShowsThePipesAndTheGameOverPanel) {
    auto* game = open<Flappy>(&App::showFlappy);
    // The first pair stands 400 px ahead of the flyer's start, its opening in the middle.
    const float pipeX = game->getFlyer()->getPosition().x + 400;
    game->tap();
    run(1.5f);
    shoot("arcade_flappy.png");
    const engine::Vec2 lowerPipe(pipeX - game->getCamera()->getLeft(), 120);
    EXPECT_GT(pixelsIn(lowerPipe, 20, greenish), 400);
    game->gameOver();
    shoot("arcade_flappy_over.png");
    EXPECT_EQ(game->getState(), Flappy::STATE_GAME_OVER);
    // The panel is its words and buttons over the play field: "Game Over"
    // stands above the pipes within the field, ringed by its black outline so
    // that it reads over pipes and sky alike; each button holds its title.
    engine::Label* words = drawn::findLabel(game, "Game Over");
    ASSERT_NE(words, nullptr);
    const engine::Rect ink = drawn::drawnBox(words);
    EXPECT_TRUE(drawn::inside(ink, engine::Rect(230, 79, 500, 382))) << drawn::describe(ink);
    int outline = 0;
    for (int y = static_cast<int>(HEIGHT - ink.getMaxY()); y < static_cast<int>(HEIGHT - ink.getMinY()); ++y)
        for (int x = static_cast<int>(ink.getMinX()); x < static_cast<int>(ink.getMaxX()); ++x) {
            const engine::Color4B c = picture_->pixelAt(x, y);
            outline += c.r < 40 && c.g < 40 && c.b < 40;
        }
    EXPECT_GT(outline, 500) << "the black outline round the words";
    for (engine::ui::Button* button : {game->getLeaveButton(), game->getAgainButton()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(drawn::inside(drawn::drawnBox(button->getTitleLabel()), drawn::screenBox(button)))
            << button->getTitleText();
    }
}

// The balance is read when the menu is built: a tile whose price it does not
// pay has its Play button disabled, and the button looks it, its red skin
// drawn in greys; the tile it pays for keeps its red button.
TEST_F(ArcadeScreenshot, PlayButtonsTheBalanceDoesNotPayForAreDrawnGrey) {
    GData::getInstance()->addTotalCoins(24 - GData::getInstance()->getTotalCoins());
    auto* hub = open<DingDong>(&App::showDingDong);
    ASSERT_NE(hub, nullptr);
    shoot("arcade_menu_24_coins.png");
    // Snake costs 25, Match 3 100, Murvel Fly 5.
    const bool payable[] = {false, false, true};
    for (size_t tile = 0; tile < 3; ++tile) {
        SCOPED_TRACE(tile);
        engine::ui::Button* play = hub->getPlayButton(tile);
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->isEnabled(), payable[tile]);
        const engine::Rect box = drawn::screenBox(play);
        int red = 0, grey = 0;
        for (int y = static_cast<int>(HEIGHT - box.getMaxY()); y < static_cast<int>(HEIGHT - box.getMinY()); ++y)
            for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
                const engine::Color4B c = picture_->pixelAt(x, y);
                red += c.r > 150 && c.g < 80 && c.b < 80;
                grey += c.r > 30 && c.r < 200 && std::abs(c.r - c.g) <= 4 && std::abs(c.g - c.b) <= 4;
            }
        if (payable[tile]) {
            EXPECT_GT(red, 1000) << "an enabled button in its red";
        } else {
            EXPECT_EQ(red, 0) << "a disabled button still in its red";
            EXPECT_GT(grey, 1000) << "a disabled button in greys";
        }
    }
}

// The arcade menu and each game show the balance on the HUD's framed coin
// counter in the top-right corner, drawn from the sheet (no missing box).
TEST_F(ArcadeScreenshot, EveryArcadeScreenShowsTheCoinCounter) {
    GData::getInstance()->addTotalCoins(1234 - GData::getInstance()->getTotalCoins());
    struct Row {
        const char* picture;
        std::function<StageGame*()> show;
        std::function<CoinCounter*(StageGame*)> counter;
    };
    const Row rows[] = {
        {"arcade_menu.png", [this] { return open<DingDong>(&App::showDingDong); },
         [](StageGame* s) { return static_cast<DingDong*>(s)->getCoinCounter(); }},
        {"arcade_flappy_coins.png", [this] { return open<Flappy>(&App::showFlappy); },
         [](StageGame* s) { return static_cast<Flappy*>(s)->getCoinCounter(); }},
        {"arcade_m3_coins.png", [this] { return open<M3>(&App::showM3); },
         [](StageGame* s) { return static_cast<M3*>(s)->getCoinCounter(); }},
        {"arcade_snake_coins.png", [this] { return open<Snakes>(&App::showMiniGameSnakes); },
         [](StageGame* s) { return static_cast<Snakes*>(s)->getCoinCounter(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.picture);
        StageGame* screen = row.show();
        ASSERT_NE(screen, nullptr);
        CoinCounter* counter = row.counter(screen);
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->getParent(), screen->getOverlayLayer());
        EXPECT_EQ(counter->getPosition(), engine::Vec2(WIDTH - 75, HEIGHT - 32));
        EXPECT_EQ(counter->getShownValue(), 1234);
        EXPECT_FALSE(Picture::isPlaceholder(counter->getFrame()));
        shoot(row.picture);
        // The frame covers the corner where only the background was.
        const engine::Color4B inside = picture_->pixelAt(WIDTH - 75 - 20, 32);
        const engine::Color4B outside = picture_->pixelAt(WIDTH - 75 - 20, 80);
        EXPECT_NE(std::make_tuple(inside.r, inside.g, inside.b), std::make_tuple(outside.r, outside.g, outside.b));
        engine::Director::getInstance()->setRenderBackend(nullptr);
    }
}

}  // namespace
