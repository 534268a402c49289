/*
 * Plays the end scene against a clock and checks when touches count. The first part reads the
 * scene's texts from XML. The others start the game, show the scene and move to chosen moments
 * with runTo, which relies on elapsed_ including the frames spent by touch. A text appears first
 * and accepts a touch only about two seconds later; after the last one the thanks run by
 * themselves, and a final touch fades to the title.
 */
#include "Classes/ui/GameEnd.h"

#include <gtest/gtest.h>

#include "Classes/ui/ScreenFixture.h"
#include "engine/label/Label.h"

namespace {

class GameEndTest : public ScreenFixture {
protected:
    GameEnd* show(App* game) {
        game->showGameEnd();
        step();
        return game->getGameEnd();
    }
    /// Runs to `seconds` after the scene appeared.
    void runTo(float seconds) {
        // Only the remaining time is run, so the moments given in one test must ascend.
        run(seconds - elapsed_);
        elapsed_ = seconds;
    }
    void touch() {
        tap(480, 270);
        step();
        // A touch is booked as two frames; without this, later runTo calls would overshoot a
        // little more with each touch.
        elapsed_ += 2.0f / 60;
    }
    float elapsed_ = 0;
};

TEST_F(GameEndTest, TheTextsOfTheLanguageAreReadWithoutFallback) {
    // The empty c element keeps its place as an empty text, so the list still has four entries,
    // and CDATA lets the bare ampersand through.
    const char* xml =
        "<level><message><en><a>one</a><b>two</b><c/><d><![CDATA[four & more]]></d></en>"
        "<id><a>satu</a><b>dua</b><c>tiga</c></id></message></level>";
    EXPECT_EQ(GameEnd::readTexts(xml, 0), (std::vector<std::string>{"one", "two", "", "four & more"}));
    EXPECT_EQ(GameEnd::readTexts(xml, 1), (std::vector<std::string>{"satu", "dua", "tiga"}));
    EXPECT_TRUE(GameEnd::readTexts("<level><message><en><a>x</a></en></message></level>", 1).empty());
    EXPECT_TRUE(GameEnd::readTexts("<level><message><en>", 0).empty());
    EXPECT_TRUE(GameEnd::readTexts("", 0).empty());
}

TEST_F(GameEndTest, TextsAdvanceByTouchThenTheThanksAndAFinalTouchReturnsToTheTitle) {
    App* game = start(0);
    GameEnd* end = show(game);
    ASSERT_NE(end, nullptr);
    ASSERT_EQ(end->getTexts().size(), 3u);
    touch();  // before the first text: nothing
    runTo(5.1f);
    EXPECT_EQ(end->getTextLabel()->getString(), end->getTexts()[0]);
    EXPECT_FALSE(end->isTouchEnabled());
    touch();
    EXPECT_EQ(end->getIndex(), 0);
    runTo(7.1f);
    EXPECT_TRUE(end->isTouchEnabled());
    touch();
    EXPECT_FALSE(end->isTouchEnabled());
    EXPECT_EQ(end->getIndex(), 1);
    touch();  // during the fade: nothing
    EXPECT_EQ(end->getIndex(), 1);
    runTo(8.3f);
    EXPECT_EQ(end->getTextLabel()->getString(), end->getTexts()[1]);
    runTo(10.3f);
    touch();
    EXPECT_EQ(end->getIndex(), 2);
    runTo(11.5f);
    EXPECT_EQ(end->getTextLabel()->getString(), end->getTexts()[2]);
    // The last text cannot be touched away; the thanks come 5 s after it.
    runTo(14.0f);
    // For earlier texts the touch opened about two seconds after they appeared; here 2.5 s have
    // passed since the check at 11.5 and it is still closed.
    EXPECT_FALSE(end->isTouchEnabled());
    runTo(16.6f);
    EXPECT_FALSE(end->isThanksDone());
    runTo(24.7f);
    EXPECT_TRUE(end->isThanksDone());
    EXPECT_FALSE(end->isTouchEnabled());
    touch();
    EXPECT_EQ(runningName(), "GameEnd");
    // The thanks are done by 24.7, but touch opens only in the three seconds that follow.
    runTo(27.7f);
    EXPECT_TRUE(end->isTouchEnabled());
    touch();
    EXPECT_NE(child(end->getOverlayLayer(), "black"), nullptr);
    EXPECT_EQ(runningName(), "GameEnd");
    // The black overlay needs about a second before the scene changes, so the name is still
    // GameEnd right after the touch.
    run(1.1f);
    EXPECT_EQ(runningName(), "Intro");
    EXPECT_EQ(game->getGameEnd(), nullptr);
}

TEST_F(GameEndTest, AnEmptyOrMissingListShowsOneEmptyTextAndGoesOnToTheThanks) {
    const std::string folder = contentFolder("game_end_empty");
    // A language element without children gives no texts, yet the scene must still hold one empty
    // text to have something to show.
    writeFile(folder + "tiled/game_end.xml", "<level><message><en/></message></level>");
    App* game = start(0);
    GameEnd* end = show(game);
    ASSERT_EQ(end->getTexts().size(), 1u);
    runTo(5.1f);
    EXPECT_EQ(end->getTextLabel()->getString(), "");
    runTo(10.5f);
    run(8.1f);
    EXPECT_TRUE(end->isThanksDone());
}

}  // namespace
