// Off-screen screenshots of the sample map with the bag open, with the
// villager's conversation open and with a thought shown: each piece of the
// panel is drawn in its place (its picture, or the named box of a missing
// one).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Classes/app/App.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/Level.h"
#include "Classes/map/MissionData.h"
#include "Classes/ui/Bag.h"
#include "Classes/ui/BagGrid.h"
#include "Classes/ui/MainDialog.h"
#include "Classes/ui/NPC.h"
#include "Classes/ui/NPCDialog.h"
#include "Classes/ui/ThinkerScreen.h"
#include "android/Startup.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/scene/CamController.h"
#include "tests/Classes/ui/DrawnBox.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Vec2;

/// The sample close button's red disc and the talk balloon's white fill.
constexpr Color4B CLOSE_RED{200, 40, 40, 255};
constexpr Color4B BALLOON_WHITE{250, 250, 250, 255};
constexpr Color4B TALK_TEXT{17, 55, 57, 255};
/// The sample bag's cream panel and tabs, its slots' sand fill and the
/// villager's skin.
constexpr Color4B PANEL_CREAM{246, 233, 196, 255};
/// The cream's grey (its luma): the open tab's button is disabled, and a
/// button without a disabled picture is drawn in greys.
constexpr Color4B CREAM_GREY{233, 233, 233, 255};
constexpr Color4B SLOT_SAND{236, 220, 180, 255};
constexpr Color4B FACE_SKIN{240, 200, 160, 255};
/// The thought screen's backdrop.
constexpr Color4B THINK_BACKDROP{49, 57, 73, 255};
constexpr int WIDTH = 960;
constexpr int HEIGHT = 540;

bool near(const Color4B& a, const Color4B& b) {
    return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

class BagScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::make_unique<engine::HeadlessDriver>();
        Settings::restoreDefaults();
        reset();
        Settings::testerMode = true;
        game = Startup::appInit(nullptr);
        game->setTmxTest("level01.tmx");
        game->launch();
        driver->run(1.5f);
        ASSERT_NE(game->getLevel(), nullptr);
        ASSERT_NE(game->getLevel()->getHero(), nullptr);
    }
    void TearDown() override {
        engine::Director::getInstance()->setRenderBackend(nullptr);
        Startup::shutdown();
        reset();
        driver.reset();
        Settings::restoreDefaults();
        MainDialog::lastTabId = MainDialog::TAB_WEAPONS;
    }
    static void reset() {
        GData::destroyInstance();
        Lang::destroyInstance();
        MediaMap::destroyInstance();
        MissionData::destroyInstance();
    }
    void key(engine::EventKeyboard::KeyCode code) {
        game->getLevel()->onKeyDown(static_cast<int>(code));
        driver->step(1);
    }
    void shoot(const std::string& name) {
        auto backend = std::make_unique<engine::desktop::OffscreenBackend>(WIDTH, HEIGHT);
        picture = backend.get();
        engine::Director::getInstance()->setRenderBackend(std::move(backend));
        driver->step(1);
        picture->savePng(testing::TempDir() + name);
    }
    /// The node's content box on the screen (design points, origin bottom left).
    static Rect screenBox(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const Vec2 low = node->convertToWorldSpace(Vec2(0, 0));
        const Vec2 high = node->convertToWorldSpace(Vec2(size.width, size.height));
        return Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                    std::abs(high.y - low.y));
    }
    int pixelsIn(const Rect& box, const Color4B& colour) const {
        int count = 0;
        const int x0 = std::max(0, static_cast<int>(box.getMinX()));
        const int x1 = std::min(WIDTH, static_cast<int>(box.getMaxX()) + 1);
        const int y0 = std::max(0, HEIGHT - static_cast<int>(box.getMaxY()) - 1);
        const int y1 = std::min(HEIGHT, HEIGHT - static_cast<int>(box.getMinY()));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) count += near(picture->pixelAt(x, y), colour);
        return count;
    }
    Level* level() const { return game->getLevel(); }

    std::unique_ptr<engine::HeadlessDriver> driver;
    App* game = nullptr;
    engine::desktop::OffscreenBackend* picture = nullptr;
};

TEST_F(BagScreenshotTest, TheBagShowsItsFrameTabsCloseButtonAndEveryFilledCell) {
    key(engine::EventKeyboard::KeyCode::KEY_G);
    Bag* bag = nullptr;
    for (engine::Node* child : level()->getOverlayLayer()->getChildren())
        if (auto* b = dynamic_cast<Bag*>(child)) bag = b;
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(level()->getPhase(), LevelPhase::PAUSED);
    MainDialog* main = bag->getMainDialog();
    shoot("bag_open.png");

    // The frame's panel spans the bag; the tabs, the close button and the
    // slots each show in their own place.
    EXPECT_GE(pixelsIn(screenBox(main), PANEL_CREAM), 1000) << "the bag frame";
    for (int tab = 0; tab < 3; ++tab) {
        const bool open = tab == MainDialog::lastTabId;
        EXPECT_GE(pixelsIn(screenBox(main->getTabButton(tab)), open ? CREAM_GREY : PANEL_CREAM), 100) << "tab " << tab;
        if (!open) {
            EXPECT_EQ(pixelsIn(screenBox(main->getTabButton(tab)), CREAM_GREY), 0) << "tab " << tab;
        }
    }
    EXPECT_GE(pixelsIn(screenBox(main->getCloseButton()), CLOSE_RED), 100) << "the close button";
    BagGrid* grid = main->getGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getCellCount(), 9);
    for (int i = 0; i < grid->getCellCount(); ++i)
        EXPECT_GE(pixelsIn(screenBox(grid->getCell(i)), SLOT_SAND), 50) << "slot " << i;
}

