// Off-screen screenshots of what the challenges add to the screen: the
// difficulty chooser over its black cover, the rules boards, the race's
// stop-watch and count-in, the coin target counter, the duck with its hearts
// and its wait bubble. Each picture must show the new thing (its pixels
// differ from the plain background); the PNGs stay in the test's temp folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Classes/challenge/ChallengeDifficulty.h"
#include "Classes/challenge/Duck.h"
#include "Classes/challenge/DuckLives.h"
#include "Classes/challenge/LevelCoin.h"
#include "Classes/challenge/LevelDuck.h"
#include "Classes/challenge/LevelRace.h"
#include "Classes/challenge/LevelRaceStopWatch.h"
#include "Classes/ui/CoinCounter2.h"
#include "Classes/ui/DialogBox.h"
#include "Classes/ui/DifficultySelect.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/scene/Director.h"
#include "tests/Classes/challenge/ChallengeFixture.h"

namespace {

constexpr int WIDTH = 960;
constexpr int HEIGHT = 540;

class ChallengeScreenshotTest : public ChallengeFixture {
protected:
    void TearDown() override {
        engine::Director::getInstance()->setRenderBackend(nullptr);
        ChallengeFixture::TearDown();
    }

    /// Draws the next frame off-screen into `name` (a PNG in the temp folder).
    void shoot(const std::string& name) {
        auto backend = std::make_unique<engine::desktop::OffscreenBackend>(WIDTH, HEIGHT);
        picture = backend.get();
        engine::Director::getInstance()->setRenderBackend(std::move(backend));
        step();
        picture->savePng(testing::TempDir() + name);
    }

    /// Distinct colours inside the node's box on the screen: a drawn panel,
    /// picture or text shows more than one.
    int coloursIn(const engine::Node* node) const {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        std::vector<uint32_t> seen;
        for (int y = std::max(0, HEIGHT - static_cast<int>(high.y));
             y < std::min(HEIGHT, HEIGHT - static_cast<int>(low.y)); y += 2) {
            for (int x = std::max(0, static_cast<int>(low.x)); x < std::min(WIDTH, static_cast<int>(high.x)); x += 2) {
                const engine::Color4B c = picture->pixelAt(x, y);
                const uint32_t key = (c.r << 16) | (c.g << 8) | c.b;
                if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
                if (seen.size() > 8) return static_cast<int>(seen.size());
            }
        }
        return static_cast<int>(seen.size());
    }

    /// Pixels inside the node's box on the screen within 12 of `colour` in
    /// every channel: the dialog frame's cream counts only at full brightness.
    int pixelsLike(const engine::Node* node, const engine::Color4B& colour) const {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        int count = 0;
        for (int y = std::max(0, HEIGHT - static_cast<int>(high.y));
             y < std::min(HEIGHT, HEIGHT - static_cast<int>(low.y)); ++y) {
            for (int x = std::max(0, static_cast<int>(low.x)); x < std::min(WIDTH, static_cast<int>(high.x)); ++x) {
                const engine::Color4B c = picture->pixelAt(x, y);
                count +=
                    std::abs(c.r - colour.r) <= 12 && std::abs(c.g - colour.g) <= 12 && std::abs(c.b - colour.b) <= 12;
            }
        }
        return count;
    }

