// Off-screen screenshots of the seven stage screens, opened as the world map
// opens them: the grass row of each screen's map shows the ground's colour
// across the screen, not what lies behind the map, and no icon of the map can
// be scrolled under the screen's buttons and coin counter; and of stage 1's
// gift dialog as it opens.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/map/GameMapFixture.h"
#include "Classes/map/LevelStage.h"
#include "Classes/map/LevelStageIcon.h"
#include "Classes/map/LevelStageIconBonus.h"
#include "Classes/ui/CoinCounter.h"
#include "Classes/ui/GiftDialog.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Button.h"
#include "tests/Classes/ui/DrawnBox.h"

namespace {

// The dirt of the stage tileset (tools/gen_sample_art.py).
constexpr engine::Color4B GROUND_BROWN{130, 84, 46, 255};
// The gift box's wrapping and ribbon (tools/gen_gap_art.py).
constexpr engine::Color4B GIFT_RED{200, 40, 40, 255};
constexpr engine::Color4B GIFT_GOLD{240, 196, 40, 255};

bool near(const engine::Color4B& a, const engine::Color4B& b) {
    return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

class StageScreenScreenshotTest : public GameMapFixture {
protected:
    static constexpr int WIDTH = 960;
    static constexpr int HEIGHT = 540;

    void TearDown() override {
        engine::Director::getInstance()->setRenderBackend(nullptr);
        GameMapFixture::TearDown();
    }

    engine::desktop::OffscreenBackend* shoot(const std::string& name) {
        auto backend = std::make_unique<engine::desktop::OffscreenBackend>(WIDTH, HEIGHT);
        engine::desktop::OffscreenBackend* picture = backend.get();
        engine::Director::getInstance()->setRenderBackend(std::move(backend));
        step();
        picture->savePng(testing::TempDir() + name);
        return picture;
    }
};

TEST_F(StageScreenScreenshotTest, EachStageScreenDrawsItsGroundEdgeToEdge) {
    for (int stage = 1; stage <= 7; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        game->showStage(stage);
        step();
        LevelStage* screen = game->getStage();
        ASSERT_NE(screen, nullptr);
        engine::TMXTiledMap* tiles = screen->getMap();
        ASSERT_NE(tiles, nullptr);
        ASSERT_NE(tiles->getLayer("ground"), nullptr);
        // The middle of the grass row, one tile above the map's bottom.
        const engine::Vec2 row = tiles->convertToWorldSpace(
            engine::Vec2(0, tiles->getTileSize().height * 1.5f));
        engine::desktop::OffscreenBackend* picture = shoot("stage_screen" + std::to_string(stage) + ".png");
        const int y = HEIGHT - 1 - static_cast<int>(row.y);
        ASSERT_GE(y, 0);
        ASSERT_LT(y, HEIGHT);
        // Icons and places may stand in front of it; everywhere else the
        // row shows the ground's brown, not what lies behind the map.
        int ground = 0;
        for (int x = 0; x < WIDTH; ++x) ground += near(picture->pixelAt(x, y), GROUND_BROWN);
        EXPECT_GE(ground, WIDTH * 8 / 10);
    }
}

// One case per stage screen, so the seven run side by side.
class StageScreenIconsTest : public StageScreenScreenshotTest, public ::testing::WithParamInterface<int> {};

// The map scrolls sideways under the screen's top row (back button, title,
// menu button, coin counter), so every icon on it must lie below that row:
// scrolled to any place, it stays in full view. Bonus icons show, as they do
// once the player has gone beyond the stage.
TEST_P(StageScreenIconsTest, NoIconLiesWhereTheTopRowCoversIt) {
    data()->setCurrentStage(8);
    const int stage = GetParam();
    game->showStage(stage);
    step();
    LevelStage* screen = game->getStage();
    ASSERT_NE(screen, nullptr);
    shoot("stage_screen_icons" + std::to_string(stage) + ".png");

    std::vector<engine::Node*> top = {screen->getBackButton(), screen->getMenuButton()};
    const engine::Node* counter = nullptr;
    for (engine::Node* child : screen->getOverlayLayer()->getChildren()) {
        if (dynamic_cast<CoinCounter*>(child) != nullptr) counter = child;
        if (child == counter || child->getName() == "title") top.push_back(child);
    }
    ASSERT_EQ(top.size(), 4u) << "back and menu buttons, title, coin counter";
    ASSERT_NE(counter, nullptr);
    float rowBottom = drawn::HEIGHT;
    for (engine::Node* piece : top) {
        const engine::Rect box = drawn::drawnBox(piece);
        ASSERT_GT(box.size.height, 0) << piece->getName() << " draws nothing";
        rowBottom = std::min(rowBottom, box.getMinY());
    }

    std::vector<std::pair<std::string, engine::Node*>> icons;
    for (LevelStageIcon* icon : screen->getLevelIcons())
        if (icon->isVisible()) icons.emplace_back("level " + std::to_string(icon->getID()), icon);
    for (LevelStageIconBonus* icon : screen->getBonusIcons()) icons.emplace_back("bonus", icon);
    for (engine::ui::Button* gift : screen->getGifts()) icons.emplace_back("gift", gift);
    ASSERT_FALSE(screen->getBonusIcons().empty());
    auto scrollTo = [screen](engine::Node* icon, float x) {
        const engine::Size size = icon->getContentSize();
        screen->moveMap(x - icon->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)).x);
    };
    for (const auto& [what, icon] : icons) {
        ASSERT_TRUE(icon->isVisible()) << what;
        // Scrolled to the middle of the screen, where nothing covers it.
        scrollTo(icon, drawn::WIDTH / 2.0f);
        step();
        const engine::Rect box = drawn::drawnBox(icon);
        ASSERT_GT(box.size.height, 0) << what << " draws nothing";
        EXPECT_LT(box.getMaxY(), rowBottom)
            << what << " at " << drawn::describe(box) << " reaches into the top row, which ends at " << rowBottom;
    }
    // The challenge icon scrolled to the coin counter is drawn whole.
    LevelStageIconBonus* bonus = screen->getBonusIcons().front();
    scrollTo(bonus, counter->convertToWorldSpace(engine::Vec2(0, 0)).x);
    step();
    const engine::Rect whole = drawn::drawnBox(bonus);
    shoot("stage_screen_bonus_at_counter" + std::to_string(stage) + ".png");
    scrollTo(bonus, drawn::WIDTH / 2.0f);
    step();
    const engine::Rect free = drawn::drawnBox(bonus);
    EXPECT_EQ(whole.size.width * whole.size.height, free.size.width * free.size.height)
        << "under the coin counter the challenge icon shows only " << drawn::describe(whole);
}

