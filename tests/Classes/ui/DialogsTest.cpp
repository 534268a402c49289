// The dialog bases and the level's outcome, pause and gift dialogs, shown
// in a running screen and driven by taps on their buttons.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/ui/Dialog.h"
#include "Classes/ui/DialogBox.h"
#include "Classes/ui/DialogCompleted.h"
#include "Classes/ui/FailedDialog.h"
#include "Classes/ui/GiftDialog.h"
#include "Classes/ui/ItemConfirmation.h"
#include "Classes/ui/ItemCounter.h"
#include "Classes/ui/PauseDialog.h"
#include "Classes/ui/SuccessDialog.h"
#include "Classes/ui/SuccessDialogDK.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "tests/framework/ui/UiFixture.h"

namespace {

using Report = std::pair<int, int>;

// Keeps one list of reports for the whole test. The callback that show() installs appends to it,
// tap() and seconds() move the game on, and the test compares the list afterwards. Tests that show
// several dialogs in turn clear the list between rounds.
class DialogsTest : public UiFixture {
protected:
    void SetUp() override {
        // The base comes first; then the game data and the settings are reset, so that no value
        // set by an earlier test reaches this one.
        UiFixture::SetUp();
        GData::destroyInstance();
        Settings::restoreDefaults();
    }
    void TearDown() override {
        Settings::restoreDefaults();
        GData::destroyInstance();
        // The language is dropped too, since some tests pick one with setLang().
        Lang::destroyInstance();
    }
    /// Shows the dialog at the window centre and records its reports.
    template <typename T>
    T* show(T* dialog) {
        dialog->setPosition(480, 270);
        // Set before the dialog joins the screen, so a report made while it is being added would
        // be recorded as well. The sending node is ignored.
        dialog->setCallback([this](engine::Node*, int code, int arg) { reports.emplace_back(code, arg); });
        screen->getOverlayLayer()->addChild(dialog);
        return dialog;
    }
    // Sends a tap to the screen point of the button and runs one frame. A button's position is in
    // its parent's space, so the parent converts it. A null or detached button gives false and no
    // tap. True means only that the tap was sent, not that the button answered; hidden and spent
    // buttons are tapped on purpose.
    bool tap(engine::Node* button) {
        if (!button || !button->getParent()) return false;
        driver.tap(button->getParent()->convertToWorldSpace(button->getPosition()));
        driver.step(1, FRAME);
        return true;
    }
    // Adding 0.5 rounds to the nearest whole frame. Without it the cast would cut a quotient such
    // as 17.99 down to 17 and the wait would end a frame early.
    void seconds(float s) { driver.step(static_cast<int>(s / FRAME + 0.5f), FRAME); }

