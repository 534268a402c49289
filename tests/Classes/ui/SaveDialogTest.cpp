/*
 * Tests the cloud save panel without a real host. The panel reports what it wants as codes through
 * its callback, and the host's answer is fed in through onGoogleGameLoaded as a summary of stage
 * and level with an info text. From that answer and the local progress in GData the panel chooses
 * between offering to load and to save. Tests that tap put the panel on a running screen; the rest
 * only inspect its nodes.
 */
#include "Classes/ui/SaveDialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/ui/ScreenFixture.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

namespace {

constexpr float kW = 390, kH = 379;

class SaveDialogTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The app is started for every test, although many panels are never shown, because texts
        // and progress come from its shared instances.
        start(0);
    }
    /// A signed-in panel whose reports are collected.
    SaveDialog* signedIn() {
        SaveDialog* panel = SaveDialog::create(kW, kH, true);
        panel->setCallback([this](engine::Node*, int code, int) { codes_.push_back(code); });
        return panel;
    }
    // Sets the local side of the comparison: the current stage and the next level in it.
    static void progress(int stage, int next) {
        GData* data = GData::getInstance();
        data->setCurrentStage(stage);
        data->setStageProgress(stage, next);
    }
    std::vector<int> codes_;
};

TEST_F(SaveDialogTest, SignedOutOffersSignInOnceAndIgnoresHostTexts) {
    SaveDialog* panel = SaveDialog::create(kW, kH, false);
    std::vector<int> codes;
    panel->setCallback([&codes](engine::Node*, int code, int) { codes.push_back(code); });
    panel->ready();
    // Signed out, the panel must not ask for a summary, as there is no account to read it from.
    EXPECT_TRUE(codes.empty());
    ASSERT_NE(panel->getSignInButton(), nullptr);
    // Heights are negative because the panel hangs down from its origin: here x is 195 and y is
    // -189.5 - 40 = -229.5.
    EXPECT_EQ(panel->getSignInButton()->getPosition(), engine::Vec2(kW / 2, -kH / 2 - 40));
    panel->onGoogleGameLoaded("3-5", "", "info");
    EXPECT_EQ(panel->getStageLabel(), nullptr);
    EXPECT_EQ(panel->getSaveButton(), nullptr);
}

TEST_F(SaveDialogTest, SignedInAsksForTheSummaryAndWaits) {
    SaveDialog* panel = signedIn();
    panel->ready();
    EXPECT_EQ(codes_, std::vector<int>{SaveDialog::CODE_SUMMARY_WANTED});
    EXPECT_NE(panel->getWaitingLabel(), nullptr);
    // Signing out is held back until the host has answered.
    EXPECT_FALSE(panel->getSignOutButton()->isVisible());
}

TEST_F(SaveDialogTest, SummariesThatAreNotTwoNumbersShowNothingButTheSignOutButton) {
    // Both parts must be plain digits that fit an int, with a single dash between them. 0-0 has
    // that form but is refused as well, so it reads as an empty cloud.
    for (const char* summary :
         {"0-0", "3", "", "a-b", "3-", "-5", "3-5-1", " 3-5", "3--5", "3-5x", "3-+5", "99999999999-1"}) {
        SaveDialog* panel = signedIn();
        panel->onGoogleGameLoaded(summary, "", "info");
        EXPECT_EQ(panel->getWaitingLabel(), nullptr) << summary;
        EXPECT_TRUE(panel->getSignOutButton()->isVisible()) << summary;
        EXPECT_EQ(panel->getSignOutButton()->getPositionX(), kW / 2 - SaveDialog::BUTTON_SPREAD) << summary;
        EXPECT_EQ(panel->getStageLabel(), nullptr) << summary;
        EXPECT_EQ(panel->getSaveButton(), nullptr) << summary;
        EXPECT_EQ(panel->getLoadButton(), nullptr) << summary;
    }
}

TEST_F(SaveDialogTest, ACloudAheadOffersLoadElseSave) {
    struct Case {
        int stage, next;
        bool load;
    };
    // The cloud holds 3-5. Stages are compared first and levels only within the same stage: local
    // 2/9 is behind despite its higher level, 3/4 is behind by one level, and equal progress at
    // 3/5 already offers saving.
    for (const Case& c : {Case{2, 9, true}, Case{3, 4, true}, Case{3, 5, false}, Case{4, 1, false}}) {
        progress(c.stage, c.next);
        SaveDialog* panel = signedIn();
        panel->onGoogleGameLoaded("3-5", "", "Saved yesterday");
        ASSERT_NE(panel->getStageLabel(), nullptr);
        EXPECT_EQ(panel->getStageLabel()->getString(), "Stage 3, Level 5");
        EXPECT_EQ(panel->getInfoLabel()->getString(), "Saved yesterday");
        EXPECT_EQ(panel->getLoadButton() != nullptr, c.load) << c.stage << "/" << c.next;
        // The save button exists in both cases and is merely hidden when loading is offered,
        // whereas the load button is created only when needed.
        EXPECT_EQ(panel->getSaveButton()->isVisible(), !c.load);
        EXPECT_EQ(panel->getSignOutButton()->getPositionX(), c.load ? kW / 2 : kW / 2 - SaveDialog::BUTTON_SPREAD);
    }
}

