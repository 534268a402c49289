/*
 * Drives an on-screen stick and its button variant with simulated touches, and checks the value
 * they report, the knob's place and which pictures show. A stick is put on the fixture's overlay
 * layer at CENTRE, touches go through the headless driver, and the getters are read after the
 * frame that follows. Touch points are screen positions, so they are written as CENTRE plus an
 * offset, while knob and arrow positions are relative to the stick. A touch sequence must start
 * with touchBegan, since a move steers only a stick that is tracking a finger.
 */
#include "Classes/hero/JoyStick.h"

#include <cmath>

#include "Classes/hero/JoyStickButton.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "tests/framework/ui/UiFixture.h"

namespace {

using engine::Vec2;

// The stick sits at (300, 150) on the overlay. Without the sample sheet its
// knob is the 70 px placeholder box: radius 290 / 2 - 35 - 55 = 55 px.
constexpr float RADIUS = 55;
const Vec2 CENTRE(300, 150);

class JoyStickTest : public UiFixture {
protected:
    // Returns the concrete type it was given, so a test can call JoyStickButton's own getters
    // without a cast. The caller gives up its reference through autorelease, and the pointer is
    // used while the stick hangs on the overlay layer.
    template <class Stick>
    Stick* addStick(Stick* stick) {
        stick->autorelease();
        stick->setPosition(CENTRE);
        screen->getOverlayLayer()->addChild(stick);
        return stick;
    }
    // Sends one phase of finger 0 and then runs one frame, so the expectations that follow see the
    // stick after the event. The phase is a member pointer, which lets began, moved and ended
    // share this path.
    void touch(void (engine::HeadlessDriver::*phase)(const Vec2&, int), const Vec2& at) {
        (driver.*phase)(at, 0);
        driver.step(1, FRAME);
    }
};

TEST_F(JoyStickTest, BuildsItsPicturesAroundTheKnob) {
    JoyStick* stick = addStick(new JoyStick(false));
    EXPECT_FLOAT_EQ(stick->getRadius(), RADIUS);
    EXPECT_FLOAT_EQ(stick->getContentSize().width, 290);
    EXPECT_FLOAT_EQ(stick->getContentSize().height, JoyStick::KNOB_BOX);
    // Knob, left and right arrows, up and down arrows; every one visible
    // with a size (a box named after the missing frame).
    ASSERT_EQ(stick->getChildrenCount(), 5u);
    // Children are addressed by index below, so the order knob, left, right, up, down is part of
    // what is checked.
    for (engine::Node* child : stick->getChildren()) {
        EXPECT_TRUE(child->isVisible());
        EXPECT_GT(child->getContentSize().width, 0);
    }
    // The arrows sit 20 px inside the rim left and right, and touch it at
    // the top and the bottom, whatever their picture's size (the 40 px
    // placeholder box here, or the sheet's frame when an earlier test of
    // this process has loaded the sheet).
    auto half = [&](size_t child) { return stick->getChildren()[child]->getContentSize().width / 2; };
    // With the 40 px placeholder, half is 20: the left arrow's centre is at 20 - 145 + 20 = -105
    // and the right one's at 105. The up and down arrows end at 125 and -125.
    EXPECT_FLOAT_EQ(stick->getChildren()[1]->getPositionX(), half(1) - 145 + 20);
    EXPECT_FLOAT_EQ(stick->getChildren()[2]->getPositionX(), 145 - half(2) - 20);
    EXPECT_FLOAT_EQ(stick->getChildren()[3]->getPositionY(),
                    145 - stick->getChildren()[3]->getContentSize().height / 2);
    EXPECT_FLOAT_EQ(stick->getChildren()[3]->getRotation(), 90);
    EXPECT_FLOAT_EQ(stick->getChildren()[4]->getPositionY(),
                    stick->getChildren()[4]->getContentSize().height / 2 - 145);

    // A horizontal-only stick leaves out the up and down arrows, so the knob and two arrows
    // remain.
    JoyStick* flat = addStick(new JoyStick(true));
    EXPECT_EQ(flat->getChildrenCount(), 3u);
}

TEST_F(JoyStickTest, TouchesSteerWithOffsetOverRadiusAndTheKnobStopsAtTheRim) {
    JoyStick* stick = addStick(new JoyStick(false));
    struct Row {
        const char* name;
        Vec2 finger;  // offset from the centre
        Vec2 value;
        Vec2 knob;
    };
    // The value is offset / 55 and is not clamped: (22, -11) gives (0.4, -0.2), and two radii give
    // 2. The knob alone is limited, keeping its direction: the offset (165, 220) is 5 radii long,
    // so the knob stops at (33, 44).
    const Row rows[] = {
        {"inside", {22, -11}, {0.4f, -0.2f}, {22, -11}},
        {"on the rim", {0, RADIUS}, {0, 1}, {0, RADIUS}},
        {"twice the radius right", {2 * RADIUS, 0}, {2, 0}, {RADIUS, 0}},
        {"beyond the rim diagonally", {3 * RADIUS, 4 * RADIUS}, {3, 4}, {0.6f * RADIUS, 0.8f * RADIUS}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        touch(&engine::HeadlessDriver::touchBegan, CENTRE);
        EXPECT_TRUE(stick->isTracking());
        touch(&engine::HeadlessDriver::touchMoved, CENTRE + row.finger);
        EXPECT_NEAR(stick->getValue().x, row.value.x, 1e-5f);
        EXPECT_NEAR(stick->getValue().y, row.value.y, 1e-5f);
        EXPECT_NEAR(stick->getKnob()->getPositionX(), row.knob.x, 1e-3f);
        EXPECT_NEAR(stick->getKnob()->getPositionY(), row.knob.y, 1e-3f);
        // Lifting the finger zeroes both value and knob, which also gives the next row a fresh
        // start.
        touch(&engine::HeadlessDriver::touchEnded, CENTRE + row.finger);
        EXPECT_FALSE(stick->isTracking());
        EXPECT_EQ(stick->getValue(), Vec2(0, 0));
        EXPECT_EQ(stick->getKnob()->getPosition(), Vec2(0, 0));
    }
}

TEST_F(JoyStickTest, OnlyTouchesThatBeginOnAVisibleStickAreClaimed) {
    // The catcher goes in before the stick and so lies beneath it; below collects the touches the
    // stick did not claim.
    addCatcher();
    JoyStick* stick = addStick(new JoyStick(true));
    // Outside the 290 x 70 box: not claimed, nothing moves.
    drag(CENTRE + Vec2(0, 40), {CENTRE + Vec2(30, 0)}, CENTRE);
    EXPECT_EQ(stick->getValue(), Vec2(0, 0));
    EXPECT_FALSE(below.empty());

    // A claimed touch keeps steering outside the box; y is ignored.
    below.clear();
    // (-140, 30) is just inside the box, whose half size is 145 x 35. From there on the finger
    // belongs to the stick, so x = -220 still steers and gives -220 / 55 = -4.
    touch(&engine::HeadlessDriver::touchBegan, CENTRE + Vec2(-140, 30));
    touch(&engine::HeadlessDriver::touchMoved, CENTRE + Vec2(-220, 200));
    EXPECT_FLOAT_EQ(stick->getValue().x, -220 / RADIUS);
    EXPECT_FLOAT_EQ(stick->getValue().y, 0);
    EXPECT_FLOAT_EQ(stick->getKnob()->getPositionX(), -RADIUS);
    EXPECT_FLOAT_EQ(stick->getKnob()->getPositionY(), 0);
    touch(&engine::HeadlessDriver::touchEnded, CENTRE + Vec2(-220, 200));
    EXPECT_TRUE(below.empty());

    // A hidden stick must let a touch at its very centre through to what lies beneath.
    stick->setVisible(false);
    drag(CENTRE, {CENTRE + Vec2(30, 0)}, CENTRE);
    EXPECT_EQ(stick->getValue(), Vec2(0, 0));
    EXPECT_FALSE(below.empty());
}

TEST_F(JoyStickTest, KeysSetTheOffsetAndClearForgetsTheFinger) {
    JoyStick* stick = addStick(new JoyStick(true));
    // setValue takes an offset in pixels, not a ratio, and follows the same path as a finger: -100
    // / 55 is about -1.82, with the knob stopped at -55.
    stick->setValue(Vec2(-100, 0));
    EXPECT_FLOAT_EQ(stick->getValue().x, -100 / RADIUS);
    EXPECT_FLOAT_EQ(stick->getKnob()->getPositionX(), -RADIUS);

    touch(&engine::HeadlessDriver::touchBegan, CENTRE + Vec2(10, 0));
    stick->clear();
    EXPECT_FALSE(stick->isTracking());
    EXPECT_EQ(stick->getValue(), Vec2(0, 0));
    // The finger is still down after clear(), so its next move must not bring the stick back to
    // life.
    touch(&engine::HeadlessDriver::touchMoved, CENTRE + Vec2(40, 0));
    EXPECT_EQ(stick->getValue(), Vec2(0, 0));
}

TEST_F(JoyStickTest, AKnobAsWideAsTheStickKeepsAOnePixelRadius) {
    // A knob as wide as the free width (180 px) or wider left a radius of 0
    // or less: values were infinite or NaN.
    for (float width : {180.0f, 260.0f}) {
        // The radius formula gives 145 - 55 - 90 = 0 for a 180 px knob and 145 - 55 - 130 = -40
        // for a 260 px one, so both fall back to MIN_RADIUS.
        SCOPED_TRACE(width);
        // The frame has to be in the cache before the stick is built, because the radius comes
        // from the knob picture's width.
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::create("wide_knob.png", engine::Rect(0, 0, width, 40)), "dir_btn.png");
        JoyStick* stick = addStick(new JoyStick(false));
        EXPECT_FLOAT_EQ(stick->getRadius(), JoyStick::MIN_RADIUS);
        // A touch at the exact centre is the 0 / 0 case when the radius is 0.
        touch(&engine::HeadlessDriver::touchBegan, CENTRE);
        EXPECT_EQ(stick->getValue(), Vec2(0, 0));
        // With a radius of 1 the value equals the pixel offset. (3, -4) is 5 long, so the knob's x
        // is 3 / 5 = 0.6.
        touch(&engine::HeadlessDriver::touchMoved, CENTRE + Vec2(3, -4));
        EXPECT_FLOAT_EQ(stick->getValue().x, 3);
        EXPECT_FLOAT_EQ(stick->getValue().y, -4);
        EXPECT_NEAR(stick->getKnob()->getPositionX(), 0.6f, 1e-5f);
        touch(&engine::HeadlessDriver::touchEnded, CENTRE);
        EXPECT_EQ(stick->getValue(), Vec2(0, 0));
        EXPECT_FALSE(std::isnan(stick->getKnob()->getPositionX()));
        // Takes this stick away so that the next width is tested with a single stick under the
        // finger.
        stick->removeFromParent();
    }
    // The cache is shared by the tests of the process; a wide knob left in it would change the
    // radius that later tests expect.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("dir_btn.png");
}

TEST_F(JoyStickTest, ButtonShowsThePictureOfItsSide) {
    JoyStickButton* button = addStick(new JoyStickButton());
    EXPECT_TRUE(button->isHorizontalOnly());
    int shown = 0;
    for (engine::Node* child : button->getChildren()) shown += child->isVisible();
    EXPECT_EQ(shown, 1);  // knob and arrows hidden, the neutral picture shown

    struct Row {
        const char* name;
        Vec2 finger;
        bool neutral, left, right;
    };
    // The sign of x picks the picture and y plays no part: 5 px to the left is enough for the left
    // one, and x = 0 stays neutral.
    const Row rows[] = {
        {"finger right", {30, 0}, false, false, true},
        {"finger left, and up", {-5, 30}, false, true, false},
        {"finger straight up", {0, 30}, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        touch(&engine::HeadlessDriver::touchBegan, CENTRE);
        touch(&engine::HeadlessDriver::touchMoved, CENTRE + row.finger);
        EXPECT_EQ(button->getNeutralPicture()->isVisible(), row.neutral);
        EXPECT_EQ(button->getLeftPicture()->isVisible(), row.left);
        EXPECT_EQ(button->getRightPicture()->isVisible(), row.right);
        EXPECT_FALSE(button->getKnob()->isVisible());
        touch(&engine::HeadlessDriver::touchEnded, CENTRE + row.finger);
        EXPECT_TRUE(button->getNeutralPicture()->isVisible());
        EXPECT_FALSE(button->getLeftPicture()->isVisible());
        EXPECT_FALSE(button->getRightPicture()->isVisible());
    }
    // The pictures follow setValue as well, without a finger on the button.
    button->setValue(Vec2(-100, 0));
    EXPECT_TRUE(button->getLeftPicture()->isVisible());
    EXPECT_FALSE(button->getNeutralPicture()->isVisible());
}

}  // namespace
