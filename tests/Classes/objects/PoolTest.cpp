#include "Classes/objects/BulletWaterPool.h"

#include <gtest/gtest.h>

#include "Classes/objects/BulletWater.h"
#include "Classes/objects/CameraOffset.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

TEST(Pool, ReusesTheOldestFreeObjectAndIgnoresASecondFree) {
    // The engine's release pool takes the shots' pictures once the pool is gone.
    engine::HeadlessDriver driver;
    BulletWaterPool pool;
    BulletWater* a = pool.obtain();
    BulletWater* b = pool.obtain();
    ASSERT_NE(a, b);
    pool.free(b);
    pool.free(a);
    pool.free(b);
    EXPECT_EQ(pool.freeCount(), 2u);
    EXPECT_EQ(pool.obtain(), b);
    EXPECT_EQ(pool.obtain(), a);
    pool.free(a);
    pool.free(b);
}

TEST(CameraOffset, FirstActiveZoneWinsAndUsedOnceZonesRetire) {
    CameraOffset zones;
    zones.addEntry(engine::Rect(0, 0, 100, 100), engine::Vec2(2, 1), 0.5f, true);
    zones.addEntry(engine::Rect(50, 0, 100, 100), engine::Vec2(-1, 0), 1, false);
    engine::Vec2 offset;
    float time = -1;
    EXPECT_TRUE(zones.check(engine::Vec2(100, 100), offset, time));
    EXPECT_EQ(offset, engine::Vec2(2, 1));
    EXPECT_FLOAT_EQ(time, 0.5f);
    zones.cleanUp();
    EXPECT_TRUE(zones.check(engine::Vec2(60, 10), offset, time));
    EXPECT_EQ(offset, engine::Vec2(-1, 0));
    EXPECT_FALSE(zones.check(engine::Vec2(200, 10), offset, time));
}

}  // namespace