TEST_F(SaveDialogTest, TextsArrivingAgainReplaceTheSummary) {
    progress(1, 1);
    SaveDialog* panel = signedIn();
    panel->onGoogleGameLoaded("3-5", "", "first");
    // An equal count after the second answer shows that the first summary's nodes were removed and
    // not just covered.
    const size_t children = panel->getChildrenCount();
    panel->onGoogleGameLoaded("2-4", "", "second");
    EXPECT_EQ(panel->getChildrenCount(), children);
    EXPECT_EQ(panel->getStageLabel()->getString(), "Stage 2, Level 4");
    EXPECT_EQ(panel->getInfoLabel()->getString(), "second");
    // An empty cloud after a valid one has to take away the old summary and its load button too.
    panel->onGoogleGameLoaded("0-0", "", "");
    EXPECT_EQ(panel->getStageLabel(), nullptr);
    EXPECT_EQ(panel->getLoadButton(), nullptr);
}

TEST_F(SaveDialogTest, StageNamesFollowTheStoryAndTheLanguage) {
    struct Case {
        int stage, level, phase, language;
        const char* text;
    };
    // Level 11 is the boss level. Stage 6, level 1 has its own name in phase 9 but not in phase
    // 10, and stage 8 names its level only for the boss.
    const Case cases[] = {
        {6, 1, 9, 0, "Mysterious Forrest"},
        {6, 1, 9, 1, "Hutan Misterius"},
        {6, 1, 10, 0, "Stage 6, Level 1"},
        {2, 11, 0, 0, "Stage 2, Boss Level"},
        {2, 11, 0, 1, "Tahap 2, Level Bos"},
        {8, 11, 0, 0, "Colosseum, Boss Level"},
        {8, 3, 0, 0, "Colosseum"},
        {9, 2, 0, 0, "???, Level 2"},
        {6, 11, 0, 0, "Stage 6, Boss Level"},
    };
    for (const Case& c : cases) {
        // Phase and language are shared state and would carry over from the row before, so each
        // row sets both.
        GData::getInstance()->setPhase(c.phase);
        Lang::getInstance()->setLang(c.language);
        EXPECT_EQ(SaveDialog::stageText(c.stage, c.level), c.text) << c.stage << "-" << c.level;
    }
}

TEST_F(SaveDialogTest, SavingHidesTheSummaryAndReportsOnce) {
    progress(3, 5);
    SaveDialog* panel = signedIn();
    screen()->addOverlayChild(panel);
    // The panel reaches 379 down from its origin, so at 400 it ends at 21 and its buttons stay on
    // the screen where taps can hit them.
    panel->setPosition(100, 400);
    panel->onGoogleGameLoaded("3-5", "", "info");
    tapNode(panel->getSaveButton());
    EXPECT_EQ(codes_, std::vector<int>{SaveDialog::CODE_SAVE});
    EXPECT_FALSE(panel->getStageLabel()->isVisible());
    EXPECT_FALSE(panel->getSignOutButton()->isVisible());
    EXPECT_EQ(panel->getWaitingLabel()->getString(), "..please wait..");
    // With touch switched off, a second tap cannot report the save again.
    EXPECT_FALSE(panel->getSaveButton()->isTouchEnabled());
}

TEST_F(SaveDialogTest, LoadAndSignOutReportTheirCodes) {
    progress(1, 1);
    SaveDialog* panel = signedIn();
    screen()->addOverlayChild(panel);
    panel->setPosition(100, 400);
    panel->onGoogleGameLoaded("3-5", "", "info");
    tapNode(panel->getLoadButton());
    // Choosing to load leaves the sign-out button usable, so both codes arrive in the order of the
    // taps.
    tapNode(panel->getSignOutButton());
    EXPECT_EQ(codes_, (std::vector<int>{SaveDialog::CODE_LOAD, SaveDialog::CODE_SIGN_OUT}));
}

}  // namespace
