#include "Classes/app/Settings.h"

// Every value with its default, once: the definitions and `restoreDefaults`
// both come from this list.
#define MURVEL_SETTINGS(X)                  \
    X(bool, mobileMode, false)              \
    X(bool, enableCloudSave, false)         \
    X(bool, astarLoadFile, false)           \
    X(bool, astarWriteFile, false)          \
    X(bool, testerMode, false)              \
    X(bool, meMode, false)                  \
    X(bool, enableHuntingBonus, false)      \
    X(bool, astarZLib, true)                \
    X(bool, debug, false)                   \
    X(bool, videoReady, false)              \
    X(bool, bannerReady, false)             \
    X(bool, useReadHelp, false)             \
    X(bool, isGoogleLoggedIn, false)        \
    X(bool, enableUpdateCheck, false)       \
    X(bool, enableSoundAnim, true)          \
    X(int, dirBtnMode, 1)                   \
    X(int, introMusicID, -1)                \
    X(int, marketPriceFood, 20)             \
    X(int, marketPriceFireball, 25)         \
    X(int, marketPriceBattery, 10)          \
    X(int, marketPriceWater, 10)            \
    X(int, marketPriceCemi, 75)             \
    X(int, marketPriceCP, 50)               \
    X(int, marketPriceBomb, 50)             \
    X(int, marketPriceShield, 300)          \
    X(int, marketPoisonPrice, 100)          \
    X(int, marketKooliPrice, 100)           \
    X(int, store1Discount, 0)               \
    X(int, store2Discount, 0)               \
    X(int, adsStrategy, 0)                  \
    X(int, failRewardInterval, 60)          \
    X(int, dieCountSignHelp, 3)             \
    X(int, retryCPCoinCost, 25)             \
    X(int, gameMapCoinsReward, 100)         \
    X(int, gameMapCoinsRewardinterval, 600) \
    X(int, gameMapCoinsRewardStageMin, 2)   \
    X(int, bossStage2FullHP, 20)            \
    X(int, magnetaLifeTime, 600)            \
    X(std::string, version, "0.0.0")        \
    X(std::string, latestVersion, "0.0.0")  \
    X(std::string, now, "")                 \
    X(std::string, dateHost, "")

#define MURVEL_DEFINE_SETTING(type, name, value) type Settings::name = value;
MURVEL_SETTINGS(MURVEL_DEFINE_SETTING)
#undef MURVEL_DEFINE_SETTING

void Settings::restoreDefaults() {
#define MURVEL_RESTORE_SETTING(type, name, value) name = value;
    MURVEL_SETTINGS(MURVEL_RESTORE_SETTING)
#undef MURVEL_RESTORE_SETTING
}
