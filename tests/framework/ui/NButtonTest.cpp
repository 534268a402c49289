/*
 * Presses an NButton with simulated touches and checks its click, its scale and whether the touch
 * goes on to what lies below. The button wraps a look node and sits in a panel, so that moving or
 * hiding an ancestor can be tried. A press starts a shrink and a release or cancel starts a growth
 * back, both spread over frames, so a check of the final scale must first step enough of them. The
 * clicks list holds the buttons that fired, and below holds the touches that passed through.
 */
#include "framework/ui/NButton.h"

#include "tests/framework/ui/UiFixture.h"

namespace {

using engine::Vec2;

// A 100 x 50 look centred at (200, 100) inside a panel at the origin.
class NButtonTest : public UiFixture {
protected:
    // The catcher goes in first so that it lies under the panel. With the panel at the origin, the
    // button's position is also its place in the window, and the touch points can be read off
    // directly.
    void SetUp() override {
        UiFixture::SetUp();
        addCatcher();
        panel = engine::Node::create();
        screen->getOverlayLayer()->addChild(panel);
        look = engine::Node::create();
        look->setContentSize(engine::Size(100, 50));
        button = NButton::create(look);
        button->setPosition(200, 100);
        button->setClickListener([this](NButton* b) { clicks.push_back(b); });
        panel->addChild(button);
    }

    engine::Node* panel = nullptr;
    engine::Node* look = nullptr;
    NButton* button = nullptr;
    std::vector<NButton*> clicks;
};

TEST_F(NButtonTest, WrapsItsLook) {
    EXPECT_EQ(button->getNode(), look);
    EXPECT_EQ(look->getParent(), button);
    EXPECT_EQ(button->getContentSize(), engine::Size(100, 50));
    EXPECT_TRUE(button->isCascadeOpacityEnabled());
    EXPECT_EQ(button->getId(), -1);
}

TEST_F(NButtonTest, PressShrinksWithBackOutAndReleaseGrowsBack) {
    driver.touchBegan({200, 100});
    driver.step(1, FRAME);
    EXPECT_TRUE(button->isPressed());
    float lowest = 1;
    // The scale is sampled in each frame because the shrink goes below its target and comes back.
    // The end value alone would look the same with a plain easing.
    for (int i = 0; i < 15; ++i) {
        driver.step(1, FRAME);
        lowest = std::min(lowest, button->getScale());
    }
    EXPECT_LT(lowest, NButton::PRESSED_SCALE) << "back-out passes its target";
    EXPECT_FLOAT_EQ(button->getScale(), NButton::PRESSED_SCALE) << "after 0.2 s";

    driver.touchEnded({200, 100});
    driver.step(1, FRAME);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks, std::vector<NButton*>{button});
    float highest = 0;
    for (int i = 0; i < 19; ++i) {
        driver.step(1, FRAME);
        highest = std::max(highest, button->getScale());
        // The growth takes 0.3 s and the shrink 0.2 s. A look at 0.23 s tells the two apart: with
        // the shrink's duration the button would be at full size by now.
        if (i == 12) {
            EXPECT_NE(button->getScale(), 1.0f) << "still growing at 0.23 s";
        }
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << "after 0.3 s";
    EXPECT_TRUE(below.empty()) << "swallowed";
}

TEST_F(NButtonTest, MovingOutCancelsTheClick) {
    // The right edge is at 250, so 260 is outside and cancels the press. Lifting inside again does
    // not bring the click back.
    drag({200, 100}, {{260, 100}}, {200, 100});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(button->isPressed());
    // Gives the growth back to full size time to finish before the scale is checked.
    driver.step(20, FRAME);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);

    drag({250, 125}, {{150, 75}}, {150, 75});
    EXPECT_EQ(clicks.size(), 1u) << "edges count as inside";
    drag({251, 100}, {}, {251, 100});
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(below, (std::vector<int>{0, 1, 2})) << "a touch outside reaches what is below";
}

TEST_F(NButtonTest, HitAreaFollowsAncestorPositions) {
    // The button keeps its position within the panel, so its middle is now at (300 + 200, 200 +
    // 100) = (500, 300) in the window. The old spot must no longer react.
    panel->setPosition(300, 200);
    drag({200, 100}, {}, {200, 100});
    EXPECT_TRUE(clicks.empty());
    drag({500, 300}, {}, {500, 300});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(NButtonTest, HiddenPanelOrDisabledClaimsWithoutPress) {
    // A button under a hidden panel still claims the touch, though it neither shrinks nor clicks.
    // A hidden panel therefore goes on covering what is below it; an InvButton that is hidden
    // itself does not.
    panel->setVisible(false);
    drag({200, 100}, {}, {200, 100});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_TRUE(below.empty()) << "claimed all the same";

    panel->setVisible(true);
    button->setEnable(false);
    drag({200, 100}, {}, {200, 100});
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(below.empty());

    // Disabled after the press began: the click still comes and the button
    // stays marked pressed.
    button->setEnable(true);
    // The press has to be handled before the button is disabled, hence the step after the touch.
    // Code that reads isPressed must allow for it staying true after the finger has lifted.
    driver.touchBegan({200, 100});
    driver.step(1, FRAME);
    button->setEnable(false);
    driver.touchEnded({200, 100});
    driver.step(1, FRAME);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(button->isPressed());
}

TEST_F(NButtonTest, DisabledImageShowsExactlyWhileDisabled) {
    engine::Node* grey = engine::Node::create();
    // The button takes the image as a child and hides it while enabled. After that setEnable
    // switches between the two, so just one of image and look is visible.
    button->setDisableImage(grey);
    EXPECT_EQ(grey->getParent(), button);
    EXPECT_FALSE(grey->isVisible());
    button->setEnable(false);
    EXPECT_TRUE(grey->isVisible());
    EXPECT_FALSE(look->isVisible());
    button->setEnable(true);
    EXPECT_FALSE(grey->isVisible());
    EXPECT_TRUE(look->isVisible());
}

// The check starts at the parent and goes up to the root, so hiding the leaf changes nothing while
// hiding the root, two levels up, does. Without a node there is no hidden ancestor, and the answer
// is true.
TEST(NButtonAncestors, VisibleAncestors) {
    engine::HeadlessDriver driver;
    EXPECT_TRUE(NButton::isAncestorsVisible(nullptr));
    engine::Node* root = engine::Node::create();
    engine::Node* middle = engine::Node::create();
    engine::Node* leaf = engine::Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    leaf->setVisible(false);
    EXPECT_TRUE(NButton::isAncestorsVisible(leaf)) << "its own visibility is not an ancestor's";
    root->setVisible(false);
    EXPECT_FALSE(NButton::isAncestorsVisible(leaf));
}

}  // namespace