    engine::desktop::OffscreenBackend* picture = nullptr;
};

/// The cream fill of the sample dialog frame.
constexpr engine::Color4B FRAME_CREAM{246, 233, 196, 255};

TEST_F(ChallengeScreenshotTest, TheChooserTheRaceRulesAndTheCountInAreDrawn) {
    auto* level = dynamic_cast<LevelRace*>(openFromStage("time_1.tmx"));
    ASSERT_NE(level, nullptr);
    run(0.6f);
    shoot("challenge_chooser.png");
    auto* chooser = onHud<DifficultySelect>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_GT(coloursIn(chooser), 4) << "the chooser shows over the cover";
    choose(ChallengeDifficulty::NORMAL);
    shoot("challenge_race_rules.png");
    ASSERT_NE(level->getRulesDialog(), nullptr);
    EXPECT_GT(coloursIn(level->getRulesDialog()), 4);
    closeRules();
    run(0.5f);
    shoot("challenge_count_in.png");
    EXPECT_GT(coloursIn(level->getStopWatch()), 2) << "the stop-watch";
}

// The chooser opens half a second after the build, while the level's opening
// curtain is still fading: the curtain must clear all the same, leaving the
// chooser and then each rules board bright over the dimming shade.
TEST_F(ChallengeScreenshotTest, TheChooserAndBothRulesBoardsShowAtFullBrightnessOverTheShade) {
    struct Case {
        const char* map;
        bool chooser;
    };
    for (const Case& c : {Case{"time_1.tmx", true}, Case{"coin_1.tmx", false}}) {
        SCOPED_TRACE(c.map);
        LevelBonus* level = openFromStage(c.map);
        ASSERT_NE(level, nullptr);
        run(1.5f);
        if (c.chooser) {
            shoot(std::string("bright_chooser_") + c.map + ".png");
            auto* chooser = onHud<DifficultySelect>();
            ASSERT_NE(chooser, nullptr);
            EXPECT_GT(pixelsLike(chooser, FRAME_CREAM), 20000) << "the chooser's frame at full brightness";
            choose(ChallengeDifficulty::NORMAL);
            run(0.5f);
        }
        shoot(std::string("bright_rules_") + c.map + ".png");
        DialogBox* rules = level->getRulesDialog();
        ASSERT_NE(rules, nullptr);
        EXPECT_GT(pixelsLike(rules, FRAME_CREAM), 20000) << "the rules board at full brightness";
        // The shade dims the map beside the board, which is bright again
        // once the board is closed.
        const auto brightness = [this] {
            const engine::Color4B c = picture->pixelAt(20, HEIGHT / 2);
            return c.r + c.g + c.b;
        };
        const int shaded = brightness();
        closeRules();
        run(1.0f);
        shoot(std::string("bright_after_rules_") + c.map + ".png");
        EXPECT_LT(2 * shaded, brightness()) << "the map is shaded while the board shows";
    }
}

TEST_F(ChallengeScreenshotTest, TheCoinRulesAndTheTargetCounterAreDrawn) {
    auto* level = dynamic_cast<LevelCoin*>(openFromStage("coin_1.tmx"));
    ASSERT_NE(level, nullptr);
    run(0.6f);
    shoot("challenge_coin_rules.png");
    ASSERT_NE(level->getRulesDialog(), nullptr);
    EXPECT_GT(coloursIn(level->getRulesDialog()), 4);
    closeRules();
    run(1.0f);  // the level's opening curtain fades on once the rules are gone
    shoot("challenge_coin.png");
    EXPECT_GT(coloursIn(level->getCoinTargetCounter()), 2);
}

TEST_F(ChallengeScreenshotTest, TheDuckItsHeartsAndItsWaitBubbleAreDrawn) {
    auto* level = dynamic_cast<LevelDuck*>(openFromStage("duck_1.tmx"));
    ASSERT_NE(level, nullptr);
    run(0.6f);
    choose(ChallengeDifficulty::COWARD);
    shoot("challenge_duck_rules.png");
    EXPECT_GT(coloursIn(level->getRulesDialog()), 4);
    closeRules();
    step(2);
    level->showWaitForMe();
    run(0.3f);
    shoot("challenge_duck.png");
    EXPECT_GT(coloursIn(level->getDuckLivesHud()), 2) << "the hearts";
    EXPECT_GT(coloursIn(level->getDuck()), 2) << "the duck";
    auto* bubble = onHud<engine::Node>("wait for me");
    ASSERT_NE(bubble, nullptr);
    EXPECT_GT(bubble->getChildrenCount(), 2u);
}

}  // namespace
