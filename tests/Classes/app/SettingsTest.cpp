/*
 * Checks that restoreDefaults brings the static settings back to their built-in values. The test
 * spoils one number, one flag and one text first, then calls it and compares the settings through
 * two tables and a few single checks. The settings are shared by the whole process, so a default
 * changed in the class has to be changed here too.
 */
#include "Classes/app/Settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Settings, RestoredDefaultsAreTheBuiltInOnes) {
    // One setting of each kind is moved off its default before the call. Food, for example, goes
    // from 1 back to 20, so its row below fails if the reset leaves it out.
    Settings::marketPriceFood = 1;
    Settings::testerMode = true;
    Settings::now = "2026/12/26";
    Settings::restoreDefaults();

    const struct {
        const char* name;
        // A pointer lets the loop read the setting itself and not a copy made with the table.
        const bool* value;
        bool expected;
    } flags[] = {
        {"mobileMode", &Settings::mobileMode, false},
        {"enableCloudSave", &Settings::enableCloudSave, false},
        {"astarLoadFile", &Settings::astarLoadFile, false},
        {"astarWriteFile", &Settings::astarWriteFile, false},
        {"astarZLib", &Settings::astarZLib, true},
        {"debug", &Settings::debug, false},
        {"testerMode", &Settings::testerMode, false},
        {"meMode", &Settings::meMode, false},
        {"enableHuntingBonus", &Settings::enableHuntingBonus, false},
        {"videoReady", &Settings::videoReady, false},
        {"bannerReady", &Settings::bannerReady, false},
        {"useReadHelp", &Settings::useReadHelp, false},
        {"isGoogleLoggedIn", &Settings::isGoogleLoggedIn, false},
        {"enableUpdateCheck", &Settings::enableUpdateCheck, false},
        {"enableSoundAnim", &Settings::enableSoundAnim, true},
    };
    // EXPECT_EQ goes on after a mismatch, so one run reports every wrong flag, each by its name.
    for (const auto& row : flags) EXPECT_EQ(*row.value, row.expected) << row.name;

    const struct {
        const char* name;
        // The numbers need their own table, because a pointer to bool cannot point to an int.
        const int* value;
        int expected;
    } numbers[] = {
        {"dirBtnMode", &Settings::dirBtnMode, 1},
        {"introMusicID", &Settings::introMusicID, -1},
        {"marketPriceFood", &Settings::marketPriceFood, 20},
        {"marketPriceFireball", &Settings::marketPriceFireball, 25},
        {"marketPriceBattery", &Settings::marketPriceBattery, 10},
        {"marketPriceWater", &Settings::marketPriceWater, 10},
        {"marketPriceCemi", &Settings::marketPriceCemi, 75},
        {"marketPriceCP", &Settings::marketPriceCP, 50},
        {"marketPriceBomb", &Settings::marketPriceBomb, 50},
        {"marketPriceShield", &Settings::marketPriceShield, 300},
        {"marketPoisonPrice", &Settings::marketPoisonPrice, 100},
        {"marketKooliPrice", &Settings::marketKooliPrice, 100},
        {"store1Discount", &Settings::store1Discount, 0},
        {"store2Discount", &Settings::store2Discount, 0},
        {"adsStrategy", &Settings::adsStrategy, 0},
        {"failRewardInterval", &Settings::failRewardInterval, 60},
        {"dieCountSignHelp", &Settings::dieCountSignHelp, 3},
        {"retryCPCoinCost", &Settings::retryCPCoinCost, 25},
        {"gameMapCoinsReward", &Settings::gameMapCoinsReward, 100},
        {"gameMapCoinsRewardinterval", &Settings::gameMapCoinsRewardinterval, 600},
        {"gameMapCoinsRewardStageMin", &Settings::gameMapCoinsRewardStageMin, 2},
        {"bossStage2FullHP", &Settings::bossStage2FullHP, 20},
        {"magnetaLifeTime", &Settings::magnetaLifeTime, 600},
    };
    for (const auto& row : numbers) EXPECT_EQ(*row.value, row.expected) << row.name;

    // Texts fit neither table and are compared one by one.
    EXPECT_EQ(Settings::version, "0.0.0");
    EXPECT_EQ(Settings::latestVersion, "0.0.0");
    EXPECT_EQ(Settings::now, "");
    EXPECT_EQ(Settings::dateHost, "");
}

}  // namespace