    std::vector<Report> reports;
};

// --- bases --------------------------------------------------------------------------------------

TEST_F(DialogsTest, TheCloseButtonReportsOnceButCloseAlwaysReports) {
    DialogBox* box = show(DialogBox::create("Hello", 400, 300));
    tap(box->getCloseButton());
    // The second tap must add nothing; the list still holds a single {0, 0}.
    tap(box->getCloseButton());
    EXPECT_EQ(reports, (std::vector<Report>{{0, 0}}));
    box->showCloseButton(false);
    // Called directly, with the button hidden and already used up, close() still reports and
    // brings the count to 2.
    box->close();
    EXPECT_EQ(reports.size(), 2u);
    box->setTitle("Bye");
    EXPECT_EQ(box->getTitleLabel()->getString(), "Bye");
}

TEST_F(DialogsTest, TitleAndCloseButtonKeepTheirPlaceForAnySize) {
    const engine::Size sizes[] = {{530, 380}, {604, 456}, {300, 200}};
    for (const engine::Size& size : sizes) {
        DialogBox* box = DialogBox::create("T", size.width, size.height);
        // Positions count from the middle of the box. For 530 x 380 the title stands at (-265 +
        // 218, 190 - 27) = (-47, 163) and the close button at (265, 150), so both keep their
        // distance from the top, the title from the left edge and the button from the right.
        EXPECT_FLOAT_EQ(box->getTitleLabel()->getPositionX(), -size.width / 2 + 218);
        EXPECT_FLOAT_EQ(box->getTitleLabel()->getPositionY(), size.height / 2 - 27);
        EXPECT_FLOAT_EQ(box->getCloseButton()->getPositionX(), size.width / 2);
        EXPECT_FLOAT_EQ(box->getCloseButton()->getPositionY(), size.height / 2 - 40);
    }
}

TEST_F(DialogsTest, APanelWithOneOrTwoButtonsAnswersByPosition) {
    // Without a function to answer to, no panel is made.
    EXPECT_EQ(Dialog::create(nullptr), nullptr);
    std::vector<int> answers;
    Dialog* one = Dialog::create([&answers](int a) { answers.push_back(a); });
    one->setPosition(480, 270);
    // An empty second text leaves one button, in the middle, which answers 0.
    one->addButtons("Yes", "");
    screen->getOverlayLayer()->addChild(one);
    driver.tap(engine::Vec2(480, 270 - 134));
    driver.step(1, FRAME);
    EXPECT_EQ(answers, std::vector<int>{0});
    // Both panels use the same spot, so the first leaves before the second is shown.
    one->removeFromParent();

    Dialog* two = Dialog::create([&answers](int a) { answers.push_back(a); });
    two->setPosition(480, 270);
    two->addButtons("Yes", "No");
    screen->getOverlayLayer()->addChild(two);
    driver.tap(engine::Vec2(480 - 150, 270 - 134));
    driver.step(1, FRAME);
    driver.tap(engine::Vec2(480 + 150, 270 - 134));
    driver.step(1, FRAME);
    // The list is shared by both panels: 0 from the single button, then 1 from the left button at
    // x 330 and 0 from the right one at x 630.
    EXPECT_EQ(answers, (std::vector<int>{0, 1, 0}));
}

TEST_F(DialogsTest, TheCompletedPanelIsTitledAndAnswersOnlyFromItsOneButton) {
    EXPECT_EQ(DialogCompleted::create(nullptr), nullptr);
    std::vector<int> answers;
    DialogCompleted* panel = DialogCompleted::create([&answers](int a) { answers.push_back(a); });
    ASSERT_NE(panel, nullptr);
    panel->setPosition(480, 270);
    screen->getOverlayLayer()->addChild(panel);
    std::vector<std::string> titles;
    std::vector<engine::ui::Button*> buttons;
    // The title and the button are looked up by type among the direct children, so a further label
    // or button on the panel would fail the checks below.
    for (engine::Node* child : panel->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) titles.push_back(label->getString());
        if (auto* button = dynamic_cast<engine::ui::Button*>(child)) buttons.push_back(button);
    }
    EXPECT_EQ(titles, std::vector<std::string>{"Completed"});
    // Stops the test here if the count is wrong, because buttons[0] is read next.
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->getTitleText(), "Ok");
    EXPECT_EQ(buttons[0]->getPosition(), engine::Vec2(0, -134));
    // Where a second button would stand there is none.
    driver.tap(engine::Vec2(480 - 150, 270 - 134));
    driver.step(1, FRAME);
    EXPECT_TRUE(answers.empty());
    driver.tap(engine::Vec2(480, 270 - 134));
    driver.step(1, FRAME);
    EXPECT_EQ(answers, std::vector<int>{0});
}

TEST_F(DialogsTest, TextButtonsHaveTheirSkinFontAndNineSlice) {
    engine::ui::Button* made[] = {Settings::createButton("A"), Settings::createButton2("B"),
                                  Settings::createButton3("C")};
    // One set of expectations serves all three factories; a null button ends the test before it is
    // used.
    for (engine::ui::Button* button : made) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isScale9Enabled());
        EXPECT_EQ(button->getCapInsets().size.width, 16);
        EXPECT_FLOAT_EQ(button->getTitleFontSize(), 32);
        EXPECT_EQ(button->getTitleFontName(), "fonts/Loosey Sans.otf");
        // Wide enough to be pressed even without its skin picture.
        EXPECT_GT(button->getContentSize().width, button->getTitleLabel()->getContentSize().width);
    }
}

// --- failure dialog -------------------------------------------------------------------------------

std::vector<PickableData> bagOf(std::initializer_list<std::pair<int, int>> counts) {
    // Writes each pair of id and count out as single entries: {{food, 3}, {kame, 1}} becomes a bag
    // of four.
    std::vector<PickableData> bag;
    for (const auto& [id, n] : counts) {
        for (int i = 0; i < n; ++i) bag.emplace_back(id);
    }
    return bag;
}

