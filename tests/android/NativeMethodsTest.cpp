/*
 * Drives the static setters and event calls of NativeMethods and checks what they leave in
 * Settings, GData, the running scene and the file search paths. The setter tests are built around
 * key matching: each family of setters has its own key names, so a wrong case, a trailing space or
 * a key from another family has to leave the stored value alone. Settings is static state shared
 * by these tests, which is why several of them reset it. Calls that need an App are tried before
 * launch(), where they must do nothing harmful, and after it, where their effect shows once step()
 * has run.
 */
#include "android/NativeMethods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "Classes/app/AppFixture.h"
#include "Classes/ui/Intro.h"
#include "engine/platform/FileUtils.h"

namespace {

// Pairs a key with the address of the static int it should reach, so one loop can send the key and
// then read the setting directly, without a second lookup by name.
struct IntSetting {
    const char* key;
    int* value;
};

}  // namespace

using NativeMethodsTest = AppFixture;

TEST_F(NativeMethodsTest, IntegerSettersStoreByExactKey) {
    const IntSetting config[] = {
        {"price_food", &Settings::marketPriceFood},
        {"price_fireball", &Settings::marketPriceFireball},
        {"price_battery", &Settings::marketPriceBattery},
        {"price_water", &Settings::marketPriceWater},
        {"price_cemi", &Settings::marketPriceCemi},
        {"price_cp", &Settings::marketPriceCP},
        {"map_reward_coin", &Settings::gameMapCoinsReward},
        {"stage2_boss_hp", &Settings::bossStage2FullHP},
        {"retry_coin_cost", &Settings::retryCPCoinCost},
        {"map_reward_coins_interval", &Settings::gameMapCoinsRewardinterval},
        {"magneta_life_time", &Settings::magnetaLifeTime},
        {"map_reward_coins_stage_min", &Settings::gameMapCoinsRewardStageMin},
    };
    const IntSetting integers[] = {
        {"Settings::marketPriceBomb", &Settings::marketPriceBomb},
        {"Settings::marketPriceShield", &Settings::marketPriceShield},
        {"Settings::marketPoisonPrice", &Settings::marketPoisonPrice},
        {"Settings::adsStrategy", &Settings::adsStrategy},
        {"Settings::failRewardInterval", &Settings::failRewardInterval},
        {"Settings::store1Discount", &Settings::store1Discount},
        {"Settings::store2Discount", &Settings::store2Discount},
    };
    // Raised before each accepted write, so every row expects a number of its own: the config rows
    // store 1001 to 1012 and the integer rows go on from 1013. A value left over from another row
    // cannot pass for a fresh write.
    int value = 1000;
    for (const IntSetting& row : config) {
        Settings::restoreDefaults();
        const int before = *row.value;
        std::string upper = row.key;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        // Three near misses come before the real write: the key in upper case, the key with a
        // trailing space, and the right key sent through setInteger. For "price_food" that means
        // "PRICE_FOOD" and "price_food " must both leave the default in place.
        NativeMethods::setConfigData(upper, value);
        NativeMethods::setConfigData(std::string(row.key) + " ", value);
        NativeMethods::setInteger(row.key, value);
        EXPECT_EQ(*row.value, before) << row.key;
        NativeMethods::setConfigData(row.key, ++value);
        EXPECT_EQ(*row.value, value) << row.key;
    }
    for (const IntSetting& row : integers) {
        Settings::restoreDefaults();
        const int before = *row.value;
        NativeMethods::setConfigData(row.key, value);
        // The first ten characters are "Settings::", so this sends the bare "marketPriceBomb" and
        // shows that the prefix is part of the key.
        NativeMethods::setInteger(std::string(row.key).substr(10), value);
        EXPECT_EQ(*row.value, before) << row.key;
        NativeMethods::setInteger(row.key, ++value);
        EXPECT_EQ(*row.value, value) << row.key;
    }
}

TEST_F(NativeMethodsTest, ARobotLifetimeOfZeroOrLessIsRaisedToOneSecond) {
    // Each row holds the value sent and the value stored: 0 and -600 both become 1, while 1 and
    // above pass unchanged.
    const int rows[][2] = {{0, 1}, {-600, 1}, {1, 1}, {2, 2}, {900, 900}};
    for (const auto& row : rows) {
        NativeMethods::setConfigData("magneta_life_time", row[0]);
        EXPECT_EQ(Settings::magnetaLifeTime, row[1]) << row[0];
    }
    // The setting is static and outlives the test body, so the 900 from the last row is put back
    // here.
    Settings::restoreDefaults();
}

