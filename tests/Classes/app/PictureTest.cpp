// Pictures that never draw as nothing: a frame or file the content has is
// shown as it is; a missing one becomes a placeholder box of the asked size,
// named after what is missing.
#include <gtest/gtest.h>

#include "Classes/app/Picture.h"
#include "Classes/story/Enemy3Doll.h"
#include "Classes/ui/Cat.h"
#include "Classes/ui/NPC.h"
#include "Classes/ui/Owl.h"
#include "engine/platform/FileUtils.h"
#include "engine/base/Log.h"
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

/// The node's skeleton child (its "body" for a character), or null.
spine::SkeletonAnimation* skeletonOf(engine::Node* node) {
    for (engine::Node* child : node->getChildren())
        if (auto* anim = dynamic_cast<spine::SkeletonAnimation*>(child)) return anim;
    return nullptr;
}

TEST_F(PictureTest, TheSampleCharactersWearSkeletonsWithEveryAnimationTheyPlay) {
    engine::Log::getInstance()->clear();
    // The talking characters play "idle" as they are built, the owl its
    // flight in place (with the bone its carried picture follows).
    Cat cat;
    Owl owl;
    NPC villager("villager", "villager_face");
    ASSERT_NE(skeletonOf(&owl), nullptr);
    EXPECT_NE(skeletonOf(&owl)->findBone(Owl::CARRY_BONE), nullptr);
    for (NPC* npc : {static_cast<NPC*>(&cat), static_cast<NPC*>(&owl), &villager}) {
        spine::SkeletonAnimation* body = skeletonOf(npc);
        ASSERT_NE(body, nullptr) << npc->getSkeletonName();
        ASSERT_NE(body->getCurrent(0), nullptr) << npc->getSkeletonName();
        EXPECT_EQ(body->getCurrent(0)->getAnimation()->getName(), npc == &owl ? "idle_fly" : "idle");
        // Their talk portraits are pictures of the content, named once.
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(npc->getPortraitFile())) << npc->getPortraitFile();
    }
    // The doll plays one animation per state.
    Enemy3Doll doll;
    spine::SkeletonAnimation* body = skeletonOf(&doll);
    ASSERT_NE(body, nullptr);
    for (int state = Enemy3Doll::STATE_IDLE; state <= Enemy3Doll::STATE_ATTACKED; ++state) {
        doll.setState(state);
        EXPECT_NE(body->getCurrent(0), nullptr) << "state " << state;
    }
    // The success dialog's ghost and the maps' water plants are read by name.
    for (const char* name : {"enemy_icon", "sw1", "sw2", "sw3"}) {
        auto* anim = dynamic_cast<spine::SkeletonAnimation*>(Picture::skeleton(name, engine::Size(10, 10)));
        ASSERT_NE(anim, nullptr) << name;
        EXPECT_NE(anim->setAnimation(0, "idle", true), nullptr) << name;
    }
    // Nothing was skipped: no missing animation, attachment or atlas region.
    for (const std::string& line : engine::Log::getInstance()->lines()) ADD_FAILURE() << line;
}

}  // namespace
