// Process-wide configuration of the game: prices, reward intervals and
// amounts, feature flags, version texts and developer switches. Every value
// has a built-in default; the start-up entry, the host's native setters and
// a few game operations overwrite them. Main thread only.
//
// The values are plain public statics so that the host setters can assign
// them by key. A developer switch is one that nothing in the game changes:
// its default is the build's configuration.
#pragma once

#include <string>

namespace engine::ui {
class Button;
}  // namespace engine::ui

class Settings {
public:
    // Set to true by the start-up entry.
    static bool mobileMode;
    static bool enableCloudSave;
    /// Level route grids are loaded from their stored files.
    static bool astarLoadFile;

    // Developer switches.
    /// Levels write their route grid files after computing them.
    static bool astarWriteFile;
    static bool testerMode;
    /// Levels give the hero every weapon and equipment.
    static bool meMode;
    /// Level descriptions read their `bonus` elements.
    static bool enableHuntingBonus;

    // Flags.
    /// Route grid files: zlib ".bin" when true, text ".as" otherwise.
    static bool astarZLib;
    static bool debug;
    /// True while the host has a rewarded video ready.
    static bool videoReady;
    static bool bannerReady;
    static bool useReadHelp;
    static bool isGoogleLoggedIn;
    static bool enableUpdateCheck;
    static bool enableSoundAnim;

    /// Level HUD: direction buttons or stick.
    static int dirBtnMode;
    /// Id of the playing title music, -1 none.
    static int introMusicID;

    // Prices in coins.
    static int marketPriceFood;
    static int marketPriceFireball;
    static int marketPriceBattery;
    static int marketPriceWater;
    static int marketPriceCemi;
    static int marketPriceCP;
    static int marketPriceBomb;
    static int marketPriceShield;
    static int marketPoisonPrice;
    static int marketKooliPrice;
    /// Shop discounts.
    static int store1Discount;
    static int store2Discount;

    static int adsStrategy;
    /// Seconds between rewards offered on failure.
    static int failRewardInterval;
    /// Deaths on a map before its help signs show.
    static int dieCountSignHelp;
    /// Coins for a paid checkpoint retry.
    static int retryCPCoinCost;
    /// Coins of the world-map video reward.
    static int gameMapCoinsReward;
    /// Seconds between daily-reward video offers.
    static int gameMapCoinsRewardinterval;
    static int gameMapCoinsRewardStageMin;
    static int bossStage2FullHP;
    /// Battery life of the companion robot, seconds.
    static int magnetaLifeTime;

    static std::string version;
    static std::string latestVersion;
    /// The server's date ("year/month/day"), empty until the date request answers.
    static std::string now;
    /// Host name of the game's own server for the date request; empty = no request.
    static std::string dateHost;

    /// Puts every value back to its built-in default (tests).
    static void restoreDefaults();

    // Text buttons of the dialogs, differing only in their skin ("button_up",
    // "button_up2", "button_up3" and their pressed pictures): a TTF title of
    // size 32, nine-slice with the centre (16, 16, 16, 16). The caller places
    // it and installs its click listener.
    static engine::ui::Button* createButton(const std::string& text);
    static engine::ui::Button* createButton2(const std::string& text);
    static engine::ui::Button* createButton3(const std::string& text);
    /// Width of the buttons of the rewarded-video offers and the paid
    /// continue, px: their video or coin picture, centred 87 px left of the
    /// button's centre, then lies on the button's left end, clear of the
    /// centred title.
    static constexpr float OFFER_BUTTON_WIDTH = 212;
    /// Widens a button to `OFFER_BUTTON_WIDTH` (a wider one stays; null is
    /// ignored).
    static void fitOfferButton(engine::ui::Button* button);
    /// The small text button of the cloud panel ("button_up5"): a TTF title
    /// of size 20, nine-slice with the centre (8, 8, 2, 2).
    static engine::ui::Button* createButton5(const std::string& text);
    /// Display name of a stage from the text table: stages 1 to 8, "???"
    /// above 8, empty below 1.
    static std::string getStageName(int stage);

    // Fixed addresses the screens open. They are never taken from the host
    // or from a reply, so a page the game opens is always one of these.
    static constexpr const char* PRIVACY_POLICY_URL = "https://murvel.example.org/privacy.txt";
    static constexpr const char* STORE_URL = "https://murvel.example.org/store";
    static constexpr const char* SOCIAL_URL = "https://murvel.example.org/social";
};