TEST_F(NativeMethodsTest, ANegativeVideoRewardIsRefused) {
    // The order of the rows matters, because a refused value keeps what the row before it stored:
    // -50 leaves 250, then 0 is accepted as a valid reward, and INT32_MIN leaves that 0.
    const int rows[][2] = {{250, 250}, {-50, 250}, {0, 0}, {INT32_MIN, 0}};
    for (const auto& row : rows) {
        NativeMethods::setConfigData("map_reward_coin", row[0]);
        EXPECT_EQ(Settings::gameMapCoinsReward, row[1]) << row[0];
    }
    Settings::restoreDefaults();
}

TEST_F(NativeMethodsTest, FlagAndTextSettersStoreByExactKey) {
    // Any nonzero number has to count as true, hence 7 here and 2 below rather than 1.
    NativeMethods::setConfigData("enable_update_check", 7);
    EXPECT_TRUE(Settings::enableUpdateCheck);
    NativeMethods::setConfigData("enable_update_check", 0);
    EXPECT_FALSE(Settings::enableUpdateCheck);

    NativeMethods::setSettings("isGoogleLoggedIn", 2);
    EXPECT_TRUE(Settings::isGoogleLoggedIn);
    // Sends 0 under a lower-case key: if case were ignored, the flag set just above would turn
    // false.
    NativeMethods::setSettings("isgoogleloggedin", 0);
    EXPECT_TRUE(Settings::isGoogleLoggedIn);

    NativeMethods::setBoolean("Settings::debug", true);
    NativeMethods::setBoolean("Settings::bannerReady", true);
    NativeMethods::setBoolean("Settings::astarZLib", false);
    // This key is not one that setBoolean accepts, so the flag must still be false after true is
    // sent.
    NativeMethods::setBoolean("Settings::testerMode", true);
    EXPECT_TRUE(Settings::debug);
    EXPECT_TRUE(Settings::bannerReady);
    EXPECT_FALSE(Settings::astarZLib);
    EXPECT_FALSE(Settings::testerMode);

    NativeMethods::setString("Settings::version", "1.2.3");
    NativeMethods::setString("Settings::latestVersion", "9.9.9");
    // Written after the 9.9.9 above, so 2.0.0 must win. The next call uses a setString key on the
    // config setter and must not replace 1.2.3.
    NativeMethods::setConfigDataString("latest_version", "2.0.0");
    NativeMethods::setConfigDataString("Settings::version", "0.1");
    EXPECT_EQ(Settings::version, "1.2.3");
    EXPECT_EQ(Settings::latestVersion, "2.0.0");

    NativeMethods::setRewardedReady(true);
    NativeMethods::setDieCountSignHelp(8);
    EXPECT_TRUE(Settings::videoReady);
    EXPECT_EQ(Settings::dieCountSignHelp, 8);

    // The override calls are only required to return and to leave the settings alone, for which
    // the default food price of 20 stands as a sample.
    NativeMethods::overrideGraphics("a", "b");
    NativeMethods::overrideFile("a", "b");
    NativeMethods::overrideClear();
    EXPECT_EQ(Settings::marketPriceFood, 20);
}

TEST_F(NativeMethodsTest, CallsForTheAppWaitForItAndReachIt) {
    // Before the entry there is no App to call.
    NativeMethods::onRewarded();
    NativeMethods::onGoogleEvent();
    NativeMethods::setIntroBonusCoins(5);

    GData::getInstance()->setLanguage(0);
    App* game = launch();
    NativeMethods::setIntroBonusCoins(40);
    EXPECT_EQ(GData::getInstance()->getIntroBonusCoins(), 40);

    game->showGameMap();
    step();
    // With the map on screen, both Google events must leave the scene as it is.
    NativeMethods::onGoogleEvent();
    NativeMethods::onGoogleGameLoaded("a", "b", "c");
    step();
    EXPECT_EQ(runningName(), "GameMap");

    game->showIntro();
    step();
    // With the intro on screen, the same events must rebuild it. The old pointer is kept only for
    // comparison and is not dereferenced, since that Intro may be gone after the step.
    Intro* before = game->getIntro();
    NativeMethods::onGoogleGameLoaded("a", "b", "c");
    NativeMethods::onGoogleEvent();
    step();
    EXPECT_EQ(runningName(), "Intro");
    EXPECT_NE(game->getIntro(), before);
}

TEST_F(NativeMethodsTest, ResourceFoldersGoInFrontAndComeOut) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    NativeMethods::addResourcesPath("/tmp/extra/");
    ASSERT_FALSE(files->getSearchPaths().empty());
    // Looks for the folder as a substring, so the check does not depend on the exact form in which
    // the path is stored.
    EXPECT_NE(files->getSearchPaths().front().find("/tmp/extra"), std::string::npos);
    NativeMethods::removeResourcesPath("/tmp/extra/");
    for (const std::string& path : files->getSearchPaths()) EXPECT_EQ(path.find("/tmp/extra"), std::string::npos);
    // Removing a folder that was not added has to be harmless; there is nothing to assert beyond
    // the call returning.
    NativeMethods::removeResourcesPath("/never/added/");
}
