// The short-lived effects (coin, checkpoint, fragments) in a bare world: how long each
// stays, how it moves and what it shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/objects/CheckPointAcc.h"
#include "Classes/objects/CoinPick.h"
#include "Classes/objects/CoinSackSplash.h"
#include "Classes/objects/Debris.h"
#include "Classes/objects/Finish.h"
#include "Classes/objects/GluePart.h"
#include "engine/base/Ref.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/ui/Clip.h"

namespace {

constexpr float FRAME = 1.0f / 60;

class ShortLivedEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Held here alone (the world autoreleases itself), so that it goes at
        // the release in TearDown.
        world = new PlatformerWorld();
        world->retain();
        engine::AutoreleasePool::getInstance()->clear();
    }
    void TearDown() override { world->release(); }

    bool inWorld(const Entity* e) const {
        const auto& list = world->getEntityList();
        return std::find(list.begin(), list.end(), e) != list.end();
    }
    /// Steps the world until `seconds` have passed.
    void run(float seconds) {
        for (float t = 0; t < seconds; t += FRAME) world->update(FRAME);
    }

    engine::HeadlessDriver driver;
    PlatformerWorld* world = nullptr;
};

TEST_F(ShortLivedEffectsTest, TheSackPanelShowsItsCoinsAndFloatsUpForOneSecond) {
    auto* splash = new CoinSackSplash(15);
    splash->setPosition(100, 100);
    world->addEntity(splash);
    splash->retain();
    ASSERT_NE(splash->getLabel(), nullptr);
    EXPECT_EQ(splash->getLabel()->getString(), "15");
    run(0.9f);
    EXPECT_TRUE(inWorld(splash));
    EXPECT_NEAR(splash->getPositionY(), 100 + 0.9f * CoinSackSplash::RISE, 2);
    run(0.2f);
    EXPECT_FALSE(inWorld(splash));
    splash->release();
}

TEST_F(ShortLivedEffectsTest, TheCheckpointSignRisesAndGoesAfterASecond) {
    auto* acc = new CheckPointAcc();
    acc->setPosition(0, 0);
    world->addEntity(acc);
    acc->retain();
    run(0.5f);
    EXPECT_TRUE(inWorld(acc));
    EXPECT_GT(acc->getPositionY(), 40);
    run(0.6f);
    EXPECT_FALSE(inWorld(acc));
    acc->release();
}

TEST_F(ShortLivedEffectsTest, TheSparklePlaysOnceAndGoesEvenFromASheetSmallerThanAFrame) {
    auto* sparkle = new CoinPick();
    world->addEntity(sparkle);
    sparkle->retain();
    ASSERT_GE(sparkle->getClip()->getFramesCount(), 1);
    EXPECT_FALSE(sparkle->getClip()->isLoop());
    const float length = static_cast<float>(sparkle->getClip()->getFramesCount()) / CoinPick::CLIP_FPS;
    run(length + 0.1f);
    EXPECT_TRUE(sparkle->isDone());
    EXPECT_FALSE(inWorld(sparkle));
    sparkle->release();
}

TEST_F(ShortLivedEffectsTest, FragmentsAndGlueDropsLiveTheirDrawnLife) {
    for (int i = 0; i < 20; ++i) {
        auto* debris = new Debris(engine::Sprite::create(), 0.3f, 0.7f);
        EXPECT_GE(debris->getLife(), 0.3f);
        EXPECT_LT(debris->getLife(), 0.7f);
        auto* drop = new GluePart();
        EXPECT_GE(drop->getLife(), GluePart::LIFE_MIN);
        EXPECT_LT(drop->getLife(), GluePart::LIFE_MAX);
        EXPECT_GE(drop->getPicture()->getScale(), GluePart::SCALE_MIN);
        EXPECT_LT(drop->getPicture()->getScale(), GluePart::SCALE_MAX);
        EXPECT_GE(drop->getPicture()->getOpacity(), GluePart::OPACITY_MIN);
        EXPECT_LE(drop->getPicture()->getOpacity(), GluePart::OPACITY_MAX);
        debris->release();
        drop->release();
    }
    auto* debris = new Debris(engine::Sprite::create(), 0.3f, 0.31f);
    debris->setGravityRatio(0);
    world->addEntity(debris);
    debris->throwIt(engine::Vec2(60, 0), 400);
    auto* drop = new GluePart();
    world->addEntity(drop);
    debris->retain();
    drop->retain();
    run(0.25f);
    EXPECT_TRUE(inWorld(debris));
    EXPECT_TRUE(inWorld(drop));
    EXPECT_GT(debris->getPositionX(), 10);
    EXPECT_GT(debris->getRotation(), 50);
    run(0.3f);
    EXPECT_FALSE(inWorld(debris));
    EXPECT_FALSE(inWorld(drop));
    debris->release();
    drop->release();
}

TEST_F(ShortLivedEffectsTest, TheFinishSpotlightFlickersOnlyInView) {
    auto* finish = new Finish(128, 192);
    finish->_setInView(false);
    for (int i = 0; i < 120; ++i) finish->update(FRAME);
    EXPECT_EQ(finish->getSpotlight()->getOpacity(), 255);
    finish->_setInView(true);
    int dimmed = 0;
    int bright = 0;
    for (int i = 0; i < 240; ++i) {
        finish->update(FRAME);
        (finish->getSpotlight()->getOpacity() == Finish::DIM_OPACITY ? dimmed : bright) += 1;
    }
    // One dim frame every 0.1 to 0.4 s: at least 10 and far fewer than the bright ones.
    EXPECT_GE(dimmed, 10);
    EXPECT_GT(bright, dimmed * 3);
    finish->release();
}

}  // namespace
