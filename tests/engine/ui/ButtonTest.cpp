/*
 * Checks how a button turns touches into reported phases, clicks and a choice of picture. The
 * fixture puts one button in a running scene, and its press, moveTo and lift helpers send a touch
 * through the headless driver and run a frame. Listeners write what the button reports into a
 * shared list, which the tests compare whole, so a missing, extra or misplaced event fails. The
 * search path is set before the first button is created, because pictures are given by bare file
 * name.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label/Label.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "murvel/SourceDir.h"

namespace engine::ui {
namespace {

using Type = Widget::TouchEventType;

const char* typeName(Type type) {
    switch (type) {
        case Type::BEGAN:
            return "began";
        case Type::MOVED:
            return "moved";
        case Type::ENDED:
            return "ended";
        case Type::CANCELED:
            return "canceled";
    }
    return "?";
}

// A 30 x 24 button centred at (100, 100) in a running scene, reporting its
// phases and clicks into one list.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setSearchPaths({MURVEL_SOURCE_DIR "/tests/fixtures/media/"});
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        button_ = Button::create("panel.png", "logo.png");
        button_->setPosition(100, 100);
        scene_->addChild(button_);
        watch(button_, "");
    }

    // Both listeners append to the same list, so the order of a phase and the click that follows
    // it can be checked. The prefix is captured by value because the lambdas outlive this call; it
    // tells two watched buttons apart.
    void watch(Button* button, const std::string& prefix) {
        button->addTouchEventListener([this, prefix](Ref*, Type type) { events_.push_back(prefix + typeName(type)); });
        button->addClickEventListener([this, prefix](Ref*) { events_.push_back(prefix + "click"); });
    }

    void press(const Vec2& at) {
        driver_.touchBegan(at);
        driver_.step();
    }
    void moveTo(const Vec2& at) {
        driver_.touchMoved(at);
        driver_.step();
    }
    void lift(const Vec2& at) {
        driver_.touchEnded(at);
        driver_.step();
    }

    using Events = std::vector<std::string>;
    HeadlessDriver driver_;
    Scene* scene_ = nullptr;
    Button* button_ = nullptr;
    Events events_;
};

TEST_F(ButtonTest, SizeAndLookFollowThePictures) {
    EXPECT_EQ(button_->getContentSize(), Size(30, 24));
    EXPECT_EQ(button_->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(button_->getShownRenderer(), button_->getRendererNormal());
    press(Vec2(100, 100));
    EXPECT_TRUE(button_->isHighlighted());
    EXPECT_EQ(button_->getShownRenderer(), button_->getRendererClicked());
    EXPECT_TRUE(button_->getRendererClicked()->isVisible());
    EXPECT_FALSE(button_->getRendererNormal()->isVisible());
    lift(Vec2(100, 100));
    EXPECT_EQ(button_->getShownRenderer(), button_->getRendererNormal());

    // No disabled picture: the normal one stands in.
    button_->setEnabled(false);
    EXPECT_EQ(button_->getShownRenderer(), button_->getRendererNormal());
    button_->loadTextureDisabled("logo.png");
    EXPECT_EQ(button_->getShownRenderer(), button_->getRendererDisabled());
}

TEST_F(ButtonTest, ClickIsAReleaseInside) {
    struct Row {
        const char* name;
        Vec2 move;
        Vec2 end;
        Events expected;
    };
    // The hit rectangle is 85..115 x 88..112, edges included.
    const Row rows[] = {
        {"tap", Vec2(101, 101), Vec2(101, 101), {"began", "moved", "ended", "click"}},
        {"edge", Vec2(115, 112), Vec2(85, 88), {"began", "moved", "ended", "click"}},
        {"move out", Vec2(200, 100), Vec2(200, 100), {"began", "moved", "canceled"}},
        {"out and back", Vec2(200, 100), Vec2(110, 100), {"began", "moved", "ended", "click"}},
    };
    for (const Row& row : rows) {
        events_.clear();
        press(Vec2(100, 100));
        moveTo(row.move);
        // Comparing x alone is enough because the rows keep y within 88..112. The edge row expects
        // a highlight (115 <= 115); x = 200 expects it gone while the finger is still down.
        EXPECT_EQ(button_->isHighlighted(), row.move.x <= 115) << row.name;
        // The lift point settles the outcome: "out and back" loses its highlight at x = 200, yet
        // ending at x = 110 still gives a click, with no second "moved".
        lift(row.end);
        EXPECT_EQ(events_, row.expected) << row.name;
    }
}

TEST_F(ButtonTest, TouchOutsideOrOnAnUnreadyButtonIsNotClaimed) {
    // A button below catches what the top one lets through.
    Button* below = Button::create("panel.png");
    below->setPosition(100, 100);
    scene_->addChild(below, -1);
    watch(below, "below ");

    struct Row {
        const char* name;
        void (*prepare)(Button*);
        Vec2 at;
    };
    const Row rows[] = {
        {"outside", [](Button*) {}, Vec2(115.5f, 100)},
        {"disabled", [](Button* b) { b->setEnabled(false); }, Vec2(100, 100)},
        {"touch off", [](Button* b) { b->setTouchEnabled(false); }, Vec2(100, 100)},
        {"hidden", [](Button* b) { b->setVisible(false); }, Vec2(100, 100)},
    };
    for (const Row& row : rows) {
        events_.clear();
        // The rows share one button and may switch something off on it, so all three switches are
        // restored before the next change.
        button_->setEnabled(true);
        button_->setTouchEnabled(true);
        button_->setVisible(true);
        row.prepare(button_);
        press(row.at);
        lift(row.at);
        // The rows share y = 100, so x decides. At 115.5 the touch is half a unit past the right
        // edge of both buttons, and the list must stay empty.
        const bool belowHit = row.at.x <= 115;
        // No "moved" appears because press and lift use the same point. The parentheses keep the
        // macro from splitting the braced list at its commas.
        EXPECT_EQ(events_, belowHit ? (Events{"below began", "below ended", "below click"}) : Events{}) << row.name;
    }

    // Touch off but enabled: still bright, just deaf. Disabled: dimmed.
    button_->setEnabled(true);
    button_->setTouchEnabled(false);
    EXPECT_TRUE(button_->isBright());
    button_->setEnabled(false);
    EXPECT_FALSE(button_->isBright());
}

TEST_F(ButtonTest, SwallowingIsASwitch) {
    Button* below = Button::create("panel.png");
    below->setPosition(100, 100);
    scene_->addChild(below, -1);
    watch(below, "below ");
    button_->setSwallowTouches(false);
    driver_.tap(Vec2(100, 100));
    // Each phase reaches the upper button first, and its click comes straight after its own
    // "ended", before the lower button hears that the touch ended.
    EXPECT_EQ(events_, (Events{"began", "below began", "ended", "click", "below ended", "below click"}));
}

TEST_F(ButtonTest, DisabledDuringThePressGivesNoClick) {
    press(Vec2(100, 100));
    button_->setEnabled(false);
    lift(Vec2(100, 100));
    // The list is read after the lift, so the test leaves open whether disabling or lifting sends
    // the cancel.
    EXPECT_EQ(events_, (Events{"began", "canceled"}));
}

TEST_F(ButtonTest, PressedActionZoomsThePressedPicture) {
    button_->setPressedActionEnabled(true);
    button_->setTitleText("Go");
    press(Vec2(100, 100));
    // The 20 x 10 pressed picture is fitted to 30 x 24, then zoomed.
    EXPECT_FLOAT_EQ(button_->getRendererClicked()->getScaleX(), 1.5f * (1 + Button::DEFAULT_ZOOM_SCALE));
    // Each axis is fitted by itself: 30 / 20 = 1.5 across and 24 / 10 = 2.4 up. The zoom
    // multiplies that fit instead of replacing it, and is complete after the single frame that
    // press runs.
    EXPECT_FLOAT_EQ(button_->getRendererClicked()->getScaleY(), 2.4f * (1 + Button::DEFAULT_ZOOM_SCALE));
    EXPECT_FLOAT_EQ(button_->getTitleLabel()->getScale(), 1 + Button::DEFAULT_ZOOM_SCALE);
    lift(Vec2(100, 100));
    EXPECT_FLOAT_EQ(button_->getRendererNormal()->getScaleX(), 1);
    EXPECT_FLOAT_EQ(button_->getTitleLabel()->getScale(), 1);
}

TEST_F(ButtonTest, TitleAndNineSliceSize) {
    Button* button = Button::create("panel.png", "logo.png");
    button->setTitleFontName("fonts/Loosey Sans.otf");
    button->setTitleFontSize(32);
    button->setTitleText("Play");
    button->setTitleColor(Color3B(75, 18, 18));
    button->setScale9Enabled(true);
    button->setCapInsets(Rect(8, 8, 2, 2));
    // The size comes after the title and the insets, so it has to be passed on to parts already
    // set up: the title moves to half of 200 x 60, which is (100, 30).
    button->setContentSize(Size(200, 60));

    Label* title = button->getTitleLabel();
    EXPECT_EQ(title->getFontFile(), "fonts/Loosey Sans.otf");
    EXPECT_FALSE(title->isSystemFont());
    EXPECT_EQ(button->getTitleText(), "Play");
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 32);
    EXPECT_EQ(button->getTitleColor(), Color3B(75, 18, 18));
    EXPECT_EQ(title->getPosition(), Vec2(100, 30));
    for (Scale9Sprite* renderer : {button->getRendererNormal(), button->getRendererClicked()}) {
        EXPECT_EQ(renderer->getPreferredSize(), Size(200, 60));
        EXPECT_EQ(renderer->getCapInsets(), Rect(8, 8, 2, 2));
    }
}

TEST_F(ButtonTest, PicturesFromSheetFrames) {
    Button* button = Button::create("no-such-frame.png", "", "", Widget::TextureResType::PLIST);
    // A missing frame still yields a button, of size zero. The assertion is fatal because the next
    // line dereferences the pointer.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(0, 0));
}

}  // namespace
}  // namespace engine::ui
