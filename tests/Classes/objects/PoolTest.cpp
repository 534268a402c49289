/*
 * Checks that pooled, reference-counted objects are reused in order, are destroyed exactly when
 * their last holder lets go, and come back from a running level. The plain tests drive a pool by
 * hand through prepare, obtain and free, with a counting shot that makes each destruction visible.
 * The dust tests use Dust::pool, which is shared by the whole run, so the single-puff test clears
 * it first. In the level tests, puffs are thrown into a built level and either finish and return
 * to the pool or are still flying when the scene changes.
 */
#include "Classes/objects/BulletWaterPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/level/Level.h"
#include "Classes/objects/BulletWater.h"
#include "Classes/objects/CameraOffset.h"
#include "Classes/objects/Dust.h"
#include "engine/base/Ref.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/scene/StageGame.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

/// Counts the pool's objects that are destroyed.
class CountedShot : public BulletWater {
public:
    explicit CountedShot(int* gone) : gone_(gone) {}
    ~CountedShot() override { ++*gone_; }

private:
    // Not owned: it points at the counter inside the pool that made the shot.
    int* gone_;
};

class CountedPool : public Pool<BulletWater*> {
public:
    int gone = 0;

protected:
    // The hook through which the pool makes its objects; here it gives each of them the address of
    // this pool's counter.
    BulletWater* newObject() override { return new CountedShot(&gone); }
};

TEST(Pool, ReusesTheOldestFreeObjectAndIgnoresASecondFree) {
    // The engine's release pool takes the shots' pictures once the pool is gone.
    engine::HeadlessDriver driver;
    BulletWaterPool pool;
    BulletWater* a = pool.obtain();
    BulletWater* b = pool.obtain();
    ASSERT_NE(a, b);
    pool.free(b);
    pool.free(a);
    // b is already free, so this must not list it twice, or two later callers would get the same
    // shot.
    pool.free(b);
    EXPECT_EQ(pool.freeCount(), 2u);
    // The list is first in, first out: b was freed before a, so it is handed out first.
    EXPECT_EQ(pool.obtain(), b);
    EXPECT_EQ(pool.obtain(), a);
    pool.free(a);
    pool.free(b);
    EXPECT_EQ(pool.madeCount(), 2u);
}

TEST(Pool, PrepareFillsUpToTheCountAndForeignObjectsAreRefused) {
    engine::HeadlessDriver driver;
    CountedPool pool;
    pool.prepare(0);
    // Zero and negative counts make nothing; a negative one must not turn into a huge unsigned
    // number.
    pool.prepare(-3);
    EXPECT_EQ(pool.freeCount(), 0u);
    pool.prepare(30);
    EXPECT_EQ(pool.freeCount(), 30u);
    // The count is a target and not an addition: with 30 already free, asking for 25 makes none.
    pool.prepare(25);
    EXPECT_EQ(pool.freeCount(), 30u);
    EXPECT_EQ(pool.madeCount(), 30u);
    // An object the pool did not make never enters its free list.
    auto* stranger = new BulletWater();
    pool.free(stranger);
    EXPECT_EQ(pool.freeCount(), 30u);
    // The pool refused it, so the test still has to give up its own reference.
    stranger->release();
    // Many shots out and back keep the oldest-first order.
    std::vector<BulletWater*> out;
    for (int i = 0; i < 30; ++i) out.push_back(pool.obtain());
    // Freed from the last to the first, so the shot taken last is now the oldest free one.
    for (auto it = out.rbegin(); it != out.rend(); ++it) pool.free(*it);
    EXPECT_EQ(pool.obtain(), out.back());
    EXPECT_EQ(pool.gone, 0);
}

// The pool object itself has to last to the end of the test, as the shot that the world drops
// still counts itself there.
TEST(Pool, ObjectsInAWorldOutliveAClearedPoolAndNoneLeak) {
    engine::HeadlessDriver driver;
    // Held here alone, so that the world goes at the release below.
    auto* world = new PlatformerWorld();
    world->retain();
    engine::AutoreleasePool::getInstance()->clear();
    auto pool = std::make_unique<CountedPool>();
    BulletWater* inWorld = pool->obtain();
    // The first shot is out, so this makes a second one and frees it at once: one object in use
    // and one free.
    pool->free(pool->obtain());
    // The world takes its reference before the clear, and that reference is what keeps the shot
    // alive through it.
    world->addEntity(inWorld);
    pool->clear();
    EXPECT_EQ(pool->gone, 1);  // the free one
    EXPECT_EQ(pool->freeCount(), 0u);
    EXPECT_FALSE(pool->isMade(inWorld));
    // Still drawn by the world, which frees it when it drops it.
    ASSERT_EQ(world->getEntityList().size(), 1u);
    EXPECT_EQ(world->getEntityList()[0], inWorld);
    world->release();
    EXPECT_EQ(pool->gone, 2);
}