INSTANTIATE_TEST_SUITE_P(EachStage, StageScreenIconsTest, ::testing::Range(1, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "stage" + std::to_string(info.param);
                         });

// Stage 1's gift opens on its wrapped box: from the dialog's first frame the
// box shows (its red and its gold ribbon) where it shakes, until the item
// takes its place about two seconds after the tap.
TEST_F(StageScreenScreenshotTest, TheGiftDialogShowsItsBoxFromItsFirstFrameUntilTheItemShows) {
    GData::getInstance()->setStageProgress(1, 1);
    game->showStage(1);
    step();
    LevelStage* screen = game->getStage();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getGifts().size(), 1u);
    tapNode(screen->getGifts()[0]);
    GiftDialog* gift = screen->getGiftDialog();
    ASSERT_NE(gift, nullptr);
    ASSERT_NE(gift->getBox(), nullptr);
    const engine::Vec2 centre = gift->convertToWorldSpace(gift->getBox()->getPosition());
    auto backend = std::make_unique<engine::desktop::OffscreenBackend>(WIDTH, HEIGHT);
    engine::desktop::OffscreenBackend* picture = backend.get();
    engine::Director::getInstance()->setRenderBackend(std::move(backend));
    int frames = 0;
    for (; frames < 4 * 60; ++frames) {
        step();  // draws the frame
        if (gift->getRollState() == GiftDialog::SHOWN) break;
        if (frames == 0) picture->savePng(testing::TempDir() + "stage_gift_first_frame.png");
        if (frames == 90) picture->savePng(testing::TempDir() + "stage_gift_shaking.png");
        int red = 0, gold = 0;
        for (int y = HEIGHT - static_cast<int>(centre.y) - 100; y < HEIGHT - static_cast<int>(centre.y) + 100; ++y)
            for (int x = static_cast<int>(centre.x) - 100; x < static_cast<int>(centre.x) + 100; ++x) {
                red += near(picture->pixelAt(x, y), GIFT_RED);
                gold += near(picture->pixelAt(x, y), GIFT_GOLD);
            }
        EXPECT_GT(red, 4000) << "frame " << frames << ": no box";
        EXPECT_GT(gold, 1000) << "frame " << frames << ": no ribbon";
        if (red <= 4000) break;
    }
    EXPECT_EQ(gift->getRollState(), GiftDialog::SHOWN);
    EXPECT_NEAR(frames / 60.0f, GiftDialog::ROLL_AFTER + (GiftDialog::SHAKES + 1) * GiftDialog::SHAKE_STEP, 0.1f);
    shoot("stage_gift_item.png");
}

}  // namespace
