/*
 * Checks how a scroll view moves its inner container under drags, glides, bounces, timed scrolls
 * and jumps. Simulated touches go through the headless driver frame by frame, and the tests read
 * back positions, percentages, speeds or events. The container's y runs from -300 with the top
 * shown (100 - 400) to 0 with the bottom shown, so an upward drag raises both y and the
 * percentage. Inertia is on by default, so tests that need a drag to end where the finger does
 * switch it off.
 */
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "murvel/SourceDir.h"

namespace engine::ui {
namespace {

// A 200 x 100 view at (50, 50) over a 200 x 400 inner container.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setSearchPaths({MURVEL_SOURCE_DIR "/tests/fixtures/media/"});
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        view_ = ScrollView::create();
        view_->setContentSize(Size(200, 100));
        view_->setInnerContainerSize(Size(200, 400));
        view_->setPosition(50, 50);
        scene_->addChild(view_);
    }

    // Moves in equal parts, one per frame, the last landing on toY before the lift: 60 to 140 in
    // four steps visits 80, 100, 120 and 140. Fewer steps make a faster drag. fromY has to lie
    // within the view's 50..150 for the touch to start on it; toY may lie outside.
    void drag(float fromY, float toY, int steps = 4) {
        driver_.touchBegan(Vec2(100, fromY));
        driver_.step();
        for (int i = 1; i <= steps; ++i) {
            driver_.touchMoved(Vec2(100, fromY + (toY - fromY) * i / steps));
            driver_.step();
        }
        driver_.touchEnded(Vec2(100, toY));
        driver_.step();
    }

    HeadlessDriver driver_;
    Scene* scene_ = nullptr;
    ScrollView* view_ = nullptr;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndJumpsByPercent) {
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, -300));
    EXPECT_FLOAT_EQ(view_->getScrolledPercentVertical(), 0);
    view_->jumpToPercentVertical(50);
    EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().y, -150);
    view_->jumpToBottom();
    EXPECT_FLOAT_EQ(view_->getScrolledPercentVertical(), 100);
    // Percentages above 100 are clamped: 250 ends at y = 0, like the bottom itself.
    view_->jumpToPercentVertical(250);
    EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().y, 0);

    // An inner size below the view's grows to it: nothing scrolls.
    view_->setInnerContainerSize(Size(200, 50));
    EXPECT_EQ(view_->getInnerContainerSize(), Size(200, 100));
    // With 100 - 100 = 0 left to scroll, the percentage has to be a plain 0, not a division by the
    // empty range.
    EXPECT_FLOAT_EQ(view_->getScrolledPercentVertical(), 0);
    EXPECT_FALSE(view_->isScrollBarVisible());
}

TEST_F(ScrollViewTest, DragMovesTheContainerWithinBounds) {
    view_->setInertiaScrollEnabled(false);
    drag(60, 140);
    EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().y, -220);
    EXPECT_FLOAT_EQ(view_->getScrolledPercentVertical(), 80.0f / 3);
    drag(60, 140);
    drag(60, 140);
    drag(60, 140);
    // Three more drags of 80 would lead from -220 to 20; the container stops at 0 instead.
    EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().y, 0);
    // The 20 units cut off at the bound are not remembered, so 80 down leads to -80, not -60.
    drag(140, 60);
    EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().y, -80);
}

TEST_F(ScrollViewTest, ALetGoContainerGlidesOnSlowingDownAndStopsAtTheBound) {
    drag(60, 100);
    const float released = view_->getInnerContainerPosition().y;
    const float speed = view_->getInertiaSpeed();
    EXPECT_GT(speed, 0) << "moving up at the last frames' speed";
    driver_.step();
    EXPECT_GT(view_->getInnerContainerPosition().y, released);
    EXPECT_LT(view_->getInertiaSpeed(), speed);
    driver_.run(3);
    EXPECT_EQ(view_->getInertiaSpeed(), 0);
    const float rest = view_->getInnerContainerPosition().y;
    EXPECT_GT(rest, released + 10);
    EXPECT_LE(rest, 0);

    // A fast fling meets the bound and stops there.
    view_->jumpToTop();
    // This moves 40 units a frame, against 10 in the first drag, so the glide is fast enough to
    // cover the 220 units left.
    drag(60, 140, 2);
    driver_.run(3);
    EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().y, 0);

    // A drag that stops before the finger is lifted does not glide.
    view_->jumpToTop();
    driver_.touchBegan(Vec2(100, 60));
    driver_.step();
    driver_.touchMoved(Vec2(100, 100));
    driver_.step();
    // This frame without movement is what brings the release speed to zero; in drag the lift
    // follows the last moving frame directly.
    driver_.step();
    driver_.touchEnded(Vec2(100, 100));
    driver_.step();
    EXPECT_EQ(view_->getInertiaSpeed(), 0);
    EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().y, -260);
}

