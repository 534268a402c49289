/*
 * Drives the title screen from the first choice of language to the start of the game. Each test
 * starts the app, reaches the current title through it, and acts by taps, the back key or direct
 * calls. Results are read from the scene, from the saved data and from the requests recorded for
 * the host. Settings and GData are shared by all titles, so a test that changes them builds a new
 * title or opens the dialog afterwards to see the effect.
 */
#include "Classes/ui/Intro.h"

#include <gtest/gtest.h>

#include "Classes/ui/IntroEvent.h"
#include "Classes/ui/SaveDialog.h"
#include "Classes/ui/ScreenFixture.h"
#include "Classes/ui/SettingDialog.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

namespace {

class IntroTest : public ScreenFixture {
protected:
    // The title is asked for anew each time, because choosing a language, showIntro and saving to
    // the cloud replace it; a pointer kept across such a step would be stale.
    Intro* intro(App* game) { return game->getIntro(); }
    engine::Node* overlayChild(App* game, const std::string& name) {
        return child(intro(game)->getOverlayLayer(), name);
    }
    void pressBack() {
        driver_->keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
        driver_->keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
        step();
    }
};

TEST_F(IntroTest, FirstRunOffersOnlyTheTwoFlagsThenTheChosenLanguageIsKeptAndTheTitleFollows) {
    App* game = start(-1);
    ASSERT_NE(intro(game), nullptr);
    EXPECT_TRUE(intro(game)->isFirstRun());
    EXPECT_EQ(intro(game)->getBackgroundLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(Settings::introMusicID, -1);
    int buttons = 0;
    // Buttons are counted by their description, so other overlay nodes do not matter and a third
    // button of any name would be noticed.
    for (engine::Node* node : intro(game)->getOverlayLayer()->getChildren()) {
        if (std::string(node->getDescription()) == "Button") ++buttons;
    }
    EXPECT_EQ(buttons, 2);
    // The flags stand on both sides of the screen's centre, 480, 270. This is the right one, which
    // stands for language 1.
    tap(480 + Intro::FLAG_SPREAD, 270 - Intro::FLAG_BELOW_CENTRE);
    step();
    EXPECT_EQ(GData::getInstance()->getLanguage(), 1);
    EXPECT_EQ(Lang::getInstance()->getLang(), 1);
    ASSERT_NE(intro(game), nullptr);
    EXPECT_FALSE(intro(game)->isFirstRun());
    EXPECT_EQ(intro(game)->getBackgroundLayer()->getChildrenCount(), 1u);
    // The choice was flushed: a fresh read of the save still has it.
    GData::destroyInstance();
    EXPECT_EQ(GData::getInstance()->getLanguage(), 1);
}

TEST_F(IntroTest, TheTitleMenuButtonsReportTheirCodes) {
    App* game = start(0);
    ASSERT_NE(intro(game), nullptr);
    EXPECT_FALSE(intro(game)->isFirstRun());
    EXPECT_NE(overlayChild(game, "setting"), nullptr);
    // Without an enabled check the update button is not even created.
    EXPECT_EQ(overlayChild(game, "update"), nullptr);

    tapNode(overlayChild(game, "social"));
    EXPECT_TRUE(hostWasAsked("openFBPage()"));

    tapNode(overlayChild(game, "setting"));
    SettingDialog* dialog = intro(game)->getSettingDialog();
    ASSERT_NE(dialog, nullptr);
    // A second press while it is open opens no second dialog.
    intro(game)->showSetting();
    EXPECT_EQ(intro(game)->getSettingDialog(), dialog);
    pressBack();
    EXPECT_EQ(intro(game)->getSettingDialog(), nullptr);

    // Starting comes last, since it leaves the title and the overlay nodes used above go with it.
    tapNode(overlayChild(game, "start"));
    EXPECT_EQ(runningName(), "GameMap");
}

TEST_F(IntroTest, TheUpdateButtonShowsOnlyForANewerAnnouncedVersion) {
    struct Case {
        const char* installed;
        const char* latest;
        bool update;
    };
    // Only the first two numbers decide: 1.4.9 to 1.5.0 is an update because 4 is less than 5,
    // while 1.4.1 to 1.4.7 is none. A missing second number counts as 0, so 1 is older than 1.1.
    // The whole text must still be well formed: 1.3.beta is refused although 1.3 is above 1.2, as
    // are signs, spaces, empty parts and numbers too large for an int.
    const Case cases[] = {
        {"1.4.9", "1.5.0", true},  {"2.0", "1.9", false},      {"1.4.1", "1.4.7", false},
        {"1", "1.1", true},        {"1.2", "2", true},         {"", "9.9", false},
        {"1.2", "", false},        {"1.2", "1.x", false},      {"1.2", "1..3", false},
        {"1.2", "-3.0", false},    {"1.2", " 3.0", false},     {"1.2", "99999999999.0", false},
        {"0.0.0", "0.0.0", false}, {"1.2", "1.3.beta", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Intro::isUpdateAvailable(c.installed, c.latest), c.update) << c.installed << " -> " << c.latest;
    }

    App* game = start(0);
    Settings::version = "1.4.9";
    Settings::latestVersion = "1.5.0";
    // The versions were set after the first title was built, so a new title is needed to take them
    // into account.
    game->showIntro();
    step();
    EXPECT_EQ(overlayChild(game, "update"), nullptr) << "the check is off by default";
    Settings::enableUpdateCheck = true;
    game->showIntro();
    step();
    ASSERT_NE(overlayChild(game, "update"), nullptr);
    EXPECT_EQ(static_cast<engine::Label*>(overlayChild(game, "update label"))->getString(), "Update");
    tapNode(overlayChild(game, "update"));
    EXPECT_TRUE(hostWasAsked("openMarket()"));
    EXPECT_TRUE(hostWasAsked("trackEvent(click_update)"));
}

TEST_F(IntroTest, BonusCoinsShowOncePaidByOkAndThenTheBackKeyDoesNothing) {
    // The bonus must be stored before the start, because the title decides about the panel when it
    // is built.
    GData::getInstance()->setIntroBonusCoins(150);
    GData::getInstance()->setTotalCoins(10);
    App* game = start(0);
    engine::Node* panel = intro(game)->getBonusPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(static_cast<engine::Label*>(child(panel, "amount"))->getString(), "150 Coins");
    tapNode(child(panel, "ok"));
    // The 150 coins are added to the 10 already there, and the stored bonus goes to 0, which keeps
    // a later title from paying it again.
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), 160);
    EXPECT_EQ(GData::getInstance()->getIntroBonusCoins(), 0);
    EXPECT_EQ(panel->getParent(), nullptr);
    // On a title that had a bonus panel the back key stays without effect even after the panel is
    // gone; only the next title lets it end the game.
    pressBack();
    EXPECT_EQ(runningName(), "Intro");
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());

    // The next title has no panel, and back ends the game.
    game->showIntro();
    step();
    EXPECT_EQ(intro(game)->getBonusPanel(), nullptr);
    pressBack();
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(IntroTest, NoPanelForANegativeBonus) {
    // A negative bonus is treated like none, so it can never be subtracted from the coins by way
    // of the panel.
    GData::getInstance()->setIntroBonusCoins(-5);
    App* game = start(0);
    EXPECT_EQ(intro(game)->getBonusPanel(), nullptr);
}

