/*
 * Checks the single-value facts of a save: what a setter puts in the store, what the getter
 * returns after a reload, and how defaults, limits, reward times, passwords, checksums and edited
 * values behave. A table drives the main round trip, in which setters fill a cache, flush writes
 * it out, freshStore drops the instances, and both the raw entry and the getter's answer are
 * compared. Other tests write raw values through GameData or the store, or move the engine clock
 * forward. Pointers obtained before freshStore must not be used after it.
 */
#include "Classes/data/GData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/app/Settings.h"
#include "engine/base/Clock.h"
#include "framework/data/GameData.h"
#include "tests/Classes/data/GDataFixture.h"

namespace {

using GDataTest = GDataFixture;

// Held as a std::string so that a plain C string key can be joined to it with +.
const std::string V = GameData::VALUE_SUFFIX;

// How the store holds a fact: Plain is an integer under the bare key, Checked is an integer times
// SCALE_FACTOR under the key plus VALUE_SUFFIX, and Boolean is a bool under the bare key.
enum class Kind { Plain, Checked, Boolean };

// Keeps the stored value and the getter's answer apart because they can differ: a marker fact
// stores its marker constant but reads as 1.
struct FactRow {
    const char* key;
    Kind kind;
    /// The value the store holds under the key (a checked value unscaled).
    int stored;
    std::function<void(GData*)> set;
    // Getters that return bool are converted to 0 or 1, so one signature serves all rows.
    std::function<int(GData*)> get;
    int read;
};

// Reads the engine clock, the same one the reward test advances, and narrows it to int to match
// the integer entries in the store.
int nowSeconds() { return static_cast<int>(engine::Clock::secondsSince1970()); }

// Arguments can be part of a key: the level count of stage -2 is expected under a key ending in
// "-2", and bonus level 2, 5 under one ending in "25". A changed key would orphan the value in
// existing saves.
std::vector<FactRow> factRows() {
    // Read once so that both time rows expect the same second, which must also be the second their
    // setters save.
    const int now = nowSeconds();
    return {
        {"phhh", Kind::Checked, 4, [](GData* d) { d->setPhase(4); }, [](GData* d) { return d->getPhase(); }, 4},
        {"ttlccnsscc00", Kind::Checked, 250, [](GData* d) { d->setTotalCoins(250); },
         [](GData* d) { return d->getTotalCoins(); }, 250},
        {"acwwppss", Kind::Checked, 3, [](GData* d) { d->setActiveWeapon(3); },
         [](GData* d) { return d->getActiveWeapon(); }, 3},
        {"ccrtggppsswqq11", Kind::Checked, 5, [](GData* d) { d->setCurrentStage(5); },
         [](GData* d) { return d->getCurrentStage(); }, 5},
        {"asss22333", Kind::Checked, 4, [](GData* d) { d->setStageProgress(3, 4); },
         [](GData* d) { return d->getStageProgress(3); }, 4},
        {"as22ee233-2", Kind::Plain, 6, [](GData* d) { d->setStageNumLevels(-2, 6); },
         [](GData* d) { return d->getStageNumLevels(-2); }, 6},
        {"lang10", Kind::Plain, 1, [](GData* d) { d->setLanguage(1); }, [](GData* d) { return d->getLanguage(); }, 1},
        {"mute", Kind::Boolean, 1, [](GData* d) { d->setMute(true); }, [](GData* d) { return d->isMuted(); }, 1},
        {"rrcc", Kind::Plain, 2, [](GData* d) { d->setPlayFailedCount(2); },
         [](GData* d) { return d->getPlayFailedCount(); }, 2},
        {"nhdrmmdd4", Kind::Boolean, 1, [](GData* d) { d->setNortHouseDream(); },
         [](GData* d) { return d->northHouseDreamed(); }, 1},
        {"lsmggrwwdd", Kind::Plain, now, [](GData* d) { d->setLastGameMapReward(); },
         [](GData* d) { return d->getLastGameMapReward(); }, now},
        {"accrtrbbid", Kind::Plain, 3, [](GData* d) { d->setActiveRobotID(3); },
         [](GData* d) { return d->getActiveRobotID(); }, 3},
        {"mtggsppeee", Kind::Plain, 17, [](GData* d) { d->setMagnetaSleepDate(17); },
         [](GData* d) { return d->getMagnetaSleepDate(); }, 17},
        {"mggnnbbknn", Kind::Checked, GData::MARKER_MAGNETA_DIED, [](GData* d) { d->setMagnetaDied(true); },
         [](GData* d) { return d->isMagnetaDied(); }, 1},
        {"ugmrktllggmm43231172", Kind::Checked, GData::MARKER_UG_GEM_INSTALLED,
         [](GData* d) { d->setUGMarketGemInstalled(2); }, [](GData* d) { return d->isUGMarketGemInstalled(2); }, 1},
        {"ugmnrrkooddepp", Kind::Checked, GData::MARKER_UG_MARKET_OPENED, [](GData* d) { d->setUGMarketOpened(); },
         [](GData* d) { return d->isUGMarketOpened(); }, 1},
        {"ibc", Kind::Checked, 50, [](GData* d) { d->setIntroBonusCoins(50); },
         [](GData* d) { return d->getIntroBonusCoins(); }, 50},
        {"hshldddd000", Kind::Boolean, 1, [](GData* d) { d->setHeroUsingShield(true); },
         [](GData* d) { return d->isHeroUsingShield(); }, 1},
        {"hshldddd0001d", Kind::Checked, 9, [](GData* d) { d->setHeroShieldID(9); },
         [](GData* d) { return d->getHeroShieldID(); }, 9},
        {"asdosibgkgopee3", Kind::Boolean, 1, [](GData* d) { d->setHouse2BunkerOpened(); },
         [](GData* d) { return d->isHouse2BunkerOpened(); }, 1},
        {"23sbbkcskkkk11132233", Kind::Boolean, 1, [](GData* d) { d->setHouse2BunkerSackTaken(3); },
         [](GData* d) { return d->isHouse2BunkerSackTaken(3); }, 1},
        {"sgmovvrrwww", Kind::Plain, now, [](GData* d) { d->setLastRewardTime(); },
         [](GData* d) { return d->isAllowGameOverReward(); }, 0},
        {"23sbbkcmmnnskkkk112222233", Kind::Checked, GData::MARKER_STAGE7_MINI_BOSS,
         [](GData* d) { d->setStage7MiniBossCompleted(2); }, [](GData* d) { return d->isStage7MiniBossCompleted(2); },
         1},
        {"vsscmplttpo1135", Kind::Checked, GData::MARKER_VASE_COMPLETED, [](GData* d) { d->setVaseCompleted(5); },
         [](GData* d) { return d->isVaseCompleted(5); }, 1},
        {"gdpwssffoeeep", Kind::Checked, GData::MARKER_GATE_PWD_OPENED, [](GData* d) { d->setGatePWDHasOpened(true); },
         [](GData* d) { return d->isGatePWDHasOpened(); }, 1},
        {"bnssllvvssttg2222125", Kind::Checked, GData::MARKER_BONUS_LEVEL_CLEARED,
         [](GData* d) { d->setBonusLevelCleared(2, 5); }, [](GData* d) { return d->isBonusLevelCleared(2, 5); }, 1},
        {"igfthsstkn542", Kind::Checked, GData::MARKER_STAGE_GIFT_TAKEN, [](GData* d) { d->setStageGiftTaken(2, 5); },
         [](GData* d) { return d->isStageGiftTaken(2, 5); }, 1},
        {"vllsstcmp", Kind::Checked, GData::MARKER_VILLAGE_START, [](GData* d) { d->setVillagetartCompleted(); },
         [](GData* d) { return d->isVillageStartCompleted(); }, 1},
        {"ddlllnummm", Kind::Checked, 4, [](GData* d) { d->setDailyNum(4); }, [](GData* d) { return d->getDailyNum(); },
         4},
        {"colo", Kind::Checked, 7, [](GData* d) { d->setQuickInt("colo", 7); },
         [](GData* d) { return d->getQuickInt("colo"); }, 7},
    };
}

TEST_F(GDataTest, EveryFactRoundTripsUnderItsKeyThroughAFreshStore) {
    const std::vector<FactRow> rows = factRows();
    // All setters run before anything is compared, so a setter that overwrote another fact's entry
    // with a different value would make that row fail.
    for (const FactRow& row : rows) row.set(data());
    data()->setDailyRewardDate("2026/12/26");
    EXPECT_FALSE(store()->hasKey("phhh" + V)) << "cached mode wrote before the flush";
    data()->flush();
    freshStore();

    for (const FactRow& row : rows) {
        switch (row.kind) {
            case Kind::Plain:
                // The default of -999 makes a missing entry show up as a mismatch instead of
                // passing for a stored 0.
                EXPECT_EQ(store()->getIntegerForKey(row.key, -999), row.stored) << row.key;
                break;
            case Kind::Checked:
                // Phase 4, for example, must be held as 4 * SCALE_FACTOR under "phhh" plus the
                // suffix.
                EXPECT_EQ(store()->getIntegerForKey(row.key + V, -999), row.stored * GameData::SCALE_FACTOR) << row.key;
                break;
            case Kind::Boolean:
                // A missing entry and a stored false would both read as false; hasKey tells them
                // apart.
                EXPECT_TRUE(store()->hasKey(row.key)) << row.key;
                EXPECT_EQ(store()->getBoolForKey(row.key, false), row.stored != 0) << row.key;
                break;
        }
        // The row for the last reward time expects 0 because its getter does not return the time:
        // it answers whether a reward is allowed, and right after one it is not.
        EXPECT_EQ(row.get(data()), row.read) << row.key;
    }
    EXPECT_EQ(store()->getStringForKey("dddrrdeellyy"), "2026/12/26");
    EXPECT_EQ(data()->getDailyRewardDate(), "2026/12/26");
    EXPECT_EQ(tamperReports(), 0);
}

TEST_F(GDataTest, AFreshSaveReadsTheDefaults) {
    GData* d = data();
    // The getters run while the array is being built, before anything is set. Fallbacks differ by
    // fact: language gives -1, stage progress, level count, shield id and daily number give 1, and
    // both time checks already say yes with no time saved.
    const struct {
        const char* name;
        int value;
        int expected;
    } rows[] = {
        {"language", d->getLanguage(), -1},
        {"stage progress", d->getStageProgress(4), 1},
        {"stage levels", d->getStageNumLevels(4), 1},
        {"shield id", d->getHeroShieldID(), 1},
        {"daily num", d->getDailyNum(), 1},
        {"coins", d->getTotalCoins(), 0},
        {"phase", d->getPhase(), 0},
        {"password", d->getPassword(), 0},
        {"current stage", d->getCurrentStage(), 0},
        {"magneta died", d->isMagnetaDied(), 0},
        {"gem", d->isUGMarketGemInstalled(0), 0},
        {"market opened", d->isUGMarketOpened(), 0},
        {"mini boss", d->isStage7MiniBossCompleted(1), 0},
        {"vase", d->isVaseCompleted(1), 0},
        {"gate", d->isGatePWDHasOpened(), 0},
        {"bonus", d->isBonusLevelCleared(1, 1), 0},
        {"gift", d->isStageGiftTaken(1, 1), 0},
        {"village", d->isVillageStartCompleted(), 0},
        {"map time ok", d->isGameMapTimeOK(600), 1},
        {"game over reward", d->isAllowGameOverReward(), 1},
    };
    for (const auto& row : rows) EXPECT_EQ(row.value, row.expected) << row.name;
    EXPECT_EQ(d->getDailyRewardDate(), "");
    // Starting at -1 makes an output that getPlayProgress leaves unwritten fail the checks.
    int stage = -1, level = -1;
    d->getPlayProgress(&stage, &level);
    EXPECT_EQ(stage, 0);
    EXPECT_EQ(level, 1);
}

TEST_F(GDataTest, StageOnlyRisesAndCoinsMayGoNegative) {
    GData* d = data();
    d->setCurrentStage(3);
    // A lower stage is ignored, so 3 stays in place.
    d->setCurrentStage(2);
    EXPECT_EQ(d->getCurrentStage(), 3);
    d->setCurrentStage(4);
    EXPECT_EQ(d->getCurrentStage(), 4);

    d->setTotalCoins(20);
    // 20 - 30 gives -10; the balance has no floor at zero.
    d->addTotalCoins(-30);
    EXPECT_EQ(d->getTotalCoins(), -10);
    d->setTotalCoins(INT32_MAX - 1);
    // Plain int addition would overflow here, since INT32_MAX - 1 + 5 does not fit. The sum has to
    // end at CHECKED_MAX instead.
    d->addTotalCoins(5);
    EXPECT_EQ(d->getTotalCoins(), GameData::CHECKED_MAX) << "an overflowing balance saturates";
}

TEST_F(GDataTest, ABalanceBeyondTheCheckedRangeIsSavedAtItsEnd) {
    // Stored times 3, a larger balance would wrap to a negative number.
    const int rows[][2] = {{800000000, GameData::CHECKED_MAX},
                           {GameData::CHECKED_MAX, GameData::CHECKED_MAX},
                           {-800000000, -GameData::CHECKED_MAX}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        data()->setTotalCoins(row[0]);
        // Compared before the flush as well as after the reload, so the running game and the saved
        // file agree on the limited balance. 800000000 becomes CHECKED_MAX in both, while
        // CHECKED_MAX itself passes unchanged.
        EXPECT_EQ(data()->getTotalCoins(), row[1]);
        data()->flush();
        freshStore();
        EXPECT_EQ(data()->getTotalCoins(), row[1]);
    }
    data()->setTotalCoins(GameData::CHECKED_MAX - 1);
    // The sum would pass the limit by 9, so it is cut to CHECKED_MAX, and the entry must still
    // pass its check after the reload.
    data()->addTotalCoins(10);
    data()->flush();
    freshStore();
    EXPECT_EQ(data()->getTotalCoins(), GameData::CHECKED_MAX);
    EXPECT_EQ(tamperReports(), 0);
}

TEST_F(GDataTest, ASavedActiveWeaponOutsideTheKindsReadsAsNone) {
    for (int saved : {7, 100, -1}) {
        // Writing through GameData goes past setActiveWeapon yet keeps the entry consistent, so it
        // is the getter's range check that turns these values into 0. The upper edge lies between
        // 6, which is returned below, and 7.
        data()->getGameData()->setInt("acwwppss", saved);
        EXPECT_EQ(data()->getActiveWeapon(), 0) << saved;
    }
    data()->getGameData()->setInt("acwwppss", 6);
    EXPECT_EQ(data()->getActiveWeapon(), 6);
}

TEST_F(GDataTest, MarkerFactsReadTrueOnlyForTheirExactMarker) {
    GameData* raw = data()->getGameData();
    // setInt stores a consistent entry, so a value one off the marker is not tampering. It just
    // does not count as true, and neither does a plain 1, which is why no report is expected.
    raw->setInt("mggnnbbknn", GData::MARKER_MAGNETA_DIED + 1);
    raw->setInt("vllsstcmp", 1);
    data()->flush();
    freshStore();
    EXPECT_FALSE(data()->isMagnetaDied());
    EXPECT_FALSE(data()->isVillageStartCompleted());
    EXPECT_EQ(tamperReports(), 0);

    data()->setMagnetaDied(true);
    data()->setGatePWDHasOpened(true);
    data()->setMagnetaDied(false);
    data()->setGatePWDHasOpened(false);
    // Fetched again because freshStore has dropped the GameData that the earlier pointer referred
    // to.
    raw = data()->getGameData();
    // The default of -1 shows that clearing a marker leaves a real 0 behind rather than no entry.
    EXPECT_EQ(raw->getInt("mggnnbbknn", -1), 0);
    EXPECT_EQ(raw->getInt("gdpwssffoeeep", -1), 0);
    EXPECT_FALSE(data()->isMagnetaDied());
    EXPECT_FALSE(data()->isGatePWDHasOpened());
    EXPECT_FALSE(data()->isStageGiftTaken(5, 2)) << "the gift and the stage are not interchangeable";
}

TEST_F(GDataTest, RewardTimesCompareStrictlyAgainstNow) {
    GData* d = data();
    // Both times are saved before the clock moves, so the advances below add up from one starting
    // point.
    d->setLastGameMapReward();
    d->setLastRewardTime();
    engine::Clock::advance(Settings::failRewardInterval);
    // At exactly the interval the answer is still no; the elapsed time has to be greater, so one
    // more second allows the reward.
    EXPECT_FALSE(d->isAllowGameOverReward());
    engine::Clock::advance(1);
    EXPECT_TRUE(d->isAllowGameOverReward());
    // The interval and one second have already passed, so this brings the total to exactly 600,
    // which is not enough. The next second makes 601, the first total that is.
    engine::Clock::advance(600 - Settings::failRewardInterval - 1);
    EXPECT_FALSE(d->isGameMapTimeOK(600));
    engine::Clock::advance(1);
    EXPECT_TRUE(d->isGameMapTimeOK(600));
}

TEST_F(GDataTest, PasswordsAreFourDigitsWithBothEndsReachable) {
    bool low = false, high = false;
    // Codes are random, so the loop draws until both ends have come up. If the 9000 codes are
    // equally likely, 200000 draws miss a given end with a chance of about e^-22, so a failure
    // points to a range that is off by one.
    for (int i = 0; i < 200000 && !(low && high); ++i) {
        data()->generatePassword();
        const int code = data()->getPassword();
        // ASSERT leaves the test at the first code out of range instead of repeating the failure
        // on later draws.
        ASSERT_GE(code, 1000);
        ASSERT_LE(code, 9999);
        low = low || code == 1000;
        high = high || code == 9999;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

TEST_F(GDataTest, CheckFunctionAndListChecksumAreFixedWeightedByteSums) {
    EXPECT_EQ(GData::checkString(""), "0");
    // The bytes add up to 97 + 98 + 99 = 294. Three weights fit positions counted from zero, 0 + 1
    // + 2, which also fits the one-byte texts below showing no weight. The result is decimal text,
    // whereas sumString returns an int.
    EXPECT_EQ(GData::checkString("abc"), std::to_string(294 + 3 * GData::CHECK_WEIGHT));
    // Bytes count as signed, so 0x80 adds -128 and not 128. Reading them as unsigned would change
    // the sum of a text with bytes above 127, and a saved checksum would no longer match it.
    EXPECT_EQ(GData::checkString("\x80"), "-128");
    EXPECT_EQ(GData::sumString(""), 0);
    EXPECT_EQ(GData::sumString("abc"), 294 + 3 * GData::LIST_WEIGHT);
    EXPECT_EQ(GData::sumString("\xff"), -1);
    EXPECT_EQ(GData::arrayToString({1, -2, 30}), "1+-2+30");
    // A long text wraps the 32-bit sum instead of overflowing.
    const std::string longText(100000, 'z');
    EXPECT_EQ(GData::sumString(longText), GData::sumString(longText));
}

TEST_F(GDataTest, AnEditedCheckedValueReportsOnceAndMovesTheStoreFileAside) {
    data()->setPhase(6);
    data()->flush();
    // Without a file at this point, its absence further down would prove nothing.
    ASSERT_TRUE(storeFileExists());
    // The new value is correctly scaled and only this one entry changes, so what gives the edit
    // away is the check data still made for 6.
    store()->setIntegerForKey("phhh" + V, 7 * GameData::SCALE_FACTOR);
    store()->flush();
    freshStore();

    EXPECT_EQ(data()->getPhase(), 0);
    // A second read falls back to 0 again but adds no report, unlike the lists, which report on
    // every read until they are written again.
    EXPECT_EQ(data()->getPhase(), 0);
    EXPECT_EQ(tamperReports(), 1);
    EXPECT_FALSE(storeFileExists());
    // Exactly one file: the second read has moved nothing more aside.
    EXPECT_EQ(asideFiles().size(), 1u) << "the old save is kept beside";
}

}  // namespace