TEST(Dust, TakenPuffsAreDrawnAnewAndFinishedPuffsReportEachStep) {
    engine::HeadlessDriver driver;
    Dust::pool.clear();
    Dust* puff = Dust::create();
    EXPECT_GT(puff->getLife(), 0.0f);
    EXPECT_LT(puff->getLife(), Dust::LIFE_MAX);
    EXPECT_GE(puff->getOpacity(), Dust::OPACITY_MIN);
    EXPECT_LE(puff->getOpacity(), Dust::OPACITY_MAX);
    // Type 2 shows none of the child pictures and LOOK_SNOW shows one, so a change of type has to
    // set the children anew.
    puff->setDustType(2);
    for (engine::Node* child : puff->getChildren()) EXPECT_FALSE(child->isVisible());
    puff->setDustType(Dust::LOOK_SNOW);
    int visible = 0;
    for (engine::Node* child : puff->getChildren()) visible += child->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 1);

    int finished = 0;
    puff->setCallback([&finished](Entity*, int code) { finished += code == Dust::MSG_FINISHED; });
    // A life is below LIFE_MAX, so one step of that length ends any puff.
    puff->update(Dust::LIFE_MAX);
    EXPECT_TRUE(puff->isFinished());
    puff->update(0.1f);
    puff->update(0.1f);
    // Once for the step that ended it and once for each of the two after it. An owner may thus
    // hear of the same puff again, and the double free below has to be harmless.
    EXPECT_EQ(finished, 3);
    Dust::pool.free(puff);
    Dust::pool.free(puff);
    EXPECT_EQ(Dust::pool.freeCount(), 1u);
    Dust* again = Dust::create();
    EXPECT_EQ(again, puff);
    // Reuse has to reset the finished state, or the puff would report its end at its first step.
    EXPECT_FALSE(again->isFinished());
    Dust::pool.clear();
}

class DustInLevel : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        // The driver takes the app over below; this borrowed pointer is kept for changing scenes.
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new Level(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        level->initLevel(false);
        // The output of the level's build is swallowed, to keep it out of the test log.
        testing::internal::CaptureStdout();
        driver.run(0.1f);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(level->isBuildComplete());
    }
    void TearDown() override { GData::destroyInstance(); }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    Level* level = nullptr;
};

TEST_F(DustInLevel, BuildPreparesThePuffsAndFinishedPuffsComeBackOnce) {
    EXPECT_GE(Dust::pool.freeCount(), static_cast<size_t>(Dust::PREPARED));
    // The puffs made so far; equal counts later prove that throwing reused them and that all came
    // back.
    const size_t made = Dust::pool.madeCount();
    level->throwDust(Dust::LOOK_DUST, engine::Vec2(300, 300), 32, 8, engine::Vec2(0, 100), 12);
    EXPECT_EQ(Dust::pool.madeCount(), made);  // all from the prepared ones
    driver.step(60);
    for (Entity* e : level->getEntityList()) EXPECT_EQ(dynamic_cast<Dust*>(e), nullptr);
    EXPECT_EQ(Dust::pool.freeCount(), made);
    EXPECT_EQ(Dust::pool.madeCount(), made);
}

TEST_F(DustInLevel, PuffsStillFlyingWhenTheLevelGoesAreNotLeaked) {
    level->throwDust(Dust::LOOK_SNOW, engine::Vec2(300, 300), 32, 8, engine::Vec2(0, 100), 40);
    // Changed without a step in between, so all the thrown puffs are still in the level.
    app->changeScene(new StageGame());
    driver.step(2);
    // The level is gone and took the run-wide pool's puffs with it (the
    // sanitizer build checks that none leaked or was freed twice).
    EXPECT_EQ(Dust::pool.madeCount(), 0u);
}

}  // namespace
