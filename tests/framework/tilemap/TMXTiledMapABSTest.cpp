/*
 * Loads Tiled maps from fixture files, and in one case from a generated file, and checks the image
 * layers that are read from them. A map comes from create, which gives null for a file it cannot
 * read. getImageLayer then builds a node with a sprite for an image layer and fills the map's
 * records, which getImageLayerInfos returns. The driver must exist first, because its options set
 * the folder that relative map names are looked up in.
 */
#include "framework/tilemap/TMXTiledMapABS.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "murvel/SourceDir.h"

namespace {

// The macro has to be a string literal, as it is joined with the text beside it. The closing slash
// matters, since "maps/" is appended to this directly.
const char* kFixtures = MURVEL_SOURCE_DIR "/tests/framework/tilemap/fixtures/";

engine::HeadlessDriver::Options fixtureRoot() {
    engine::HeadlessDriver::Options options;
    options.resourceRoot = kFixtures;
    return options;
}

class TMXTiledMapABSTest : public ::testing::Test {
protected:
    engine::HeadlessDriver driver{fixtureRoot()};
};

TEST_F(TMXTiledMapABSTest, ImageLayersInFileOrderBesideTheMap) {
    TMXTiledMapABS* map = TMXTiledMapABS::create("maps/images.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->getLayer("ground"), nullptr) << "still the engine's tile map";

    // Called before the records are looked at, because reading the layers is what fills them.
    engine::Node* layers = map->getImageLayer();
    ASSERT_NE(layers, nullptr);
    // The tileset's <image> is outside any image layer and is not taken.
    const auto& infos = map->getImageLayerInfos();
    ASSERT_EQ(infos.size(), 2u);
    const std::string folder = std::string(kFixtures) + "maps/";
    EXPECT_EQ(infos[0]->source, folder + "sky.png");
    EXPECT_EQ(infos[0]->offsetX, 10);
    EXPECT_EQ(infos[0]->offsetY, 20);
    EXPECT_EQ(infos[0]->width, 20);
    EXPECT_EQ(infos[0]->height, 10);
    EXPECT_EQ(infos[1]->source, folder + "hills.png");
    EXPECT_EQ(infos[1]->offsetX, 0) << "absent offsets read 0";
    EXPECT_EQ(infos[1]->offsetY, 0);

    ASSERT_EQ(layers->getChildrenCount(), 2u);
    auto* sky = dynamic_cast<engine::Sprite*>(layers->getChildren()[0]);
    auto* hills = dynamic_cast<engine::Sprite*>(layers->getChildren()[1]);
    ASSERT_TRUE(sky && hills);
    EXPECT_FALSE(sky->getTexture()->isPlaceholder()) << "the image beside the map is found";
    // Centred sprites: the lower-left corner lands on the offsets.
    EXPECT_EQ(sky->getPosition(), engine::Vec2(20, 25));
    // Position is offset plus half the size. For the sky that is 10 + 20 / 2 = 20 and 20 + 10 / 2
    // = 25. The hills have no offsets, so (15, 12) is half of a 30 x 24 picture.
    EXPECT_EQ(hills->getPosition(), engine::Vec2(15, 12));

    map->getImageLayer();
    EXPECT_EQ(map->getImageLayerInfos().size(), 2u) << "a second read replaces the records";
}

TEST_F(TMXTiledMapABSTest, EachMapReadsItsOwnFile) {
    TMXTiledMapABS* first = TMXTiledMapABS::create("maps/images.tmx");
    ASSERT_NE(first, nullptr);
    // Keeps the first map alive beside the second. Its layers are read after the second map's, so
    // file data shared between maps would give the wrong count here.
    first->retain();
    TMXTiledMapABS* second = TMXTiledMapABS::create("maps/plain.tmx");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getImageLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(first->getImageLayer()->getChildrenCount(), 2u);
    first->release();
}

TEST_F(TMXTiledMapABSTest, UnreadableMapGivesNone) {
    EXPECT_EQ(TMXTiledMapABS::create("maps/missing.tmx"), nullptr);
    EXPECT_EQ(TMXTiledMapABS::create("maps/broken.tmx"), nullptr);
}

// A map nesting groups tens of thousands deep is walked without recursion:
// the image layers above the depth limit are read, the deeper one skipped.
TEST_F(TMXTiledMapABSTest, DeeplyNestedMapIsWalkedToTheLimit) {
    constexpr int kLevels = 50000;
    // The same layer is placed three times: before the groups, inside the innermost one and after
    // them. A count of 2 shows that the walk carries on properly once it has left the part it
    // skips.
    const std::string image = "<imagelayer name='%'><image source='sky.png' width='20' height='10'/></imagelayer>";
    std::string text = "<map width='1' height='1' tilewidth='16' tileheight='16'>" + image;
    for (int i = 0; i < kLevels; ++i) text += "<group>";
    text += image;
    for (int i = 0; i < kLevels; ++i) text += "</group>";
    text += image + "</map>";
    const std::string path = testing::TempDir() + "deep-groups.tmx";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before create reads it.
    std::ofstream(path, std::ios::binary) << text;

    TMXTiledMapABS* map = TMXTiledMapABS::create(path);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getImageLayer()->getChildrenCount(), 2u);
    // The test matches the log's wording, limit included, so changing either one means changing
    // this line too.
    EXPECT_TRUE(engine::Log::getInstance()->contains("nests elements deeper than 64"));
    std::remove(path.c_str());
}

}  // namespace