TEST_F(IntroTest, TheBackKeyClosingTheSettingsKeepsTheirChoicesLikeTheCloseButton) {
    App* game = start(0);
    // Both ways of closing run on the same title. The second pass flips the sound back, so each
    // pass makes a real change that has to be saved.
    for (bool byBack : {true, false}) {
        intro(game)->showSetting();
        SettingDialog* dialog = intro(game)->getSettingDialog();
        ASSERT_NE(dialog, nullptr);
        tapNode(child(dialog->getContent(), "sound"));
        if (byBack) {
            pressBack();
        } else {
            tapNode(dialog->getCloseButton());
        }
        EXPECT_EQ(intro(game)->getSettingDialog(), nullptr);
        // Only what was flushed survives a fresh read of the save.
        const bool muted = GData::getInstance()->isMuted();
        GData::destroyInstance();
        EXPECT_EQ(GData::getInstance()->isMuted(), muted) << (byBack ? "back" : "close");
        EXPECT_EQ(runningName(), "Intro");
    }
}

TEST_F(IntroTest, TheTitleFlashesWithTheMusicAndPulsesTheHeadAfterTenAndAHalfSeconds) {
    App* game = start(0);
    engine::AudioEngine::setDurationForTesting("title.ogg", 40);
    // The title follows whatever track this id names at the moment, so a track put in after the
    // start takes over, and moving its position moves the title.
    Settings::introMusicID = engine::AudioEngine::play2d("title.ogg", true);
    ASSERT_GE(Settings::introMusicID, 0);
    Intro* title = intro(game);
    engine::Sprite* highlight = title->getHighlight();
    step(90);
    EXPECT_LT(highlight->getOpacity(), 255) << "the flash at 0 s fades";
    // The heads change at 10.5 s of music, so 10.4 and 10.6 lie just on either side. The picture
    // depends on the position of the track, not on the frames stepped.
    engine::AudioEngine::setCurrentTime(Settings::introMusicID, 10.4f);
    step();
    EXPECT_TRUE(title->getSecondHead()->isVisible());
    engine::AudioEngine::setCurrentTime(Settings::introMusicID, 10.6f);
    step();
    EXPECT_TRUE(title->getHead()->isVisible());
    EXPECT_FALSE(title->getSecondHead()->isVisible());
    // Looping back to the start: the second head returns and a flash fires.
    step(120);
    engine::AudioEngine::setCurrentTime(Settings::introMusicID, 0.02f);
    step();
    EXPECT_TRUE(title->getSecondHead()->isVisible());
    // One frame after the flash began it has lost little of its 255.
    EXPECT_GT(highlight->getOpacity(), 240);
}

