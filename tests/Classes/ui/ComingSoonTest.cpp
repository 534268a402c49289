/*
 * Runs the coming-soon screen inside a started game and checks its balloon text in both languages,
 * the rate button and the ways back. Every test reaches the screen through stage 2, so that there
 * is a stage to return to. Tests that loop over cases tear the fixture down and set it up again
 * after each one, because a case needs a newly started game.
 */
#include "Classes/ui/ComingSoon.h"

#include <gtest/gtest.h>

#include "Classes/ui/ScreenFixture.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"

namespace {

class ComingSoonTest : public ScreenFixture {
protected:
    ComingSoon* show(int language) {
        App* game = start(language);
        game->showStage(2);
        step();
        game->showComingSoon();
        step();
        return game->getComingSoon();
    }
};

TEST_F(ComingSoonTest, TheBalloonTextSitsAtTheTopOfTheFlippedBalloonInTheChosenLanguage) {
    for (int language : {0, 1}) {
        ComingSoon* screen = show(language);
        ASSERT_NE(screen, nullptr);
        engine::Node* balloon = child(screen->getOverlayLayer(), "balloon");
        auto* text = static_cast<engine::Label*>(child(screen->getOverlayLayer(), "text"));
        EXPECT_EQ(balloon->getScaleY(), -1);
        // A scale of -1 turns the balloon upside down, so the top is taken from its bounding box
        // and not from its own height.
        EXPECT_EQ(text->getPositionY(), balloon->getBoundingBox().getMaxY() - ComingSoon::TEXT_BELOW_TOP);
        // Searching backwards from position 0 can only match at the start, so this checks the
        // beginning of the text.
        EXPECT_EQ(text->getString().rfind(language == 1 ? "Hai Manusia.." : "Dear Human ..", 0), 0u);
        EXPECT_EQ(screen->getRateButton()->getTitleText(), language == 1 ? "Yuuk.." : "OK");
        TearDown();
        SetUp();
    }
}

TEST_F(ComingSoonTest, RateOpensTheFixedStorePageEachTimeAndTheScreenStays) {
    ComingSoon* screen = show(0);
    tapNode(screen->getRateButton());
    tapNode(screen->getRateButton());
    int opened = 0;
    for (const std::string& call : hostCalls()) {
        // Other host calls may be recorded too, so only exact matches are counted.
        if (call == std::string("openURL(") + Settings::STORE_URL + ")") ++opened;
    }
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(runningName(), "ComingSoon");
}

TEST_F(ComingSoonTest, TheBackButtonOrAnyKeyReturnsToTheStage) {
    for (bool byKey : {false, true}) {
        ComingSoon* screen = show(0);
        if (byKey) {
            driver_->keyPressed(engine::EventKeyboard::KeyCode::KEY_A);
            step();
        } else {
            tapNode(screen->getBackButton());
        }
        step();
        EXPECT_EQ(runningName(), "LevelStage2") << (byKey ? "key" : "button");
        TearDown();
        SetUp();
    }
}

}  // namespace
