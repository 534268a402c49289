// Off-screen screenshots of the world map: reached from the title on a
// fresh save, and at two later story phases. Every place of the map is
// drawn in its box (the orange frame of the sample art's place pictures and
// tile-drawn places; a place not open yet shows its picture in greys), the
// marker stands over the chosen place and the enabled places carry their
// labels. The side menu's panel hides what lies under it.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "Classes/app/Settings.h"
#include "Classes/map/GameMapButton.h"
#include "Classes/map/GameMapFixture.h"
#include "Classes/map/LevelStage.h"
#include "Classes/map/MapMenu.h"
#include "Classes/ui/CoinCounter.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "tests/Classes/ui/DrawnBox.h"

namespace {

using engine::Color4B;

// Colours of the generated sample art (tools/gen_game_map.py).
constexpr Color4B PLACE_FRAME{250, 120, 30, 255};
/// The frame's grey (its luma), on a disabled place's picture.
constexpr Color4B PLACE_FRAME_GREY{149, 149, 149, 255};
constexpr Color4B MARKER{200, 40, 40, 255};
constexpr Color4B LABEL{240, 234, 105, 255};
constexpr Color4B WALL{226, 204, 160, 255};
constexpr Color4B MENU_FILL{246, 233, 196, 255};

bool near(const Color4B& a, const Color4B& b) {
    return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

class GameMapScreenshotTest : public GameMapFixture {
protected:
    static constexpr int WIDTH = 960;
    static constexpr int HEIGHT = 540;

    void TearDown() override {
        engine::Director::getInstance()->setRenderBackend(nullptr);
        GameMapFixture::TearDown();
    }

    void shoot(const std::string& name) {
        auto backend = std::make_unique<engine::desktop::OffscreenBackend>(WIDTH, HEIGHT);
        picture_ = backend.get();
        engine::Director::getInstance()->setRenderBackend(std::move(backend));
        step();
        picture_->savePng(testing::TempDir() + name);
    }

    /// Pixels of `colour` in the box of `half` points round the screen point (x, y up).
    int pixelsAround(float x, float y, float halfW, float halfH, const Color4B& colour) const {
        int count = 0;
        for (int py = std::max(0, static_cast<int>(HEIGHT - y - halfH));
             py < std::min(HEIGHT, static_cast<int>(HEIGHT - y + halfH)); ++py)
            for (int px = std::max(0, static_cast<int>(x - halfW)); px < std::min(WIDTH, static_cast<int>(x + halfW));
                 ++px)
                count += near(picture_->pixelAt(px, py), colour);
        return count;
    }

    /// Every place of the list is drawn in its box on the screen.
    void expectPlacesDrawn(const GameMap* map, std::initializer_list<int> ids) {
        for (int id : ids) {
            const GameMapButton* button = map->getButton(id);
            ASSERT_NE(button, nullptr) << id;
            const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
            // A picture button shows its frame greyed while the place is closed.
            const bool greyed = button->getPictureButton() != nullptr && !button->isButtonEnabled();
            EXPECT_GE(pixelsAround(at.x, at.y, 34, 34, greyed ? PLACE_FRAME_GREY : PLACE_FRAME), 150)
                << "place " << id << " is not drawn";
        }
    }
    void expectLabelled(const GameMap* map, int id) {
        const engine::Node* label = map->getLabel(id);
        ASSERT_NE(label, nullptr) << id;
        const engine::Vec2 at = label->getParent()->convertToWorldSpace(label->getPosition());
        EXPECT_GE(pixelsAround(at.x, at.y, 50, 12, LABEL), 20) << "the label of place " << id;
    }

    engine::desktop::OffscreenBackend* picture_ = nullptr;
};

TEST_F(GameMapScreenshotTest, TheTitleLeadsToTheWorldMapWithTheVillageChosen) {
    // A fresh save from the title: the language, then Play, as a player does.
    GData::getInstance()->setLanguage(-1);
    game->showIntro();
    run(1);
    tap(290, 250);
    run(1);
    tap(480, 70);
    run(0.5f);
    ASSERT_EQ(runningName(), "GameMap");
    GameMap* map = game->getGameMap();
    ASSERT_NE(map, nullptr);
    shoot("game_map_start.png");
    expectPlacesDrawn(map, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16});
    expectLabelled(map, 0);
    const engine::Vec2 marker = map->getHeroMarker()->getPosition();
    EXPECT_GE(pixelsAround(marker.x, marker.y + 24, 20, 24, MARKER), 200) << "the marker over the village";
}

TEST_F(GameMapScreenshotTest, LaterPhasesShowTheirPlacesLabelsAndTheColosseum) {
    GameMap* map = openMapAtPhase(9);
    shoot("game_map_phase9.png");
    expectPlacesDrawn(map, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16});
    for (int id : {0, 2, 5, 8, 9, 10, 12}) expectLabelled(map, id);

