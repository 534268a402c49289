// The game started and played while another process holds its save store
// locked: nothing of the save may be lost, whether the lock goes away
// during the run or only after it.
#include <gtest/gtest.h>

#include <string>

#include "Classes/data/GData.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "tests/Classes/app/AppFixture.h"
#include "tests/engine/platform/StoreLock.h"

namespace {

class SaveUnderLockTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        engine::Log::getInstance()->setEcho(false);
        engine::Log::getInstance()->clear();
        GData* data = GData::getInstance();
        data->setTotalCoins(500);
        data->setPhase(3);
        data->setLanguage(0);
        data->setWeaponStr("1,0,0|2,50,1");
        data->saveItemData("11,0,-1|12,75,-1");
        data->addMissionCompleted(4);
        data->flush();
        GData::destroyInstance();
        engine::UserDefault::destroyInstance();
    }
    void TearDown() override {
        AppFixture::TearDown();
        engine::Log::getInstance()->setEcho(true);
    }

    /// What a level does with the balance it read, then the save at its end.
    static void playAndSave() {
        GData* data = GData::getInstance();
        data->addTotalCoins(10);
        data->saveItemData("");
        data->flush();
    }

    static void expectTheSaveIntact() {
        GData* data = GData::getInstance();
        EXPECT_EQ(data->getTotalCoins(), 500);
        EXPECT_EQ(data->getPhase(), 3);
        EXPECT_EQ(data->getLanguage(), 0);
        EXPECT_EQ(data->getWeaponStr(), "1,0,0|2,50,1");
        EXPECT_EQ(data->getItemData(), "11,0,-1|12,75,-1");
        EXPECT_TRUE(data->isMissionAlreadyCompleted(4));
    }
};

TEST_F(SaveUnderLockTest, ALockHeldThroughTheWholeRunLeavesTheSaveAsItWas) {
    {
        StoreLock lock(engine::UserDefault::getFilePath());
        ASSERT_TRUE(lock.locked());
        launch();
        run(6);
        playAndSave();
        EXPECT_TRUE(engine::Log::getInstance()->contains("refused"));
        Startup::shutdown();
        resetSingletons();
        engine::UserDefault::destroyInstance();
    }
    expectTheSaveIntact();
}

TEST_F(SaveUnderLockTest, ALockReleasedDuringTheRunIsReadAtTheNextSave) {
    StoreLock lock(engine::UserDefault::getFilePath());
    ASSERT_TRUE(lock.locked());
    launch();
    run(6);
    playAndSave();
    lock.release();
    playAndSave();
    EXPECT_TRUE(engine::Log::getInstance()->contains("read at last"));
    expectTheSaveIntact();
    // From here on the run saves normally.
    GData::getInstance()->addTotalCoins(10);
    GData::getInstance()->flush();
    Startup::shutdown();
    resetSingletons();
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), 510);
}

}  // namespace
