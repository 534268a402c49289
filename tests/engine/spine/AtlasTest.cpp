/*
 * Reads atlas text through Atlas::read and checks the pages, the regions and the log lines that
 * come out. Most cases pass the text inline, so no picture exists and a page keeps an empty path;
 * the last goes through SkeletonDataCache with the bundled hero atlas. Damaged regions are told by
 * their absence and by a log line naming them, so the log is part of what is tested.
 */
#include "engine/spine/Atlas.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/spine/SkeletonDataCache.h"
#include "murvel/SourceDir.h"

using namespace spine;

namespace {

class AtlasTest : public testing::Test {
protected:
    // The log is one object shared by all tests, so lines left by an earlier test would satisfy
    // the contains() checks.
    void SetUp() override {
        engine::Log::getInstance()->setEcho(false);
        engine::Log::getInstance()->clear();
        engine::Log::getInstance()->resetOnce();
    }
    void TearDown() override { engine::Log::getInstance()->setEcho(true); }
};

}  // namespace

TEST_F(AtlasTest, ReadsBothLayoutsAndEveryPage) {
    // The older layout (leading blank line, "xy" and "size") on one page,
    // the newer one ("bounds", "rotate: 90") on a second page.
    auto atlas = Atlas::read(R"(
one.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
head
  rotate: false
  xy: 2, 4
  size: 20, 22
  orig: 20, 22
  offset: 0, 0
  index: -1
arm
  rotate: true
  xy: 30,4
  size: 8, 26

two.png
size:128,128
leg
  bounds:1,2,3,4
  rotate:90
)",
                             "", "test.atlas");
    ASSERT_EQ(atlas->getPages().size(), 2u);
    EXPECT_EQ(atlas->getPages()[0].name, "one.png");
    EXPECT_EQ(atlas->getPages()[0].width, 64);
    EXPECT_EQ(atlas->getPages()[1].height, 128);
    EXPECT_TRUE(atlas->getPages()[0].path.empty()) << "no such picture here";
    struct Row {
        const char* name;
        int page, x, y, width, height;
        bool rotated;
    };
    // "rotate: true" and "rotate:90" both count as rotated. The sizes stay as written: arm is 8 by
    // 26 although it is turned.
    const Row rows[] = {{"head", 0, 2, 4, 20, 22, false}, {"arm", 0, 30, 4, 8, 26, true}, {"leg", 1, 1, 2, 3, 4, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const AtlasRegion* region = atlas->findRegion(row.name);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->page, row.page);
        EXPECT_EQ(region->x, row.x);
        EXPECT_EQ(region->y, row.y);
        EXPECT_EQ(region->width, row.width);
        EXPECT_EQ(region->height, row.height);
        EXPECT_EQ(region->rotated, row.rotated);
    }
    EXPECT_EQ(atlas->findRegion("tail"), nullptr);
    EXPECT_TRUE(engine::Log::getInstance()->contains("picture 'one.png' not found"));
}

TEST_F(AtlasTest, MalformedRegionsAreSkipped) {
    // A region needs a size but not a place: "last" has no "xy" and is kept, while "noplace" lacks
    // both. It also ends the text without a newline and follows four bad regions, so reading must
    // go on after each.
    auto atlas = Atlas::read("page.png\nsize: 8,8\ngood\n  xy: 0, 0\n  size: 4, 4\n"
                             "noplace\n  rotate: false\nhuge\n  xy: 0,0\n  size: 99999999999, 4\n"
                             "negative\n  bounds: -1,0,4,4\nletters\n  size: four, 4\nlast\n  size: 1,1",
                             "", "bad.atlas");
    EXPECT_NE(atlas->findRegion("good"), nullptr);
    EXPECT_NE(atlas->findRegion("last"), nullptr);
    for (const char* name : {"noplace", "huge", "negative", "letters"}) {
        EXPECT_EQ(atlas->findRegion(name), nullptr) << name;
        EXPECT_TRUE(engine::Log::getInstance()->contains(std::string("region '") + name + "'")) << name;
    }
    // Nothing at all still gives an atlas.
    EXPECT_TRUE(Atlas::read("", "", "empty.atlas")->getRegions().empty());
}

TEST_F(AtlasTest, TheHeroAtlasFindsItsPictureBesideIt) {
    SkeletonDataCache* cache = SkeletonDataCache::getInstance();
    // Without the purge an atlas loaded earlier could be handed back and the file not read.
    cache->purge();
    auto atlas = cache->loadAtlas(std::string(MURVEL_SOURCE_DIR) + "/resources/anim/hero.atlas");
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->getPages().size(), 1u);
    EXPECT_NE(atlas->getPages()[0].path.find("resources/anim/hero.png"), std::string::npos);
    EXPECT_NE(atlas->findRegion("stick"), nullptr);
    // A missing file gives null here, whereas empty text given to Atlas::read still gives an
    // atlas.
    EXPECT_EQ(cache->loadAtlas("anim/nothere.atlas"), nullptr);
    cache->purge();
}