// The bag may open while the level's opening curtain is still fading (right
// after entering a map, a retry or a closed failure dialog): the curtain must
// clear all the same instead of staying frozen over the bag.
TEST_F(BagScreenshotTest, ABagOpenedUnderTheOpeningCurtainShowsAtFullBrightnessOverTheShade) {
    level()->curtainIn();
    driver->run(0.5f);  // the curtain is half faded
    key(engine::EventKeyboard::KeyCode::KEY_G);
    ASSERT_EQ(level()->getPhase(), LevelPhase::PAUSED);
    driver->run(1.0f);
    Bag* bag = nullptr;
    for (engine::Node* child : level()->getOverlayLayer()->getChildren())
        if (auto* b = dynamic_cast<Bag*>(child)) bag = b;
    ASSERT_NE(bag, nullptr);
    shoot("bag_after_curtain.png");

    MainDialog* main = bag->getMainDialog();
    EXPECT_GE(pixelsIn(screenBox(main), PANEL_CREAM) + pixelsIn(screenBox(main), CREAM_GREY), 20000)
        << "the bag frame at full brightness";
    EXPECT_GE(pixelsIn(screenBox(main->getCloseButton()), CLOSE_RED), 100) << "the close button";
    // Right of the bag the sky shows, dimmed by the shade.
    const Color4B sky = picture->pixelAt(900, 300);
    EXPECT_LT(sky.r + sky.g + sky.b, 3 * 100) << "the shade dims the map under the bag";
}

TEST_F(BagScreenshotTest, TheVillagersConversationShowsBalloonFaceAndLine) {
    Hero* hero = level()->getHero();
    hero->setV(0, 0);
    hero->setPosition(90, hero->getPositionY());
    driver->run(0.6f);  // the next meeting check shows the talk button
    key(engine::EventKeyboard::KeyCode::KEY_T);
    NPCDialog* dialog = nullptr;
    for (engine::Node* child : level()->getOverlayLayer()->getChildren())
        if (auto* d = dynamic_cast<NPCDialog*>(child)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getPortrait(), nullptr);
    EXPECT_FALSE(dialog->getTextLabel()->getString().empty());
    shoot("conversation.png");

    const engine::Node* balloon = dialog->getChildByName("balloon");
    ASSERT_NE(balloon, nullptr);
    EXPECT_GE(pixelsIn(screenBox(balloon), BALLOON_WHITE), 1000) << "the balloon";
    EXPECT_GE(pixelsIn(screenBox(dialog->getPortrait()), FACE_SKIN), 200) << "the face";
    EXPECT_GE(pixelsIn(screenBox(dialog->getTextLabel()), TALK_TEXT), 100) << "the line";
}

// The HUD's reload button (shown at water or lava with the water gun) holds
// its caption on its face, with room to spare at both ends.
TEST_F(BagScreenshotTest, TheReloadButtonHoldsItsCaptionWithRoomAtBothEnds) {
    engine::ui::Button* reload = drawn::findButton(level()->getOverlayLayer(), Lang::getInstance()->getText(30));
    ASSERT_NE(reload, nullptr);
    reload->setVisible(true);
    shoot("reload_button.png");
    const Rect button = screenBox(reload);
    const Rect caption = drawn::drawnBox(reload->getTitleLabel());
    ASSERT_GT(caption.size.width, 0);
    constexpr float ROOM = 16;
    EXPECT_TRUE(drawn::inside(caption, Rect(button.getMinX() + ROOM, button.getMinY(), button.size.width - 2 * ROOM,
                                            button.size.height)))
        << "\"" << reload->getTitleText() << "\" drawn over " << drawn::describe(caption) << " on the button "
        << drawn::describe(button);
}

// The thought screen's bubble is one white shape with its rim: up its middle
// column the backdrop gives way to the bubble once and comes back once, with
// no bar of the stretched picture lying apart under it.
TEST_F(BagScreenshotTest, TheThoughtBubbleIsOneShapeWithNothingApartBelowIt) {
    level()->showThinkScreen(0, {"A short thought.", "And a second one."}, {"", ""});
    driver->step(1);
    ThinkerScreen* screen = nullptr;
    for (engine::Node* child : level()->getOverlayLayer()->getChildren())
        if (auto* s = dynamic_cast<ThinkerScreen*>(child)) screen = s;
    ASSERT_NE(screen, nullptr);
    const engine::Node* bubble = screen->getChildByName("bubble");
    ASSERT_NE(bubble, nullptr);
    shoot("thought.png");
    const Rect box = screenBox(bubble);
    int runs = 0;
    bool inBubble = false;
    const int x = static_cast<int>(box.getMidX());
    for (int y = std::max(0, HEIGHT - static_cast<int>(box.getMaxY()) - 20);
         y < std::min(HEIGHT, HEIGHT - static_cast<int>(box.getMinY()) + 20); ++y) {
        const bool backdrop = near(picture->pixelAt(x, y), THINK_BACKDROP);
        if (!backdrop && !inBubble) ++runs;
        inBubble = !backdrop;
    }
    EXPECT_EQ(runs, 1) << "pieces of the bubble up its middle column";
    EXPECT_GE(pixelsIn(box, BALLOON_WHITE), box.size.width * box.size.height / 2) << "the bubble's white";
}

}  // namespace