    data()->setQuickInt(GameMap::COLOSSEUM_KEY, GameMap::COLOSSEUM_SHOWN);
    map = openMapAtPhase(13);
    shoot("game_map_phase13.png");
    expectPlacesDrawn(map, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16});
    for (int id : {13, 14, 15}) expectLabelled(map, id);
    const engine::Vec2 soon = map->getComingSoonButton()->getPosition();
    EXPECT_GE(pixelsAround(soon.x, soon.y, 30, 30, Color4B{120, 70, 170, 255}), 200) << "the coming-soon button";
}

TEST_F(GameMapScreenshotTest, TheRisingColosseumShowsAboveTheGroundOnly) {
    GameMap* map = openMapAtPhase(12);
    ASSERT_TRUE(map->isColoAnimRunning());
    run(3);
    shoot("game_map_colosseum_rising.png");
    const engine::Vec2 at = map->getButton(15)->getPosition();
    // Half risen: its wall shows over the place, its roof not yet above it.
    EXPECT_GE(pixelsAround(at.x, at.y, 60, 40, WALL), 300);
    EXPECT_EQ(pixelsAround(at.x, at.y + 60, 60, 10, WALL), 0);
}

// The side menu opens over the top-right corner of the world map and of the
// stage screens, where their menu button and coin counter sit: its panel
// covers them and the map's places there, nothing of them showing through.
TEST_F(GameMapScreenshotTest, TheSideMenusPanelHidesWhatLiesUnderIt) {
    GameMap* map = openMapAtPhase(9);
    // The forest's place lies under the panel but for its lower edge.
    ASSERT_NE(map->getButton(12), nullptr);
    const engine::Vec2 forest = map->getButton(12)->getParent()->convertToWorldSpace(map->getButton(12)->getPosition());
    map->showMapMenu();
    step();
    shoot("game_map_side_menu.png");
    MapMenu* menu = map->getMapMenu();
    ASSERT_NE(menu, nullptr);
    const engine::Rect panel(WIDTH - MapMenu::PANEL_WIDTH, HEIGHT - MapMenu::PANEL_HEIGHT, MapMenu::PANEL_WIDTH,
                             MapMenu::PANEL_HEIGHT);
    EXPECT_GT(drawn::pixelsLike(panel, MENU_FILL), 15000) << "the panel's fill";
    ASSERT_TRUE(panel.containsPoint(forest)) << "a place under the panel";
    const engine::Rect place = drawn::drawnBox(map->getButton(12));
    EXPECT_LE(place.getMaxY(), panel.getMinY()) << "the place shows through the panel at " << drawn::describe(place);
    for (engine::Node* piece : {static_cast<engine::Node*>(map->getCoinCounter()),
                                static_cast<engine::Node*>(map->getMenuButton())}) {
        const engine::Rect box = drawn::drawnBox(piece);
        EXPECT_EQ(box.size.width * box.size.height, 0) << piece->getName() << " shows through at " << drawn::describe(box);
    }

    game->showStage(1);
    step();
    LevelStage* stage = game->getStage();
    ASSERT_NE(stage, nullptr);
    stage->showMapMenu();
    step();
    shoot("stage_screen_side_menu.png");
    ASSERT_NE(stage->getMapMenu(), nullptr);
    EXPECT_GT(drawn::pixelsLike(panel, MENU_FILL), 15000) << "the panel's fill";
    std::vector<engine::Node*> covered = {stage->getMenuButton()};
    for (engine::Node* child : stage->getOverlayLayer()->getChildren())
        if (dynamic_cast<CoinCounter*>(child) != nullptr) covered.push_back(child);
    ASSERT_EQ(covered.size(), 2u);
    for (engine::Node* piece : covered) {
        const engine::Rect box = drawn::drawnBox(piece);
        EXPECT_EQ(box.size.width * box.size.height, 0) << piece->getName() << " shows through at " << drawn::describe(box);
    }
}

}  // namespace
