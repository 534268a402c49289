/*
 * Maps numeric command codes onto static void calls of one host class, and passes analytics names
 * through the same bridge. `handle` does the choosing; the codes that carry progress first read
 * the current stage and level from `GData`, then cap the level before it leaves the game. Nothing
 * is stored between calls, so each command reports the progress as it stands at that moment.
 */
#include "Classes/app/PlatformCommands.h"

#include <algorithm>

#include "Classes/app/App.h"
#include "Classes/app/PlatformCommand.h"
#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "engine/platform/HostBridge.h"

namespace {

void host(const char* method) { engine::HostBridge::callStaticVoidMethod(PlatformCommands::HOST_CLASS, method); }

// Argument types are deduced at the call site and reach the bridge unchanged, which is why callers
// write `0.0f` and `std::string("stage_id")` rather than `0` or a bare literal.
template <typename... Args>
void host(const char* method, const Args&... args) {
    engine::HostBridge::callStaticVoidMethod(PlatformCommands::HOST_CLASS, method, args...);
}

}  // namespace

void PlatformCommands::handle(int code, int) {
    switch (code) {
        case PlatformCommand::SHOW_INTERSTITIAL:
            host("showInterstitialsAds");
            break;
        case PlatformCommand::SHOW_NATIVE_ADS: {
            // The zeros stay in place when `app` is null: the host is still told to show, with an
            // area of zero size.
            float x = 0, y = 0, w = 0, h = 0;
            if (app) app->getPauseAdsArea(&x, &y, &w, &h);
            host("showNativeAds", true, x, y, w, h);
            break;
        }
        case PlatformCommand::HIDE_NATIVE_ADS:
            host("showNativeAds", false, 0.0f, 0.0f, 0.0f, 0.0f);
            break;
        case PlatformCommand::SHOW_REWARDED:
            host("showRewardedAd");
            break;
        case PlatformCommand::OPEN_SOCIAL_PAGE:
            host("openFBPage");
            break;
        case PlatformCommand::PROGRESS:
            sendProgress();
            break;
        case PlatformCommand::SIGN_IN:
            host("googleSign", true);
            break;
        case PlatformCommand::SIGN_OUT:
            host("googleSign", false);
            break;
        case PlatformCommand::CLOUD_LOAD: {
            int stage = 0, level = 0;
            cloudProgress(&stage, &level);
            host("googleLoadSave", stage, level);
            break;
        }
        case PlatformCommand::CLOUD_APPLY:
            host("googleApplyLoadSave");
            break;
        case PlatformCommand::OPEN_STORE:
            host("openMarket");
            break;
        case PlatformCommand::LOAD_INTERSTITIALS:
            host("loadInterstitials");
            break;
        case PlatformCommand::SHOW_BANNER:
            host("showBanner");
            break;
        case PlatformCommand::HIDE_BANNER:
            host("hideBanner");
            break;
        case PlatformCommand::CLOUD_SAVE: {
            int stage = 0, level = 0;
            cloudProgress(&stage, &level);
            host("googleManualSave", stage, level);
            break;
        }
        default:
            break;
    }
}

void PlatformCommands::sendProgress() {
    int stage = 0, level = 0;
    GData::getInstance()->getPlayProgress(&stage, &level);
    level = std::min(level, MAX_REPORTED_LEVEL);
    std::string stageText = "0", levelText = "0";
    // Below stage 1 there is no progress to sync, so the cloud call is skipped and both properties
    // go out as "0". Stage 3, level 14 sends 3 and 11 to the cloud and "3" and "11" as properties.
    if (stage >= 1) {
        host("googleLoadSave", stage, level);
        stageText = Util::to_string(stage);
        levelText = Util::to_string(level);
    }
    host("setUserPropery", std::string("stage_id"), stageText);
    host("setUserPropery", std::string("level_id"), levelText);
}

// The level from `getPlayProgress` is overwritten by the progress stored for that stage: stage 2
// with progress 15 gives 2 and 11, stage 0 gives level 0.
void PlatformCommands::cloudProgress(int* stage, int* level) {
    GData* data = GData::getInstance();
    data->getPlayProgress(stage, level);
    *level = *stage >= 1 ? std::min(data->getStageProgress(*stage), MAX_REPORTED_LEVEL) : 0;
}

void PlatformCommands::trackEvent(const std::string& name, int) { host("trackEvent", name); }
