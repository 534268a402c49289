/*
 * Checks easing on two levels: first the plain curve functions from time to progress, then the
 * action classes that wrap an ActionInterval and bend its time. Both levels are driven by tables,
 * so a new curve or wrapper is covered by adding a row. The action tests share a fixture that runs
 * a scene under HeadlessDriver and advances it by fixed steps, which makes the frame where an
 * action ends predictable. The last two tests cover curves that go past 1, where the inner action
 * receives progress outside its usual range.
 */
#include "engine/actions/ActionEase.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

using namespace engine;

namespace {

// One curve with a sample point inside the range. Curves that take an extra parameter are wrapped
// in a lambda that fixes it, so all rows share one signature.
struct CurveRow {
    const char* name;
    std::function<float(float)> curve;
    float at;
    float expected;
};

// The samples can be worked out by hand: rateIn gives 0.5 squared, 0.25; rateOut gives the square
// root of 0.25, 0.5; rateInOut at 0.25 gives half of 0.5 squared, 0.125. At 0.5 the out form is
// one minus the in form, as with 0.234375 and 0.765625 for the bounce.
const CurveRow CURVES[] = {
    {"rateIn", [](float t) { return easing::rateIn(t, 2); }, 0.5f, 0.25f},
    {"rateOut", [](float t) { return easing::rateOut(t, 2); }, 0.25f, 0.5f},
    {"rateInOut", [](float t) { return easing::rateInOut(t, 2); }, 0.25f, 0.125f},
    {"backIn", easing::backIn, 0.5f, -0.0876975f},
    {"backOut", easing::backOut, 0.5f, 1.0876975f},
    {"backInOut", easing::backInOut, 0.5f, 0.5f},
    {"bounceIn", easing::bounceIn, 0.5f, 0.234375f},
    {"bounceOut", easing::bounceOut, 0.5f, 0.765625f},
    {"bounceInOut", easing::bounceInOut, 0.5f, 0.5f},
    {"sineIn", easing::sineIn, 0.5f, 0.29289322f},
    {"sineOut", easing::sineOut, 0.5f, 0.70710678f},
    {"sineInOut", easing::sineInOut, 0.5f, 0.5f},
    {"elasticIn", [](float t) { return easing::elasticIn(t, 0.3f); }, 0.5f, -0.015625f},
    {"elasticOut", [](float t) { return easing::elasticOut(t, 0.3f); }, 0.5f, 1.015625f},
    {"elasticInOut", [](float t) { return easing::elasticInOut(t, 0.3f); }, 0.5f, 0.5f},
    {"exponentialIn", easing::exponentialIn, 0.5f, 0.03125f},
    {"exponentialOut", easing::exponentialOut, 0.5f, 0.96875f},
    {"exponentialInOut", easing::exponentialInOut, 0.5f, 0.5f},
};

}  // namespace

TEST(Easing, EveryCurveIsExactAtItsEndsAndFollowsItsShape) {
    for (const CurveRow& row : CURVES) {
        SCOPED_TRACE(row.name);
        // The ends are compared without tolerance, because an eased action can only land on its
        // exact target if the curve gives exactly 0 and 1 there.
        EXPECT_EQ(row.curve(0), 0.0f);
        EXPECT_EQ(row.curve(1), 1.0f);
        EXPECT_NEAR(row.curve(row.at), row.expected, 1e-5f);
    }
}

TEST(Easing, BounceOutIsContinuousAcrossItsArcs) {
    // These are the times where one arc hands over to the next, and the curve touches 1 at each of
    // them. The samples lie 2e-4 apart, so the 2e-3 tolerance leaves room for the slope but not
    // for a jump.
    for (float edge : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f}) {
        EXPECT_NEAR(easing::bounceOut(edge - 1e-4f), easing::bounceOut(edge + 1e-4f), 2e-3f) << edge;
    }
}

namespace {

// Holds a factory rather than a finished action, because each row needs two separate eased
// actions, one around MoveTo and one around MoveBy.
struct EaseRow {
    const char* name;
    std::function<ActionEase*(ActionInterval*)> make;
};

const EaseRow EASES[] = {
    {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2); }},
    {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2); }},
    {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 2); }},
    {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }},
    {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }},
    {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }},
    {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }},
    {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }},
    {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }},
    {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }},
    {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }},
    {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
    {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }},
    {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.4f); }},
    {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); }},
    {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }},
    {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }},
    {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }},
};

// The driver is a member, so it is constructed before SetUp hands the scene to the Director.
class ActionEaseTest : public testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    HeadlessDriver driver;
    Scene* scene = nullptr;
};

}  // namespace

TEST_F(ActionEaseTest, EveryEasedMoveLandsExactlyAndReversesHome) {
    for (const EaseRow& row : EASES) {
        SCOPED_TRACE(row.name);
        Node* node = Node::create();
        scene->addChild(node);
        node->setPosition(10, 20);
        // The target has fractions that a float cannot hold exactly, so adding up a start and an
        // offset could miss it slightly, yet the check below compares with ==.
        ActionEase* eased = row.make(MoveTo::create(1, Vec2(110.3f, -7.7f)));
        EXPECT_FLOAT_EQ(eased->getDuration(), 1);
        ASSERT_NE(eased->clone(), nullptr);
        node->runAction(eased);
        // Sixty steps of 1/60 s make up the whole duration of 1 s, so the action must be finished
        // and removed by now, not one frame later.
        driver.step(60, 1.0f / 60);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->getPosition(), Vec2(110.3f, -7.7f));

        // The reverse of a move by (-100, 27.7) goes by (100, -27.7). It starts from where the
        // first move ended, so x goes from 110.3 to 210.3 and y from -7.7 to -35.4.
        ActionEase* back = row.make(MoveBy::create(0.5f, Vec2(-100, 27.7f)))->reverse();
        ASSERT_NE(back, nullptr);
        node->runAction(back);
        driver.step(30, 1.0f / 60);
        EXPECT_NEAR(node->getPositionX(), 210.3f, 1e-3f);
        EXPECT_NEAR(node->getPositionY(), -35.4f, 1e-3f);
    }
}

TEST_F(ActionEaseTest, BackOutScaleOvershootsThenSettles) {
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(EaseBackOut::create(ScaleTo::create(0.2f, 0.9f)));
    // Twelve frames of 1/60 s cover the 0.2 s. Halfway the curve is at about 1.088, which puts the
    // scale near 1 - 0.1 * 1.088 = 0.891, below the 0.9 target; the last frame must then settle on
    // 0.9 exactly.
    float lowest = 1;
    for (int i = 0; i < 12; ++i) {
        driver.step(1, 1.0f / 60);
        lowest = std::min(lowest, node->getScaleX());
    }
    EXPECT_LT(lowest, 0.9f);
    EXPECT_EQ(node->getScaleX(), 0.9f);
    EXPECT_EQ(node->getScaleY(), 0.9f);
}

TEST_F(ActionEaseTest, OvershootingFadeNeverWrapsTheOpacity) {
    Node* node = Node::create();
    scene->addChild(node);
    node->setOpacity(200);
    node->runAction(EaseBackOut::create(FadeIn::create(1)));
    for (int i = 0; i < 10; ++i) {
        driver.step(1, 0.05f);
        // The fade runs from 200 to 255, so at progress 1.088 the raw result is about 260. Cut to
        // eight bits that would be a small number and the node would flash almost transparent; it
        // has to be held at 255 instead.
        EXPECT_GE(node->getOpacity(), 200) << "step " << i;
    }
    driver.step(10, 0.05f);
    EXPECT_EQ(node->getOpacity(), 255);
}
