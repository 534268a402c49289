// Off-screen screenshots of the seven stage screens, opened as the world map
// opens them: the grass row of each screen's map shows the ground's colour
// across the screen, not what lies behind the map.
#include <cstdlib>
#include <memory>
#include <string>

#include "Classes/map/GameMapFixture.h"
#include "Classes/map/LevelStage.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

// The dirt of the stage tileset (tools/gen_sample_art.py).
constexpr engine::Color4B GROUND_BROWN{130, 84, 46, 255};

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

}  // namespace