TEST_F(IntroTest, WithoutTitleMusicTheTitleStaysStill) {
    App* game = start(0);
    // The music's first beat has flashed already; from here on nothing drives the title.
    Settings::introMusicID = -1;
    intro(game)->getHighlight()->stopAllActions();
    intro(game)->getHighlight()->setOpacity(255);
    step(60);
    // A flash fades, so an opacity still at 255 after 60 frames shows that none has run.
    EXPECT_EQ(intro(game)->getHighlight()->getOpacity(), 255);
    EXPECT_TRUE(intro(game)->getSecondHead()->isVisible());
}

TEST_F(IntroTest, CloudTextsReachOnlyAnOpenSettingsDialog) {
    App* game = start(0);
    game->onGoogleGameLoaded("3-5", "", "info");  // dropped: nothing open
    // Both flags have to be set before the dialog opens: the save tab depends on them, and with
    // the player signed in, opening the tab at once asks the host for a summary.
    Settings::enableCloudSave = true;
    Settings::isGoogleLoggedIn = true;
    intro(game)->showSetting();
    SettingDialog* dialog = intro(game)->getSettingDialog();
    ASSERT_NE(dialog->getSaveTab(), nullptr);
    tapNode(dialog->getSaveTab());
    EXPECT_TRUE(hostWasAsked("googleLoadSave(0, 0)"));
    game->onGoogleGameLoaded("3-5", "", "info");
    ASSERT_NE(dialog->getSaveDialog(), nullptr);
    EXPECT_NE(dialog->getSaveDialog()->getStageLabel(), nullptr);
}

TEST_F(IntroTest, TheSettingsDialogsCloudCodesBecomeTheirHostRequests) {
    struct Case {
        int code;
        const char* request;
    };
    const Case cases[] = {
        {SettingDialog::CODE_SIGN_IN, "googleSign(true)"},
        {SettingDialog::CODE_SIGN_OUT, "googleSign(false)"},
        {SettingDialog::CODE_CLOUD_SUMMARY, "googleLoadSave(0, 0)"},
        {SettingDialog::CODE_CLOUD_LOAD, "googleApplyLoadSave()"},
        {SettingDialog::CODE_CLOUD_SAVE, "googleManualSave(0, 0)"},
    };
    App* game = start(0);
    for (const Case& c : cases) {
        // The record is emptied for each code so that the comparison below finds exactly one
        // request and no leftovers.
        engine::HostBridge::clearCalls();
        intro(game)->showSetting();
        // The code is sent straight from the dialog, as its buttons would do, which tests the
        // title's handling without needing each button on screen.
        intro(game)->getSettingDialog()->call(c.code, 0);
        step();
        EXPECT_EQ(hostCalls(), std::vector<std::string>{c.request}) << c.code;
        intro(game)->hideSetting();
        step();
    }
    // Saving to the cloud builds a new title.
    EXPECT_EQ(runningName(), "Intro");
    EXPECT_EQ(intro(game)->getSettingDialog(), nullptr);
}

}  // namespace
