/*
 * Drives the settings dialog by taps, and checks both what it shows and what it passes on to the
 * stored data, the language, the sound player and the host. Most tests open it through the title,
 * which owns it and acts on its reports; tests about the layout alone create it directly. Settings
 * that shape the dialog are set before it is created or opened, and nodes inside the content are
 * looked up by name, since changing tabs replaces them.
 */
#include "Classes/ui/SettingDialog.h"

#include <gtest/gtest.h>

#include "Classes/ui/Intro.h"
#include "Classes/ui/SaveDialog.h"
#include "Classes/ui/ScreenFixture.h"
#include "Classes/ui/SettingDialogCredits.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

namespace {

class SettingDialogTest : public ScreenFixture {
protected:
    /// The title with its settings dialog open.
    SettingDialog* open(int language = 0) {
        // The title must be running before it can show the dialog, and the step lets one frame
        // pass before a test taps. The pointer belongs to the title and is of no use after the
        // dialog is closed.
        App* game = start(language);
        game->getIntro()->showSetting();
        step();
        return game->getIntro()->getSettingDialog();
    }
};

TEST_F(SettingDialogTest, TabsAreStackedDownTheRightWithTheSaveTabOnlyForCloudSaves) {
    for (bool cloud : {true, false}) {
        Settings::enableCloudSave = cloud;
        auto* dialog = SettingDialog::create(604, 448);
        EXPECT_EQ(dialog->getContentSize().width, SettingDialog::WIDTH);
        EXPECT_EQ(dialog->getContentSize().height, SettingDialog::HEIGHT);
        const float first = SettingDialog::HEIGHT / 2 - SettingDialog::FIRST_TAB_BELOW_TOP;
        EXPECT_EQ(dialog->getSettingTab()->getPositionY(), first);
        EXPECT_EQ(dialog->getSaveTab() != nullptr, cloud);
        // The credit tab moves up into the save tab's place when there is none: two spacings below
        // the first tab with cloud saves, one without.
        EXPECT_EQ(dialog->getCreditTab()->getPositionY(), first - SettingDialog::TAB_SPACING * (cloud ? 2 : 1));
        EXPECT_EQ(dialog->getCurrentTab(), dialog->getSettingTab());
        EXPECT_EQ(dialog->getTitleLabel()->getString(), "Settings");
    }
}

TEST_F(SettingDialogTest, MuteIsStoredAndReachesTheSoundPlayerAndTwiceBringsTheSoundBack) {
    SettingDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->getSoundOn()->isVisible());
    tapNode(child(dialog->getContent(), "sound"));
    EXPECT_TRUE(GData::getInstance()->isMuted());
    EXPECT_EQ(MediaMap::getInstance()->getSoundScale(), 0.0f);
    EXPECT_EQ(MediaMap::getInstance()->getMusicScale(), 0.0f);
    EXPECT_TRUE(dialog->getSoundOff()->isVisible());
    EXPECT_FALSE(dialog->getSoundOn()->isVisible());
    // The same button works both ways, so the stored flag, the scales and the two pictures have to
    // change together.
    tapNode(child(dialog->getContent(), "sound"));
    EXPECT_FALSE(GData::getInstance()->isMuted());
    EXPECT_EQ(MediaMap::getInstance()->getSoundScale(), 1.0f);
    EXPECT_TRUE(dialog->getSoundOn()->isVisible());
}

TEST_F(SettingDialogTest, AFlagStoresAndAppliesTheLanguageAndMovesTheHighlight) {
    SettingDialog* dialog = open(0);
    engine::Node* highlight = child(dialog->getContent(), "flag highlight");
    EXPECT_EQ(highlight->getPositionX(), SettingDialog::FLAG_EN_X);
    tapNode(child(dialog->getContent(), "flag id"));
    EXPECT_EQ(GData::getInstance()->getLanguage(), 1);
    EXPECT_EQ(Lang::getInstance()->getLang(), 1);
    // Looked up again, so that the check does not depend on the old node having outlived the
    // change of language.
    highlight = child(dialog->getContent(), "flag highlight");
    EXPECT_EQ(highlight->getPositionX(), SettingDialog::FLAG_ID_X);
    EXPECT_TRUE(highlight->isVisible());
}