TEST_F(DialogsTest, TheRewardOfferFollowsTheStrategyTheStageAndTheBag) {
    struct Row {
        const char* name;
        int strategy;
        int stage;
        int level;
        std::vector<PickableData> bag;
        bool checkPoint;
        // The id of the item expected on offer, 0 for no offer.
        int reward;
    };
    const int food = PickableItem::FOOD;
    const int kame = PickableItem::KAME;
    const int cemi = FailedDialog::ITEM_CEMI;
    // Neighbouring rows differ by little, to pin the limits. With two food in the bag stage 1
    // offers food, with three nothing. At stage 3 three food and one kame bring kame; a second
    // kame moves the offer on to cemi, but only with a checkpoint and none carried yet.
    const Row rows[] = {
        {"strategy 0", 0, 1, 1, {}, true, 0},
        {"stage 1, 2 food", 1, 1, 1, bagOf({{food, 2}}), true, food},
        {"stage 1, 3 food", 1, 1, 1, bagOf({{food, 3}}), true, 0},
        {"empty bag", 1, 3, 1, {}, false, food},
        {"stage 3, shells next", 1, 3, 1, bagOf({{food, 3}, {kame, 1}}), false, kame},
        {"stage 3, cemi with a checkpoint", 1, 3, 1, bagOf({{food, 3}, {kame, 2}}), true, cemi},
        {"stage 3, no checkpoint", 1, 3, 1, bagOf({{food, 3}, {kame, 2}}), false, 0},
        {"stage 3, cemi carried", 1, 3, 1, bagOf({{food, 3}, {kame, 2}, {cemi, 1}}), true, 0},
        {"a full bag of 9", 1, 3, 1, bagOf({{99, 9}}), true, 0},
        {"level 11", 1, 3, 11, {}, true, 0},
        {"stage 0", 1, 0, 1, {}, true, 0},
        // A host value other than 0 and 1 is the plain strategy.
        {"strategy 7", 7, 3, 1, {}, true, 0},
        {"strategy -1", -1, 3, 1, {}, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings::adsStrategy = row.strategy;
        // Ready for every row, so a missing offer comes from the row's own values.
        Settings::videoReady = true;
        reports.clear();
        // Two lives are left and no coins are held, so retry is shown, mirrored by quit at the
        // same distance from the middle.
        FailedDialog* dialog = show(FailedDialog::create(2, row.stage, row.level, row.bag, 0, row.checkPoint));
        EXPECT_EQ(dialog->getRewardPickableID(), row.reward);
        EXPECT_EQ(dialog->haveVideoButton(), row.reward != 0);
        ASSERT_NE(dialog->getRetryButton(), nullptr);
        EXPECT_TRUE(dialog->getRetryButton()->isVisible());
        EXPECT_FLOAT_EQ(dialog->getRetryButton()->getPositionX(), 143);
        EXPECT_FLOAT_EQ(dialog->getQuitButton()->getPositionX(), -143);
        EXPECT_FLOAT_EQ(dialog->getQuitButton()->getPositionY(), -145);
        tap(dialog->getRetryButton());
        tap(dialog->getQuitButton());
        // Retry carries 2 as its argument when a reward is on offer and 0 otherwise; the "empty
        // bag" row gives {1, 2}, "stage 0" gives {1, 0}. Quit is still answered after retry.
        EXPECT_EQ(reports, (std::vector<Report>{{1, row.reward ? 2 : 0}, {2, 0}}));
        dialog->removeFromParent();
    }
}

TEST_F(DialogsTest, WithoutLivesTheContinueIsByVideoForCoinsOrNotAtAll) {
    struct Row {
        const char* name;
        bool video;
        int cost;
        int coins;
        int continueCode;  // 0: no continue, the quit button alone in the middle
        const char* firstLine;
    };
    // A ready video is offered even to a player with no coins. Otherwise the coins must cover the
    // cost: 25 of 25 will do, 24 will not.
    const Row rows[] = {
        {"video", true, 25, 0, 3, "Watch a Video"},
        {"exactly the cost", false, 25, 25, 5, "Pay 25 coins"},
        {"one coin short", false, 25, 24, 0, nullptr},
        // A negative cost from the host is no cost at all.
        {"negative cost", false, -10, 0, 5, "Pay 0 coins"},
    };
    // The first lines are compared as English text, so the language is fixed.
    Lang::getInstance()->setLang(0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings::videoReady = row.video;
        Settings::retryCPCoinCost = row.cost;
        reports.clear();
        FailedDialog* dialog = show(FailedDialog::create(0, 2, 1, {}, row.coins, true));
        EXPECT_FALSE(dialog->getRetryButton()->isVisible());
        tap(dialog->getQuitButton());
        // With no lives left quit reports 1 as its argument, where it reports 0 while lives
        // remain.
        EXPECT_EQ(reports.back(), Report(2, 1));
        EXPECT_EQ(dialog->haveVideoButton(), row.video);
        if (row.continueCode == 0) {
            EXPECT_EQ(dialog->getContinueButton(), nullptr);
            EXPECT_FLOAT_EQ(dialog->getQuitButton()->getPositionX(), 0);
        } else {
            // tap() passes over a null button quietly, so its absence has to be caught here.
            ASSERT_NE(dialog->getContinueButton(), nullptr);
            tap(dialog->getContinueButton());
            EXPECT_EQ(reports.back(), Report(row.continueCode, 0));
            bool found = false;
            for (engine::Node* child : dialog->getChildren()) {
                auto* label = dynamic_cast<engine::Label*>(child);
                // The row without a continue has a null firstLine; it takes the other branch, as a
                // string must not be compared with a null pointer.
                found = found || (label && label->getString() == row.firstLine);
            }
            EXPECT_TRUE(found);
        }
        dialog->removeFromParent();
    }
}

TEST_F(DialogsTest, TheVideoContinueTurnsFreeFiveSecondsAfterItsPress) {
    Settings::videoReady = true;
    FailedDialog* dialog = show(FailedDialog::create(0, 2, 1, {}, 0, true));
    tap(dialog->getContinueButton());
    seconds(4.8f);
    EXPECT_TRUE(Settings::videoReady);
    // This press, at about 4.8 s, still reports the video code 3 and does not start the five
    // seconds again: 0.3 s later the video is no longer ready, and the next press reports 6.
    tap(dialog->getContinueButton());
    seconds(0.3f);
    EXPECT_FALSE(Settings::videoReady);
    tap(dialog->getContinueButton());
    EXPECT_EQ(reports, (std::vector<Report>{{3, 0}, {3, 0}, {6, 0}}));
}

// --- success dialog -------------------------------------------------------------------------------

TEST_F(DialogsTest, TheSuccessDialogCountsTheCoinsAndTheBonusThenOffersContinue) {
    SuccessDialog* dialog = show(SuccessDialog::create(100, 20));
    seconds(1.05f);
    EXPECT_EQ(dialog->getShownCoins(), 100);
    seconds(2.7f);  // 3.75 s: the bonus count restarts halfway
    // Half of the new total of 100 + 20 is 60; the range leaves room for a few frames of counting.
    EXPECT_GE(dialog->getShownCoins(), 60);
    EXPECT_LT(dialog->getShownCoins(), 70);
    seconds(1.1f);
    EXPECT_EQ(dialog->getShownCoins(), 120);
    EXPECT_EQ(dialog->getCoins(), 120);
    // Not before the dance time + 0.1 s (5.1 s with a bonus).
    tap(dialog->getContinueButton());
    EXPECT_TRUE(reports.empty());
    // Brings the time to about 5.25 s, past the 5.1 s limit.
    seconds(0.4f);
    tap(dialog->getContinueButton());
    EXPECT_EQ(reports, (std::vector<Report>{{0, 0}}));
    EXPECT_EQ(dialog->getOffer(), nullptr);
}

// The count-up shows on the framed HUD counter with the coin icon, which
// then moves down to its resting place.
TEST_F(DialogsTest, TheSuccessDialogCountsOnAFramedCoinCounter) {
    SuccessDialog* dialog = show(SuccessDialog::create(45, 0));
    ItemCounter* counter = dialog->getCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getParent(), dialog);
    EXPECT_EQ(counter->getPosition(), engine::Vec2(0, -26));
    ASSERT_NE(counter->getFrame(), nullptr);
    EXPECT_EQ(counter->getContentSize(), counter->getFrame()->getContentSize());
    seconds(0.5f);
    // Half of 45 is 22.5, so 16 to 29 passes. A label that is not a number makes stoi throw and
    // fails the test.
    const int halfway = std::stoi(counter->getLabel()->getString());
    EXPECT_GT(halfway, 15);
    EXPECT_LT(halfway, 30);
    seconds(2.0f);
    EXPECT_EQ(counter->getLabel()->getString(), "45");
    EXPECT_NEAR(counter->getPosition().y, -70, 0.01f);
}

