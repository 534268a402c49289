/*
 * Checks how the texture cache answers a request: with a texture sized from the PNG header, or
 * with a placeholder when the picture is missing, broken or too large. The fixture gives each
 * cache test fresh caches and an empty log, so counts of log lines start from zero. The test of
 * the size bound writes crafted PNG files to the temporary directory and removes them at its end.
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/CraftedPng.h"
#include "engine/render/MediaTestFixture.h"
#include "engine/render/PictureSize.h"
#include "engine/render/Texture2D.h"
#include "engine/sprite/Sprite.h"

using namespace engine;

namespace {

class TextureCacheTest : public MediaTest {};

TEST_F(TextureCacheTest, SizesComeFromThePngHeaderAndBadPicturesGetAPlaceholder) {
    struct Row {
        const char* file;
        int width, height;
        bool placeholder;
    };
    const Row rows[] = {
        {"logo.png", 20, 10, false},
        {"sheets/sheet_a.png", 64, 32, false},
        {"missing.png", Texture2D::PLACEHOLDER_PIXELS, Texture2D::PLACEHOLDER_PIXELS, true},
        {"broken.png", Texture2D::PLACEHOLDER_PIXELS, Texture2D::PLACEHOLDER_PIXELS, true},
        {"", Texture2D::PLACEHOLDER_PIXELS, Texture2D::PLACEHOLDER_PIXELS, true},
    };
    TextureCache* cache = TextureCache::getInstance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        Texture2D* texture = cache->addImage(row.file);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), row.width);
        EXPECT_EQ(texture->getPixelsHigh(), row.height);
        EXPECT_EQ(texture->isPlaceholder(), row.placeholder);
        // A placeholder has an empty path and a real texture a filled one, so the row's flag
        // decides both checks.
        EXPECT_EQ(texture->getPath().empty(), row.placeholder);
        EXPECT_EQ(cache->addImage(row.file), texture) << "a second request answers the cached texture";
    }
}

TEST_F(TextureCacheTest, AMissingPictureIsLoggedOnce) {
    TextureCache* cache = TextureCache::getInstance();
    cache->addImage("missing.png");
    // Without this the cached placeholder could answer the second request, and a count of 1 would
    // prove nothing about logging once.
    cache->removeAllTextures();
    cache->addImage("missing.png");
    EXPECT_EQ(logCount("TextureCache: missing image \"missing.png\""), 1);
}

TEST_F(TextureCacheTest, RemovingUnusedTexturesKeepsTheOnesInUse) {
    TextureCache* cache = TextureCache::getInstance();
    Sprite* sprite = Sprite::create("logo.png");
    // This reference keeps the sprite, and so its use of logo.png, alive until the release at the
    // end. Nothing in the test holds panel.png except the cache.
    sprite->retain();
    cache->addImage("panel.png");
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("panel.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("logo.png"), sprite->getTexture());
    cache->removeAllTextures();
    // The sprite still holds its texture after the cache let go of it.
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 20);
    sprite->release();
}

TEST_F(TextureCacheTest, APictureWhoseHeaderClaimsTooManyPixelsIsRefusedWithOneLine) {
    const std::string huge = testing::TempDir() + "texture_cache_huge.png";
    ASSERT_TRUE(writeCraftedPng(huge, 100000, 100000));
    TextureCache* cache = TextureCache::getInstance();
    // The cache is emptied after each round, so the second request cannot be answered from it; the
    // single log line counted below therefore covers two refusals.
    for (int i = 0; i < 2; ++i) {
        Texture2D* texture = cache->addImage(huge);
        EXPECT_TRUE(texture->isPlaceholder());
        EXPECT_EQ(texture->getPath(), "") << "no drawing backend gets the file to decode";
        EXPECT_EQ(texture->getPixelsWide(), Texture2D::PLACEHOLDER_PIXELS);
        cache->removeAllTextures();
    }
    EXPECT_EQ(logCount("it is 100000 x 100000 pixels, more than 8192 on a side"), 1);
    // At the bound a picture is taken as its header says.
    const std::string large = testing::TempDir() + "texture_cache_large.png";
    // The file holds no pixels, so getting a real texture for it shows that addImage goes by the
    // header and leaves the pixels alone.
    ASSERT_TRUE(writeCraftedPng(large, PictureSize::MAX_SIDE, 16));
    EXPECT_FALSE(cache->addImage(large)->isPlaceholder());
    EXPECT_EQ(cache->addImage(large)->getPixelsWide(), PictureSize::MAX_SIDE);
    std::remove(huge.c_str());
    std::remove(large.c_str());
}

TEST(TextureCacheReadPngSize, RejectsTruncatedAndForeignBytes) {
    int w = 0, h = 0;
    // The third input has the whole signature but stops in the middle of the IHDR type, before any
    // size.
    const std::vector<unsigned char> rows[] = {
        {},
        {0x89, 'P', 'N', 'G'},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H'},
        {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0},
    };
    for (const auto& bytes : rows) EXPECT_FALSE(TextureCache::readPngSize(bytes, &w, &h));
}

}  // namespace
