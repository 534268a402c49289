/*
 * Checks how command codes, level events and analytics events end up as calls on the host.
 * HostBridge records each call with its class, method, arguments and signature, and the tests read
 * that record back. The record is shared and grows, so a test that counts calls clears it just
 * before the step it examines. Progress values come from GData, and the pause rectangle from the
 * running game.
 */
#include "Classes/app/PlatformCommands.h"

#include <gtest/gtest.h>

#include "Classes/app/AppFixture.h"
#include "Classes/app/PlatformCommand.h"
#include "Classes/level/LevelEvent.h"
#include "framework/analytics/EventTracker.h"

using PlatformCommandsTest = AppFixture;

TEST_F(PlatformCommandsTest, EachCommandReachesItsHostMethodWithItsArguments) {
    struct Row {
        int code;
        const char* call;
        // Signatures are in JNI notation: Z is a boolean, F a float, V no result. "(ZFFFF)V" thus
        // takes one boolean and four floats, matching the five arguments of showNativeAds.
        const char* signature;
    } rows[] = {
        {PlatformCommand::SHOW_INTERSTITIAL, "showInterstitialsAds()", "()V"},
        {PlatformCommand::HIDE_NATIVE_ADS, "showNativeAds(false, 0, 0, 0, 0)", "(ZFFFF)V"},
        {PlatformCommand::SHOW_REWARDED, "showRewardedAd()", "()V"},
        {PlatformCommand::OPEN_SOCIAL_PAGE, "openFBPage()", "()V"},
        {PlatformCommand::SIGN_IN, "googleSign(true)", "(Z)V"},
        {PlatformCommand::SIGN_OUT, "googleSign(false)", "(Z)V"},
        {PlatformCommand::CLOUD_APPLY, "googleApplyLoadSave()", "()V"},
        {PlatformCommand::OPEN_STORE, "openMarket()", "()V"},
        {PlatformCommand::LOAD_INTERSTITIALS, "loadInterstitials()", "()V"},
        {PlatformCommand::SHOW_BANNER, "showBanner()", "()V"},
        {PlatformCommand::HIDE_BANNER, "hideBanner()", "()V"},
    };
    for (const Row& row : rows) {
        engine::HostBridge::clearCalls();
        PlatformCommands::handle(row.code, 0);
        // Exactly one call is required before the first is read; a command that also triggered a
        // second call would fail here.
        ASSERT_EQ(engine::HostBridge::getCalls().size(), 1u) << row.code;
        const engine::HostCall& call = engine::HostBridge::getCalls()[0];
        EXPECT_EQ(call.className, PlatformCommands::HOST_CLASS);
        EXPECT_EQ(call.methodName + "(" + call.argsText() + ")", row.call) << row.code;
        EXPECT_EQ(call.signature, row.signature) << row.code;
    }
    // Codes without a command, among them gaps between used numbers and a negative one, must be
    // ignored without any call.
    for (int unknown : {0, 13, 16, 20, -1}) {
        engine::HostBridge::clearCalls();
        PlatformCommands::handle(unknown, 0);
        EXPECT_TRUE(engine::HostBridge::getCalls().empty()) << unknown;
    }
}

TEST_F(PlatformCommandsTest, ProgressSendsTheCappedLevelAndTheUserProperties) {
    GData* data = GData::getInstance();
    data->setCurrentStage(3);
    // Progress 14 in stage 3 is sent as 11, both in the save calls and as level_id.
    data->setStageProgress(3, 14);
    for (int code : {PlatformCommand::PROGRESS, PlatformCommand::CLOUD_LOAD, PlatformCommand::CLOUD_SAVE}) {
        PlatformCommands::handle(code, 0);
    }
    // PROGRESS makes the first three calls, CLOUD_LOAD the fourth and CLOUD_SAVE the last, which
    // goes to a different method.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{
                               "googleLoadSave(3, 11)",
                               "setUserPropery(stage_id, 3)",
                               "setUserPropery(level_id, 11)",
                               "googleLoadSave(3, 11)",
                               "googleManualSave(3, 11)",
                           }));
}

TEST_F(PlatformCommandsTest, NoStageInProgressSendsZeros) {
    // Without a stage, PROGRESS sends only the two user properties and leaves out googleLoadSave,
    // whereas CLOUD_LOAD still sends it with zeros.
    PlatformCommands::handle(PlatformCommand::PROGRESS, 0);
    PlatformCommands::handle(PlatformCommand::CLOUD_LOAD, 0);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{
                               "setUserPropery(stage_id, 0)",
                               "setUserPropery(level_id, 0)",
                               "googleLoadSave(0, 0)",
                           }));
}

TEST_F(PlatformCommandsTest, NativeAdsUseTheLevelsPauseRectangle) {
    GData::getInstance()->setLanguage(0);
    App* game = launch();
    game->showLevel("level01.tmx", 1, 1, false, 0);
    ASSERT_NE(game->getLevel(), nullptr);
    // Drops whatever launching and opening the level recorded, so that the pause accounts for the
    // one call counted below.
    engine::HostBridge::clearCalls();
    game->levelListener2(LevelEvent::PAUSED, 0);
    float x, y, w, h;
    game->getPauseAdsArea(&x, &y, &w, &h);
    ASSERT_EQ(engine::HostBridge::getCalls().size(), 1u);
    const engine::HostCall& call = engine::HostBridge::getCalls()[0];
    EXPECT_EQ(call.signature, "(ZFFFF)V");
    // The leading true asks to show the ads, where HIDE_NATIVE_ADS sends false and zeros. The four
    // floats must equal the area the game reports, in the order x, y, width, height.
    EXPECT_EQ(call.args, (std::vector<engine::HostArg>{true, x, y, w, h}));
}

TEST_F(PlatformCommandsTest, AnalyticsReachTheHostCleanedAndWithoutTheValue) {
    launch();
    Kerno::EventTracker::getInstance()->trackEvent("finish level 2 3", 1);
    // The hyphen, the dot and the space each become an underscore, and the value 7 appears nowhere
    // in the call.
    Kerno::EventTracker::getInstance()->trackEvent("enter house2-bunker.tmx", 7);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"trackEvent(finish_level_2_3)", "trackEvent(enter_house2_bunker_tmx)"}));
    EXPECT_EQ(engine::HostBridge::getCalls()[0].signature, "(Ljava/lang/String;)V");
}