TEST_F(DialogsTest, TheDoubleCoinsOfferPaysOnceAndChangesTheContinueCode) {
    Settings::videoReady = true;
    SuccessDialog* dialog = show(SuccessDialog::create(30, 0));
    seconds(3.4f);
    EXPECT_EQ(dialog->getOffer(), nullptr);
    seconds(1.5f);
    // The offer is absent at 3.4 s and there by 4.9 s.
    ASSERT_NE(dialog->getOffer(), nullptr);
    tap(dialog->getOffer()->getButton());
    EXPECT_EQ(reports, (std::vector<Report>{{1001, 0}}));
    // The tap only reports 1001; the coins double when doubleCoins() is called, as the test does
    // here. A second call is refused, so 30 becomes 60 and never 120.
    EXPECT_TRUE(dialog->doubleCoins());
    EXPECT_FALSE(dialog->doubleCoins());
    EXPECT_FALSE(dialog->getOffer()->isVisible());
    seconds(1.1f);
    EXPECT_EQ(dialog->getCoins(), 60);
    EXPECT_EQ(dialog->getShownCoins(), 60);
    tap(dialog->getContinueButton());
    // After the doubling continue reports 1000 in place of 0.
    EXPECT_EQ(reports.back(), Report(1000, 0));
}

// --- pause, gift and item confirmation ------------------------------------------------------------

