/*
 * Checks the difficulty choice by tapping it on a running screen. Each test opens the dialog with
 * the bonuses 10, 25 and 60 and compares what it shows or what it reports through its callback.
 * The reports gather in a list the fixture owns, while sounds are counted from the audio engine's
 * log, which has to be cleared before the taps that matter.
 */
#include "Classes/ui/DifficultySelect.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/ui/ButtonCheck.h"
#include "Classes/ui/ScreenFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"

namespace {

int buttonSounds() {
    int count = 0;
    for (const std::string& line : engine::AudioEngine::getCallLog()) {
        // rfind() from position 0 matches only at the start of the line, so just the play calls
        // that mention a button count.
        if (line.rfind("play2d", 0) == 0 && line.find("button") != std::string::npos) ++count;
    }
    return count;
}

class DifficultySelectTest : public ScreenFixture {
protected:
    DifficultySelect* open(int language) {
        start(language);
        DifficultySelect* dialog = DifficultySelect::create(10, 25, 60);
        dialog->setPosition(480, 270);
        dialog->setCallback([this](engine::Node*, int code, int arg) { reports_.push_back({code, arg}); });
        screen()->addOverlayChild(dialog);
        step();
        return dialog;
    }
    std::vector<std::pair<int, int>> reports_;
};

TEST_F(DifficultySelectTest, OpensOnNormalAndAChoiceMovesTheCheckAndTheBonus) {
    DifficultySelect* dialog = open(0);
    EXPECT_EQ(dialog->getTitleLabel()->getString(), "Difficulty Level");
    EXPECT_FALSE(dialog->getCloseButton()->isVisible());
    EXPECT_EQ(dialog->getSelected(), 1);
    EXPECT_TRUE(dialog->getChoice(1)->isChecked());
    EXPECT_EQ(dialog->getValueLabel()->getString(), "25");

    engine::AudioEngine::clearCallLog();
    tapNode(dialog->getChoice(1));
    EXPECT_EQ(buttonSounds(), 0) << "the checked choice does nothing";
    EXPECT_TRUE(dialog->getChoice(1)->isChecked());

    tapNode(dialog->getChoice(2));
    EXPECT_EQ(buttonSounds(), 1);
    EXPECT_EQ(dialog->getSelected(), 2);
    EXPECT_TRUE(dialog->getChoice(2)->isChecked());
    EXPECT_FALSE(dialog->getChoice(1)->isChecked());
    EXPECT_FALSE(dialog->getChoice(0)->isChecked());
    EXPECT_EQ(dialog->getValueLabel()->getString(), "60");
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DifficultySelectTest, OkReportsTheIndexNeverTheBonus) {
    DifficultySelect* dialog = open(0);
    // The same dialog answers Ok three times, so a report does not close it to further presses.
    for (int index : {0, 2, 1}) {
        dialog->setSelected(index);
        tapNode(dialog->getOkButton());
    }
    // The code stays 1 and the argument is the index: the last choice gives {1, 2}, not its bonus
    // of 60.
    EXPECT_EQ(reports_, (std::vector<std::pair<int, int>>{{1, 0}, {1, 2}, {1, 1}}));
}

TEST_F(DifficultySelectTest, OnlyTheTitleAndTheFirstChoiceAreTranslated) {
    DifficultySelect* dialog = open(1);
    EXPECT_EQ(dialog->getTitleLabel()->getString(), "Tingkat Kesulitan");
    const char* names[] = {"Cemen", "Normal", "PRO"};
    for (int i = 0; i < DifficultySelect::CHOICES; ++i) {
        EXPECT_EQ(static_cast<engine::Label*>(child(dialog->getChoice(i), "text"))->getString(), names[i]);
    }
}

}  // namespace
