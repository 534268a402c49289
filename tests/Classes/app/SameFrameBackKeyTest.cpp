// Every screen with a back key, its buttons tapped one by one with the tap's
// end and the back key in the same frame, in either order. What the tap
// opens and the key closes again inside that one frame (a backdrop, a view,
// a popup) must leave nothing that a pool, a list or a timed step still
// reaches afterwards. The sanitizer build stops at the first freed object
// touched; the normal build checks that the game goes on with a screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/data/GData.h"
#include "Classes/level/Level.h"
#include "Classes/ui/ScreenFixture.h"
#include "engine/input/Events.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"
#include "framework/ui/InvButton.h"
#include "framework/ui/NButton.h"

namespace {

constexpr float DESIGN_WIDTH = 960;
constexpr float DESIGN_HEIGHT = 540;
/// Long enough for the closing steps a screen times after a tap or a key
/// (removals after a fade, delayed detaching).
constexpr float SETTLE_SECONDS = 1.0f;

bool shown(const engine::Node* node) {
    for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

/// The centre of the node's own box, in design points.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

void collectButtons(const engine::Node* node, std::vector<engine::Vec2>* out) {
    if (!node->isVisible()) return;
    bool button = false;
    engine::Vec2 at;
    if (const auto* widget = dynamic_cast<const engine::ui::Widget*>(node)) {
        button = widget->isTouchEnabled() && widget->isEnabled();
        at = centreOf(widget);
    } else if (const auto* nbutton = dynamic_cast<const NButton*>(node)) {
        button = nbutton->isEnabled() && nbutton->getNode() != nullptr;
        if (button) at = centreOf(nbutton->getNode());
    } else if (const auto* area = dynamic_cast<const InvButton*>(node)) {
        button = area->isEnabled();
        at = centreOf(area);
    }
    if (button && shown(node) && at.x >= 0 && at.x <= DESIGN_WIDTH && at.y >= 0 && at.y <= DESIGN_HEIGHT) {
        out->push_back(at);
    }
    for (const engine::Node* child : node->getChildren()) collectButtons(child, out);
}

class SameFrameBackKeyTest : public ScreenFixture {
protected:
    using Open = std::function<StageGame*()>;

    void SetUp() override {
        ScreenFixture::SetUp();
        game_ = start(0);
    }

    /// Shows a screen through the application and lets it take over. A
    /// level that the last tap opened is let go first, as leaving it does.
    StageGame* shownAfter(const std::function<void()>& show, float seconds = 0.1f) {
        if (game_->getLevel() != nullptr) {
            game_->hideLevel();
            game_->clearLevels();
        }
        show();
        run(seconds);
        return screen();
    }

    /// Taps every button the opened screen shows, each on a screen opened
    /// afresh, with the back key in the frame the tap ends.
    void sweep(const std::string& name, const Open& open) {
        StageGame* first = open();
        ASSERT_NE(first, nullptr) << name;
        std::vector<engine::Vec2> buttons;
        collectButtons(first, &buttons);
        EXPECT_FALSE(buttons.empty()) << name << " shows no button";
        for (const engine::Vec2& at : buttons) {
            for (bool keyFirst : {false, true}) {
                SCOPED_TRACE(name + " tap at " + std::to_string(static_cast<int>(at.x)) + "," +
                             std::to_string(static_cast<int>(at.y)) + (keyFirst ? ", key first" : ", tap first"));
                ASSERT_NE(open(), nullptr);
                driver_->touchBegan(at);
                step();
                if (keyFirst) driver_->keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
                driver_->touchEnded(at);
                if (!keyFirst) driver_->keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
                step();
                driver_->keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
                run(SETTLE_SECONDS);
                ASSERT_NE(running(), nullptr);
            }
        }
    }

    App* game_ = nullptr;
};

TEST_F(SameFrameBackKeyTest, TitleAndWorldMap) {
    // The title's back key asks to end the program; here it is only noted,
    // so that the sweep goes on.
    sweep("title", [this] {
        StageGame* title = shownAfter([this] { game_->showIntro(); });
        title->setCallback([](int, int) {});
        return title;
    });
    // The story phase opens more places (the shop from phase 3 on).
    for (int phase : {0, 3, 11}) {
        GData::getInstance()->setPhase(phase);
        sweep("world map at phase " + std::to_string(phase),
              [this] { return shownAfter([this] { game_->showGameMap(); }); });
    }
    sweep("coming soon", [this] { return shownAfter([this] { game_->showComingSoon(); }); });
}

TEST_F(SameFrameBackKeyTest, StageScreens) {
    for (int stage = 1; stage <= 7; ++stage) {
        sweep("stage " + std::to_string(stage),
              [this, stage] { return shownAfter([this, stage] { game_->showStage(stage); }); });
    }
}

TEST_F(SameFrameBackKeyTest, Shops) {
    GData::getInstance()->addTotalCoins(500);
    for (int kind : {1, 2}) {
        sweep("shop " + std::to_string(kind),
              [this, kind] { return shownAfter([this, kind] { game_->showMarket(kind); }); });
    }
}

TEST_F(SameFrameBackKeyTest, ArcadeScreens) {
    sweep("arcade menu", [this] { return shownAfter([this] { game_->showDingDong(); }); });
    sweep("snakes", [this] { return shownAfter([this] { game_->showMiniGameSnakes(); }); });
    sweep("flying game", [this] { return shownAfter([this] { game_->showFlappy(); }); });
}

TEST_F(SameFrameBackKeyTest, ALevel) {
    sweep("level", [this] {
        // Built and past its entry curtain.
        return shownAfter([this] { game_->showLevel("level01.tmx", 1, 1, false, 0); }, 1.6f);
    });
}

}  // namespace
