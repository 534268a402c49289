/*
 * Checks the cache that maps frame names to SpriteFrame objects read from sheet files. Tests load
 * small sheets through the shared cache, look frames up by name and compare their geometry,
 * picture and identity. Two of the sheets both define "shared.png", which makes the order of
 * loading and removing matter: the newest sheet answers, and the older one takes over again when
 * the newer is removed. Sheets that are missing or broken should add no frames and be logged once.
 */
#include "engine/sprite/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "engine/render/MediaTestFixture.h"
#include "engine/render/Texture2D.h"
#include "engine/sprite/SpriteFrame.h"

using namespace engine;

namespace {

class SpriteFrameCacheTest : public MediaTest {
protected:
    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }
    SpriteFrame* frame(const std::string& name) { return cache()->getSpriteFrameByName(name); }
    // The length test must come first: with a longer tail the unsigned subtraction would wrap
    // round and compare() would throw. Only the end is compared, so the directory in front does
    // not matter.
    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

TEST_F(SpriteFrameCacheTest, ReadsFormatsTwoAndThree) {
    cache()->addSpriteFramesWithFile("sheets/sheet_a.plist");
    cache()->addSpriteFramesWithFile("sheets/sheet_b.plist");

    SpriteFrame* bar = frame("bar.png");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getRect(), Rect(16, 0, 30, 10));
    EXPECT_TRUE(bar->isRotated());
    // The frame rectangle is given upright, 30 x 10. In the sheet the picture lies turned, so the
    // region keeps the corner (16, 0) but swaps width and height.
    EXPECT_EQ(bar->getRegionInTexture(), Rect(16, 0, 10, 30));
    EXPECT_EQ(bar->getOffset(), Vec2(1, -2));
    EXPECT_EQ(bar->getOriginalSize(), Size(32, 18));
    EXPECT_TRUE(endsWith(bar->getTextureFileName(), "sheets/sheet_a.png")) << bar->getTextureFileName();
    EXPECT_EQ(bar->getTexture()->getPixelsWide(), 64);

    SpriteFrame* gem = frame("gem.png");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->getRect(), Rect(20, 20, 10, 10));
    EXPECT_FALSE(gem->isRotated());
    // Trimming took one column from a width of 11, which moves the centre by half a pixel.
    EXPECT_EQ(gem->getOffset(), Vec2(0.5f, 0));
    EXPECT_EQ(gem->getOriginalSize(), Size(11, 10));
    EXPECT_TRUE(endsWith(gem->getTextureFileName(), "sheets/sheet_b.png"));

    EXPECT_EQ(frame("shared_alias.png"), frame("shared.png")) << "a format 3 alias names the same frame";
    EXPECT_TRUE(frame("shared.png")->isRotated());
}

TEST_F(SpriteFrameCacheTest, APackedSheetLoadsItsPictureByTheRealName) {
    cache()->addSpriteFramesWithFile("sheets/packed.plist");
    SpriteFrame* bar = frame("packed_bar.png");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(endsWith(bar->getTextureFileName(), "sheets/sheet_a.png")) << bar->getTextureFileName();
    // A wrong picture name would still give a texture, namely the placeholder, so checking for a
    // non-null texture would prove nothing.
    EXPECT_FALSE(bar->getTexture()->isPlaceholder());
    EXPECT_EQ(bar->getTexture()->getPixelsWide(), 64);
    EXPECT_EQ(logCount("missing image"), 0);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetHandsSharedNamesBackToTheOtherSheet) {
    cache()->addSpriteFramesWithFile("sheets/sheet_a.plist");
    SpriteFrame* fromA = frame("shared.png");
    // Our own reference keeps the frame alive while sheets come and go. Without it the pointer
    // comparison below could involve a freed object, or a new one at the same address.
    fromA->retain();
    cache()->addSpriteFramesWithFile("sheets/sheet_b.plist");
    EXPECT_EQ(frame("shared.png")->getRect(), Rect(4, 4, 12, 6)) << "the sheet loaded last answers";

    cache()->removeSpriteFramesFromFile("sheets/sheet_b.plist");
    // The very same object comes back, so the older sheet's frame was kept aside and not read
    // again.
    EXPECT_EQ(frame("shared.png"), fromA);
    // Names that only the removed sheet supplied are gone, its alias included, while "coin.png"
    // from the other sheet stays.
    EXPECT_EQ(frame("gem.png"), nullptr);
    EXPECT_EQ(frame("shared_alias.png"), nullptr);
    EXPECT_NE(frame("coin.png"), nullptr);

    cache()->removeSpriteFramesFromFile("sheets/sheet_a.plist");
    EXPECT_EQ(frame("shared.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
    fromA->release();
}

TEST_F(SpriteFrameCacheTest, RemovingTheOlderSheetKeepsTheNewerFrame) {
    cache()->addSpriteFramesWithFile("sheets/sheet_a.plist");
    cache()->addSpriteFramesWithFile("sheets/sheet_b.plist");
    // The reverse order of the test above: the removed sheet also defines "shared.png", but the
    // name now belongs to the newer sheet and must not be taken away with it.
    cache()->removeSpriteFramesFromFile("sheets/sheet_a.plist");
    ASSERT_NE(frame("shared.png"), nullptr);
    EXPECT_EQ(frame("shared.png")->getRect(), Rect(4, 4, 12, 6));
    EXPECT_EQ(frame("coin.png"), nullptr);
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("sheets/sheet_a.plist"));
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("sheets/sheet_b.plist"));
}

TEST_F(SpriteFrameCacheTest, LoadingASheetTwiceAddsNothing) {
    cache()->addSpriteFramesWithFile("sheets/sheet_a.plist");
    size_t count = cache()->getSpriteFrameCount();
    SpriteFrame* coin = frame("coin.png");
    cache()->addSpriteFramesWithFile("sheets/sheet_a.plist");
    EXPECT_EQ(cache()->getSpriteFrameCount(), count);
    // The same pointer shows that the second load did not replace the frames, so pointers held by
    // callers still match the cache.
    EXPECT_EQ(frame("coin.png"), coin);
}

TEST_F(SpriteFrameCacheTest, MissingAndBrokenSheetsAreLoggedOnceAndSkipped) {
    // The second round repeats each request, so a message that is not limited to once would be
    // counted twice below.
    for (int i = 0; i < 2; ++i) {
        cache()->addSpriteFramesWithFile("sheets/none.plist");
        cache()->addSpriteFramesWithFile("sheets/truncated.plist");
        EXPECT_EQ(frame("lost.png"), nullptr);
    }
    // A sheet that breaks off midway must not leave the frames before the break in the cache.
    EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
    EXPECT_EQ(logCount("SpriteFrameCache: missing sheet \"sheets/none.plist\""), 1);
    EXPECT_EQ(logCount("SpriteFrameCache: sheet \"sheets/truncated.plist\" is not readable"), 1);
    EXPECT_EQ(logCount("SpriteFrameCache: no frame \"lost.png\""), 1);
}

}  // namespace
