/*
 * Checks how a Sprite takes its size, texture rectangle and trim offset from a picture file, a
 * cached frame or a bare texture. The test class loads one sheet up front, so frames can be
 * requested by name straight away. Later tests swap frames and textures to see which properties
 * follow the new source and which stay. Missing content should still give an object, with no
 * texture for an unknown frame and a placeholder for a missing file.
 */
#include "engine/sprite/Sprite.h"

#include <gtest/gtest.h>

#include "engine/render/MediaTestFixture.h"
#include "engine/render/Texture2D.h"
#include "engine/sprite/SpriteFrame.h"

using namespace engine;

namespace {

class SpriteTest : public MediaTest {
protected:
    void SetUp() override {
        // The override hides the base version, so it has to be called here, and before the sheet
        // is loaded.
        MediaTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/sheet_a.plist");
    }
};

TEST_F(SpriteTest, FromAFileShowsTheWholePictureCentred) {
    Sprite* sprite = Sprite::create("logo.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 20, 10));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    sprite->setPosition(100, 50);
    // With the anchor in the middle, the box starts at 100 - 20 / 2 = 90 and 50 - 10 / 2 = 45.
    EXPECT_EQ(sprite->getBoundingBox(), Rect(90, 45, 20, 10));
}

TEST_F(SpriteTest, ARotatedFrameKeepsItsUprightSize) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("bar.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(32, 18)) << "the untrimmed size";
    EXPECT_EQ(sprite->getTextureRect(), Rect(16, 0, 30, 10));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getTextureRegion(), Rect(16, 0, 10, 30));
    // Trim: offset (1, -2) plus half the trimmed border.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(2, 2));
    sprite->setFlippedX(true);
    // Flipping negates only the x part of the trim offset: -1 + 1 = 0, while y stays at 2.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(0, 2));
    EXPECT_TRUE(sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("bar.png")));

    Texture2D* sheet = sprite->getTexture();
    // Made straight from a texture, the sprite knows nothing of trimming, so its content size is
    // the rectangle itself and not 32 x 18.
    Sprite* direct = Sprite::createWithTexture(sheet, Rect(16, 0, 30, 10), true);
    EXPECT_EQ(direct->getContentSize(), Size(30, 10));
    EXPECT_EQ(direct->getTextureRegion(), Rect(16, 0, 10, 30));
}

TEST_F(SpriteTest, FrameAndTextureSwapsKeepAChosenBlendFunction) {
    Sprite* sprite = Sprite::create("logo.png");
    // Set before the swaps, because the point is that neither a new frame nor a new texture puts a
    // default blend function back.
    sprite->setBlendFunc({BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA});
    sprite->setSpriteFrame("coin.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    EXPECT_FALSE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 64);
    sprite->setTexture("panel.png");
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 30);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 16)) << "a texture swap keeps the rectangle";
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(sprite->getBlendFunc(), (BlendFunc{BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA}));

    sprite->setSpriteFrame("no_such_frame.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16)) << "an unknown frame changes nothing";
}

TEST_F(SpriteTest, MissingContentGivesUsableSprites) {
    Sprite* unknown = Sprite::createWithSpriteFrameName("no_such_frame.png");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->getTexture(), nullptr);
    EXPECT_EQ(unknown->getContentSize(), Size());
    // Asking a second time must not log again, which the count of 1 below checks.
    Sprite::createWithSpriteFrameName("no_such_frame.png");
    EXPECT_EQ(logCount("no frame \"no_such_frame.png\""), 1);

    Sprite* missing = Sprite::create("images/none.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->getTexture()->isPlaceholder());
    EXPECT_EQ(missing->getContentSize(), Size(2, 2));
}

TEST_F(SpriteTest, AnEmptySpriteTakesATextureRectangle) {
    Sprite* stencil = Sprite::create();
    stencil->setTextureRect(Rect(0, 0, 40, 30));
    EXPECT_EQ(stencil->getContentSize(), Size(40, 30));
    EXPECT_EQ(stencil->getTexture(), nullptr);
    // The rectangle was set before there was a texture and is not empty, so it is kept even though
    // it is larger than the 20 x 10 picture.
    stencil->setTexture("logo.png");
    EXPECT_EQ(stencil->getTextureRect(), Rect(0, 0, 40, 30));

    Sprite* blank = Sprite::create();
    blank->setTexture("logo.png");
    EXPECT_EQ(blank->getContentSize(), Size(20, 10)) << "an empty rectangle becomes the whole texture";
}

TEST_F(SpriteTest, TheFrameOutlivesTheCache) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("coin.png");
    // This reference is paired with the release() at the end and keeps the sprite valid for the
    // whole test.
    sprite->retain();
    // With both caches destroyed, the frame and its texture can only live on through references
    // held on the sprite's side.
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 64);
    SpriteFrame* frame = sprite->getSpriteFrame();
    EXPECT_EQ(frame->getRect(), Rect(0, 0, 16, 16));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    sprite->release();
}

}  // namespace
