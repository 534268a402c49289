/*
 * Drives a MotionStreak by hand through setPosition() and update(), and checks when trail points
 * are laid, when they expire and how many are kept.
 */
#include "engine/sprite/MotionStreak.h"

#include <gtest/gtest.h>

#include "engine/render/MediaTestFixture.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

class MotionStreakTest : public MediaTest {};

TEST_F(MotionStreakTest, LaysPointsPastTheMinimumSegmentAndFadesThem) {
    MotionStreak* streak = MotionStreak::create(0.375f, 5, 12, Color3B(228, 228, 146), "logo.png");
    EXPECT_FLOAT_EQ(streak->getFadeTime(), 0.375f);
    EXPECT_FLOAT_EQ(streak->getStroke(), 12);
    EXPECT_EQ(streak->getColor(), Color3B(228, 228, 146));
    EXPECT_EQ(streak->getTexture()->getPixelsWide(), 20);

    // 0.125 is exact in binary, so three steps add up to exactly the fade time of 0.375 with no
    // rounding error.
    const float dt = 0.125f;
    streak->update(dt);  // the first position is always laid
    EXPECT_EQ(streak->getPointCount(), 1u);
    streak->setPosition(3, 0);
    streak->update(dt);
    EXPECT_EQ(streak->getPointCount(), 1u) << "3 px is shorter than the minimum segment";
    // The distance counts from the last point laid, at 0, which gives 6 and passes the minimum of
    // 5. Counted from the previous position it would be only 3.
    streak->setPosition(6, 0);
    streak->update(dt);
    ASSERT_EQ(streak->getPointCount(), 2u);
    EXPECT_EQ(streak->getPoints().back().position, Vec2(6, 0));

    streak->update(dt);  // the first point is 0.375 s old now: gone
    ASSERT_EQ(streak->getPointCount(), 1u);
    EXPECT_EQ(streak->getPoints().front().position, Vec2(6, 0));

    streak->reset();
    EXPECT_EQ(streak->getPointCount(), 0u);
    streak->update(dt);
    EXPECT_EQ(streak->getPointCount(), 1u) << "after a reset the trail starts from where the streak is";
}

TEST_F(MotionStreakTest, KeepsAtMostItsMaximumOfPoints) {
    MotionStreak* streak = MotionStreak::create(0.5f, 1, 4, Color3B::WHITE, "missing_ribbon.png");
    EXPECT_TRUE(streak->getTexture()->isPlaceholder());
    // Steps of 2 px exceed the minimum segment of 1, and 200 updates take just 0.2 s of the 0.5 s
    // fade time. Nothing expires, so only the maximum can limit the count.
    for (int i = 0; i < 200; ++i) {
        streak->setPosition(static_cast<float>(i * 2), 0);
        streak->update(0.001f);
    }
    EXPECT_EQ(streak->getPointCount(), streak->getMaxPoints());
    // The last position is 199 * 2 = 398. Finding it at the back shows that a full trail gives up
    // older points, not the new one.
    EXPECT_EQ(streak->getPoints().back().position, Vec2(398, 0));
}

}  // namespace