TEST_F(DialogsTest, ThePauseDialogsButtonsAndTheDebugFinish) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        Settings::debug = debug;
        reports.clear();
        PauseDialog* dialog = show(PauseDialog::create());
        EXPECT_EQ(dialog->getTitleLabel()->getString(), "Paused");
        EXPECT_EQ(dialog->hasFinishButton(), debug);
        tap(dialog->getResumeButton());
        tap(dialog->getCloseButton());
        // Tapped in both rounds, but with debug off it must add no report.
        tap(dialog->getFinishButton());
        // Quit is the last press the dialog takes.
        tap(dialog->getQuitButton());
        tap(dialog->getQuitButton());
        tap(dialog->getResumeButton());
        tap(dialog->getCloseButton());
        // Resume and close report the same {0, 0}. The three taps after quit add nothing, so the
        // list ends with 101.
        std::vector<Report> expected = {{0, 0}, {0, 0}};
        if (debug) expected.emplace_back(102, 0);
        expected.emplace_back(101, 0);
        EXPECT_EQ(reports, expected);
        dialog->setNegativeLabel("Leave");
        EXPECT_EQ(dialog->getQuitButton()->getTitleText(), "Leave");
        dialog->removeFromParent();
    }
}

TEST_F(DialogsTest, TheGiftShowsItsItemOnceAfterTheRoll) {
    Lang::getInstance()->setLang(0);
    GiftDialog* gift = show(GiftDialog::create("Lamp", "images/lamp.png"));
    EXPECT_EQ(gift->getTitleLabel()->getString(), "Gift");
    seconds(1.9f);
    // The roll is still going at 1.9 s and over by 2.2 s; a tap on the hidden button in between
    // reports nothing.
    EXPECT_EQ(gift->getRollState(), GiftDialog::ROLLING);
    EXPECT_FALSE(gift->getOkButton()->isVisible());
    tap(gift->getOkButton());
    EXPECT_TRUE(reports.empty());
    seconds(0.3f);
    EXPECT_EQ(gift->getRollState(), GiftDialog::SHOWN);
    seconds(1);
    tap(gift->getOkButton());
    EXPECT_EQ(reports, (std::vector<Report>{{101, 0}, {102, 0}}));

    reports.clear();
    ItemConfirmation* confirm = show(ItemConfirmation::create("Item", "images/lamp.png", "Use it?"));
    engine::ui::Button* ok = confirm->getOkButton();
    // The lower edge of the button, its middle less half its height, lies 20 points above the
    // bottom of a box 456 high: -228 + 20 = -208.
    EXPECT_FLOAT_EQ(ok->getPositionY() - ok->getContentSize().height / 2, -456.0f / 2 + 20);
    tap(ok);
    tap(confirm->getCloseButton());
    EXPECT_EQ(reports, (std::vector<Report>{{1001, 0}, {0, 0}}));
}

}  // namespace