TEST_F(SettingDialogTest, NoFlagHighlightWhileNoLanguageWasChosen) {
    start(0);
    // Cleared after the start, because `start` stores a language of 0 or more only, and the normal
    // title needs one.
    GData::getInstance()->setLanguage(-1);
    auto* dialog = SettingDialog::create(0, 0);
    EXPECT_FALSE(child(dialog->getContent(), "flag highlight")->isVisible());
}

TEST_F(SettingDialogTest, PressingTheCurrentTabRebuildsNothing) {
    SettingDialog* dialog = open();
    engine::Node* sound = child(dialog->getContent(), "sound");
    tapNode(dialog->getSettingTab());
    // The same pointer shows that the content was left alone, as a rebuild would have put a new
    // node there.
    EXPECT_EQ(child(dialog->getContent(), "sound"), sound);
    tapNode(dialog->getCreditTab());
    EXPECT_EQ(dialog->getTitleLabel()->getString(), "Credits");
    EXPECT_EQ(dialog->getTabHighlight()->getPositionY(), dialog->getCreditTab()->getPositionY());
    EXPECT_EQ(child(dialog->getContent(), "sound"), nullptr);
    // Back to the settings: the credits and their touch handling are gone.
    tapNode(dialog->getSettingTab());
    EXPECT_NE(child(dialog->getContent(), "sound"), nullptr);
    // A tap in the middle of the screen, where the credits were. Nothing is expected of it except
    // that no touch handler of the removed panel answers.
    tap(480, 270);
    step();
}

TEST_F(SettingDialogTest, ThePrivacyPageIsTheFixedHttpsAddress) {
    SettingDialog* dialog = open();
    tapNode(child(dialog->getContent(), "privacy"));
    EXPECT_TRUE(hostWasAsked(std::string("openURL(") + Settings::PRIVACY_POLICY_URL + ")"));
    // `rfind` from position 0 can match at the very start only, so this asks whether the address
    // begins with the prefix.
    EXPECT_EQ(std::string(Settings::PRIVACY_POLICY_URL).rfind("https://", 0), 0u);
}

TEST_F(SettingDialogTest, TheCloseButtonReportsOnceAndTheTitleClosesAndFlushes) {
    SettingDialog* dialog = open();
    tapNode(child(dialog->getContent(), "sound"));
    engine::ui::Button* close = dialog->getCloseButton();
    close->retain();  // the dialog goes at the end of the frame
    tapNode(close);
    // The button is switched off by its first press, which keeps a second one from reporting
    // again. It can be read here because of the `retain` above.
    EXPECT_FALSE(close->isTouchEnabled());
    close->release();
    EXPECT_EQ(app->getIntro()->getSettingDialog(), nullptr);
    // Dropping the instance makes the next `getInstance` start from what was stored, so the mute
    // set before closing is read back and not just remembered.
    GData::destroyInstance();
    EXPECT_TRUE(GData::getInstance()->isMuted());
}

TEST_F(SettingDialogTest, TheCloudPanelsCodesReachTheHostThroughTheTitle) {
    // Both flags are set before the dialog opens, so that it has a save tab and the panel comes up
    // in its signed-out form.
    Settings::enableCloudSave = true;
    Settings::isGoogleLoggedIn = false;
    SettingDialog* dialog = open();
    tapNode(dialog->getSaveTab());
    SaveDialog* panel = dialog->getSaveDialog();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(dialog->getTitleLabel()->getString(), "Save");
    tapNode(panel->getSignInButton());
    EXPECT_TRUE(hostWasAsked("googleSign(true)"));
    EXPECT_FALSE(panel->getSignInButton()->isTouchEnabled());
    // Texts for the signed-out form are ignored; after a tab switch the old
    // panel is forgotten.
    dialog->onGoogleGameLoaded("3-5", "", "x");
    EXPECT_EQ(panel->getStageLabel(), nullptr);
    // From here on `panel` must not be used, as its tab has been replaced.
    tapNode(dialog->getCreditTab());
    EXPECT_EQ(dialog->getSaveDialog(), nullptr);
}

}  // namespace
