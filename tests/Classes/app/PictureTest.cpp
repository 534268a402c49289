// Pictures that never draw as nothing: a frame or file the content has is
// shown as it is; a missing one becomes a placeholder box of the asked size,
// named after what is missing.
#include <gtest/gtest.h>

#include "Classes/app/Picture.h"
#include "engine/render/Texture2D.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("level.plist"); }
    void TearDown() override { engine::SpriteFrameCache::destroyInstance(); }
    engine::HeadlessDriver driver;
};

TEST_F(PictureTest, PresentPicturesShowAsTheyAreAndMissingOnesAsNamedBoxes) {
    struct Row {
        const char* what;
        engine::Node* node;
        const char* missingName;  // null: the content has it
        engine::Size size;
    };
    const engine::Size asked(50, 70);
    const Row rows[] = {
        {"a sheet frame", Picture::frame("coin_sack.png", asked), nullptr, engine::Size(64, 64)},
        {"a missing frame", Picture::frame("no_such_frame.png", asked), "no_such_frame.png", asked},
        {"a picture file", Picture::file("images/enter_btn.png", asked), nullptr, engine::Size(96, 64)},
        {"a missing file", Picture::file("images/no_such.png", asked), "images/no_such.png", asked},
        {"a skeleton", Picture::skeleton("hero", asked), nullptr, engine::Size()},
        {"a missing skeleton", Picture::skeleton("no_such", asked), "anim/no_such.json", asked},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NE(row.node, nullptr);
        auto* sprite = dynamic_cast<engine::Sprite*>(row.node);
        if (!row.missingName) {
            EXPECT_FALSE(Picture::isPlaceholder(sprite));
            if (sprite) {
                EXPECT_EQ(sprite->getContentSize(), row.size);
            } else {
                EXPECT_NE(dynamic_cast<spine::SkeletonAnimation*>(row.node), nullptr);
            }
            continue;
        }
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(Picture::isPlaceholder(sprite));
        EXPECT_EQ(sprite->getTexture()->getKey(), row.missingName);
        EXPECT_EQ(sprite->getContentSize(), row.size);
    }
}

}  // namespace
