/*
 * Checks how a Scale9Sprite derives its border insets from the centre rectangle, and that a size
 * chosen by the caller survives a change of frame or a missing one.
 */
#include "engine/sprite/Scale9Sprite.h"

#include <gtest/gtest.h>

#include "engine/render/MediaTestFixture.h"
#include "engine/sprite/SpriteFrameCache.h"

using namespace engine;

namespace {

class Scale9SpriteTest : public MediaTest {};

TEST_F(Scale9SpriteTest, CapInsetsAndPreferredSize) {
    // The last rectangle is the stretchable centre, not four border widths. In a 30 x 24 picture
    // the right inset is 30 - 8 - 4 = 18 and the bottom inset 24 - 6 - 2 = 16.
    Scale9Sprite* panel = Scale9Sprite::create("panel.png", Rect(), Rect(8, 6, 4, 2));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getOriginalSize(), Size(30, 24));
    EXPECT_EQ(panel->getContentSize(), Size(30, 24)) << "the picture's size until one is asked";
    EXPECT_FLOAT_EQ(panel->getInsetLeft(), 8);
    EXPECT_FLOAT_EQ(panel->getInsetTop(), 6);
    EXPECT_FLOAT_EQ(panel->getInsetRight(), 18);
    EXPECT_FLOAT_EQ(panel->getInsetBottom(), 16);

    panel->setPreferredSize(Size(240, 150));
    EXPECT_EQ(panel->getContentSize(), Size(240, 150));
    panel->setAnchorPoint(Vec2(0, 0));
    EXPECT_EQ(panel->getBoundingBox(), Rect(0, 0, 240, 150));
}

TEST_F(Scale9SpriteTest, ZeroInsetsAreTheMiddleThird) {
    Scale9Sprite* panel = Scale9Sprite::create("panel.png");
    EXPECT_EQ(panel->getCapInsets(), Rect());
    // The stored insets stay empty and the thirds are worked out on request: 30 / 3 = 10 and 24 /
    // 3 = 8.
    EXPECT_EQ(panel->getEffectiveCapInsets(), Rect(10, 8, 10, 8));
}

TEST_F(Scale9SpriteTest, AFrameSwapKeepsTheChosenSize) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/sheet_a.plist");
    Scale9Sprite* bar = Scale9Sprite::createWithSpriteFrameName("coin.png", Rect(2, 2, 2, 2));
    EXPECT_EQ(bar->getContentSize(), Size(16, 16));
    // Once set, this size wins over the frame's own. The swap below changes the original size to
    // 32 x 18 but leaves the content at 62 x 4.
    bar->setContentSize(Size(62, 4));
    bar->setSpriteFrame("bar.png");
    EXPECT_EQ(bar->getOriginalSize(), Size(32, 18));
    EXPECT_EQ(bar->getContentSize(), Size(62, 4));
    EXPECT_TRUE(bar->isTextureRectRotated());
}

TEST_F(Scale9SpriteTest, AnUnknownFrameGivesAnEmptySlice) {
    Scale9Sprite* rope = Scale9Sprite::createWithSpriteFrameName("spider_rope.png", Rect(5.24f, 3.7f, 2, 1.6f));
    // Callers get an object without a texture, not null, so they can go on setting its size.
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->getTexture(), nullptr);
    rope->setPreferredSize(Size(10, 300));
    EXPECT_EQ(rope->getContentSize(), Size(10, 300));
}

}  // namespace
