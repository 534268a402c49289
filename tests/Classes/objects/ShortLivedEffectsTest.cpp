// The short-lived effects (coin, checkpoint, fragments) in a bare world: how long each
// stays, how it moves and what it shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/objects/CheckPointAcc.h"
#include "Classes/objects/Coin.h"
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

TEST_F(ShortLivedEffectsTest, AThrownCoinIsTakenOnceItFallsAndTimedCoinsGo) {
    auto* thrown = new Coin();
    thrown->setPosition(100, 100);
    world->addEntity(thrown);
    thrown->retain();
    thrown->setThrowUp(engine::Vec2(0, 500));
    EXPECT_FALSE(thrown->isEnablePick());
    // Pickable from the step after it turned downwards, long before it lands.
    int steps = 0;
    while (thrown->getV().y >= 0 && steps < 300) {
        EXPECT_FALSE(thrown->isEnablePick());
        world->update(FRAME);
        ++steps;
    }
    ASSERT_LT(steps, 300);
    // The coin's own step sees the velocity the world's gravity turned.
    world->update(FRAME);
    EXPECT_TRUE(thrown->isEnablePick());
    EXPECT_GT(thrown->getPositionY(), 150);

    // A fly-off coin is never taken and goes after 0.4 s; a timed coin after its time.
    auto* flyOff = new Coin();
    world->addEntity(flyOff);
    flyOff->retain();
    flyOff->setParticle(engine::Vec2(0, 400));
    auto* timed = new Coin();
    world->addEntity(timed);
    timed->retain();
    timed->setRemoveTime(2);
    run(0.35f);
    EXPECT_FALSE(flyOff->isEnablePick());
    EXPECT_TRUE(inWorld(flyOff));
    run(0.1f);
    EXPECT_FALSE(inWorld(flyOff));
    run(1.5f);
    EXPECT_TRUE(inWorld(timed));
    run(0.1f);
    EXPECT_FALSE(inWorld(timed));
    // A coin that was given no time stays.
    EXPECT_TRUE(inWorld(thrown));

    // A coin built on a ready clip shows that clip.
    Clip* clip = Clip::create(engine::Sprite::create(), Coin::CLIP_FRAME, Coin::CLIP_FRAME);
    auto* own = new Coin(clip);
    EXPECT_EQ(clip->getParent(), own);
    EXPECT_EQ(own->getCoinType(), Coin::TYPE_GOLD);
    for (Coin* c : {thrown, flyOff, timed}) c->release();
    own->release();
}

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