TEST_F(ScrollViewTest, ListenersHearTheDragTheBoundsTheBounceAndTheEnd) {
    std::vector<ScrollView::EventType> events;
    view_->addEventListener([&events](Ref*, ScrollView::EventType type) {
        if (type != ScrollView::EventType::SCROLLING && type != ScrollView::EventType::CONTAINER_MOVED) {
            events.push_back(type);
        }
    });
    view_->setInertiaScrollEnabled(false);
    drag(60, 400);
    using E = ScrollView::EventType;
    EXPECT_EQ(events, (std::vector<E>{E::SCROLLING_BEGAN, E::SCROLL_TO_BOTTOM, E::SCROLLING_ENDED}));

    events.clear();
    view_->setBounceEnabled(true);
    view_->jumpToTop();
    drag(140, 60);
    driver_.run(ScrollView::BOUNCE_BACK_SECONDS + 0.05f);
    // The spring back counts as part of the scroll: SCROLLING_ENDED comes after AUTOSCROLL_ENDED,
    // not at the lift.
    EXPECT_EQ(events, (std::vector<E>{E::SCROLLING_BEGAN, E::BOUNCE_TOP, E::AUTOSCROLL_ENDED, E::SCROLLING_ENDED}));
}

TEST_F(ScrollViewTest, BounceLetsADragPassTheEndAndSpringsBack) {
    view_->setBounceEnabled(true);
    driver_.touchBegan(Vec2(100, 140));
    driver_.step();
    driver_.touchMoved(Vec2(100, 60));
    driver_.step();
    EXPECT_LT(view_->getInnerContainerPosition().y, -300);
    // A free container would follow the finger's 80 units to -380; here it may go at most 50 past
    // the end.
    EXPECT_GE(view_->getInnerContainerPosition().y, -350);
    driver_.touchEnded(Vec2(100, 60));
    driver_.step();
    driver_.run(ScrollView::BOUNCE_BACK_SECONDS + 0.05f);
    EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().y, -300);
}

TEST_F(ScrollViewTest, ScrollToPercentTakesItsTime) {
    view_->scrollToPercentVertical(100, 1.0f, false);
    driver_.run(0.5f);
    EXPECT_NEAR(view_->getScrolledPercentVertical(), 50, 1);
    EXPECT_TRUE(view_->isAutoScrolling());
    driver_.run(0.6f);
    EXPECT_FLOAT_EQ(view_->getScrolledPercentVertical(), 100);
    EXPECT_FALSE(view_->isAutoScrolling());
}

TEST_F(ScrollViewTest, ScrollBarFollowsTheSwitchAndTheContent) {
    EXPECT_TRUE(view_->isScrollBarVisible());
    // The bar takes the share of the view that the view takes of the content: 100 * 100 / 400 =
    // 25. Its y therefore runs from 100 - 25 = 75 at the top down to 0 at the bottom.
    EXPECT_FLOAT_EQ(view_->getScrollBar()->getContentSize().height, 25);
    EXPECT_FLOAT_EQ(view_->getScrollBar()->getPositionY(), 75);
    view_->jumpToBottom();
    EXPECT_FLOAT_EQ(view_->getScrollBar()->getPositionY(), 0);
    view_->setScrollBarEnabled(false);
    EXPECT_FALSE(view_->isScrollBarVisible());
}

TEST_F(ScrollViewTest, ChildButtonsScrollAndAreClipped) {
    // A row at the top of the content (inner y 350..374 => world 100..124
    // while the top is shown, of which 100..150 is inside the view).
    Button* row = Button::create("panel.png");
    row->setPosition(100, 362);
    row->setSwallowTouches(false);
    view_->addChild(row);
    EXPECT_EQ(row->getParent(), view_->getInnerContainer());
    std::vector<float> beganAt;
    view_->addTouchEventListener([&](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::BEGAN) beganAt.push_back(view_->getScrolledPercentVertical());
    });
    int clicks = 0;
    row->addClickEventListener([&](Ref*) { ++clicks; });

    // This is the row's centre in the world: x = 50 + 100 and y = 50 - 300 + 362 = 112.
    driver_.tap(Vec2(150, 112));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(beganAt.size(), 1u);  // the row let the touch through

    // Scrolled 40 up the row sits at world 140..164: its part above the
    // view is clipped away.
    view_->setInnerContainerPosition(Vec2(0, -260));
    // y = 160 is on the row but above the view's upper edge at 150, so no click is counted; 145 is
    // inside both. With clipping off, the same 160 does count.
    driver_.tap(Vec2(150, 160));
    EXPECT_EQ(clicks, 1);
    driver_.tap(Vec2(150, 145));
    EXPECT_EQ(clicks, 2);
    view_->setClippingEnabled(false);
    driver_.tap(Vec2(150, 160));
    EXPECT_EQ(clicks, 3);
}

}  // namespace
}  // namespace engine::ui
