// The start of a challenge (difficulty chooser over a black cover, then the
// rules with the level paused), the failure for a broken rule, and the
// record of a cleared challenge, through the whole application.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/challenge/ChallengeDifficulty.h"
#include "Classes/challenge/LevelCoin.h"
#include "Classes/challenge/LevelCoinBomb.h"
#include "Classes/challenge/LevelDuck.h"
#include "Classes/challenge/LevelHit.h"
#include "Classes/challenge/LevelNoMurvel.h"
#include "Classes/challenge/LevelRace.h"
#include "Classes/challenge/RuleDialog.h"
#include "Classes/level/Level.h"
#include "Classes/ui/FailedDialog.h"
#include "engine/scene/Scene.h"
#include "framework/physics/EntityType.h"
#include "tests/Classes/challenge/ChallengeFixture.h"

namespace {

// Plays challenges through the application and checks what opens before play, how a broken rule
// ends the level and what a cleared one records. A test that plays on from the stage screen
// follows one path: openFromStage returns the level once its hero exists, 0.6 s of run passes the
// half second before the chooser or the rules, choose answers a chooser, closeRules presses OK,
// and two more steps bring the level to PLAYING. The order counts, because choose and closeRules
// assert that their dialog is open and a rule broken while the level is paused is ignored.
class ChallengeFlowTest : public ChallengeFixture {};

TEST_F(ChallengeFlowTest, EachChallengeMapOpensItsOwnLevelKind) {
    // The kind is checked through a plain function pointer, since dynamic_cast needs its target
    // type at compile time; a lambda without captures converts to one, so a row can name its own
    // class.
    struct Row {
        const char* map;
        bool (*is)(Level*);
        int mode;
    };
    const Row rows[] = {
        {"coin_1.tmx", [](Level* l) { return dynamic_cast<LevelCoin*>(l) != nullptr; }, 3},
        {"coin_2.tmx", [](Level* l) { return dynamic_cast<LevelCoin*>(l) != nullptr; }, 3},
        {"coinbomb_1.tmx", [](Level* l) { return dynamic_cast<LevelCoinBomb*>(l) != nullptr; }, 4},
        {"hit_1.tmx", [](Level* l) { return dynamic_cast<LevelHit*>(l) != nullptr; }, 2},
        {"noe1_1.tmx", [](Level* l) { return dynamic_cast<LevelNoMurvel*>(l) != nullptr; }, 5},
        {"time_1.tmx", [](Level* l) { return dynamic_cast<LevelRace*>(l) != nullptr; }, 1},
        {"duck_1.tmx", [](Level* l) { return dynamic_cast<LevelDuck*>(l) != nullptr; }, 0},
    };
    // The rows share one application: openFromStage launches it on the first pass and on later
    // ones hides and clears the open level before it shows the stage screen again.
    for (const Row& row : rows) {
        LevelBonus* level = openFromStage(row.map);
        ASSERT_NE(level, nullptr) << row.map;
        EXPECT_TRUE(row.is(level)) << row.map;
        EXPECT_EQ(level->getMode(), row.mode) << row.map;
        // untilBuilt gives up silently after 120 frames, so this check is what tells a built map
        // from one that never got its hero.
        EXPECT_NE(hero(), nullptr) << row.map << " has its hero";
    }
}

TEST_F(ChallengeFlowTest, WithoutAChooserTheRulesOpenHalfASecondAfterTheBuildAndPause) {
    LevelBonus* level = openFromStage("coin_1.tmx");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getCoverLayer(), nullptr) << "no cover without a chooser";
    // The two runs of 0.3 s lie on either side of the half second: nothing is open at 0.3 s, the
    // rules are there at 0.6 s.
    run(0.3f);
    EXPECT_EQ(level->getRulesDialog(), nullptr);
    EXPECT_EQ(phase(), LevelPhase::PLAYING);
    run(0.3f);
    DialogBox* rules = level->getRulesDialog();
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->getTitleLabel()->getString(), "Rules");
    // A missing close button and a hidden one are both accepted; what matters is that OK is the
    // way out of the rules.
    EXPECT_FALSE(rules->getCloseButton() != nullptr && rules->getCloseButton()->isVisible());
    EXPECT_EQ(onHud<DifficultySelect>(), nullptr);
    EXPECT_EQ(phase(), LevelPhase::PAUSED);
    // Only labels directly inside the dialog are gathered, and the search compares whole strings,
    // so the number from the map has to be in the line exactly.
    const std::vector<std::string> lines = texts(rules);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "- Collect 5 coins"), lines.end());

    closeRules();
    step(2);
    EXPECT_EQ(phase(), LevelPhase::PLAYING);
    EXPECT_EQ(level->getRulesDialog(), nullptr);
}

TEST_F(ChallengeFlowTest, EachChallengeStatesItsRuleInItsLanguage) {
    struct Row {
        const char* map;
        int language;
        const char* title;
        const char* rule;
        // True where the dialog must also carry the heading of a list of forbidden things; the
        // other rows check that the heading is absent.
        bool forbiddenLine;
    };
    const Row rows[] = {
        {"coin_2.tmx", 0, "Rules", "- Collect 3 coins", false},
        {"coin_2.tmx", 1, "Peraturan", "- Kumpulkan 3 koin", false},
        {"coinbomb_1.tmx", 0, "Rules", "Do not collect coins", false},
        {"hit_1.tmx", 1, "Peraturan", "- Sekali pukul mati", false},
        {"noe1_1.tmx", 0, "Rules", "Love murvels, forbidden to attack them ", false},
        {"duck_1.tmx", 0, "Rules", "- Escort the duck", true},
        {"duck_1.tmx", 1, "Peraturan", "- Kawal bebek", true},
    };
    // openFromStage launches only while game is null, so launching here keeps a launch from coming
    // between setLang and the opening of the first map.
    game = launch();
    for (const Row& row : rows) {
        Lang::getInstance()->setLang(row.language);
        LevelBonus* level = openFromStage(row.map);
        ASSERT_NE(level, nullptr) << row.map;
        run(0.6f);
        // On a map with a chooser the rules open only after its OK, on the others they are already
        // open at 0.6 s; after this line both cases have a rules dialog.
        if (onHud<DifficultySelect>() != nullptr) choose(ChallengeDifficulty::NORMAL);
        DialogBox* rules = level->getRulesDialog();
        ASSERT_NE(rules, nullptr) << row.map;
        EXPECT_EQ(rules->getTitleLabel()->getString(), row.title) << row.map;
        const std::vector<std::string> lines = texts(rules);
        EXPECT_NE(std::find(lines.begin(), lines.end(), row.rule), lines.end()) << row.map << " " << row.language;
        // Built from the current language's own word, so one expression serves the English and the
        // Indonesian rows.
        const std::string forbidden = "- " + Lang::getInstance()->getText(LevelBonus::TEXT_FORBIDDEN) + " :";
        EXPECT_EQ(std::find(lines.begin(), lines.end(), forbidden) != lines.end(), row.forbiddenLine) << row.map;
    }
    // Lang is a single instance shared by the process, so the language goes back to 0 for whatever
    // test runs next.
    Lang::getInstance()->setLang(0);
}

TEST_F(ChallengeFlowTest, TheChooserWaitsUnderACoverForItsOkThenTheRulesShowTheChosenLimit) {
    LevelBonus* level = openFromStage("time_1.tmx");
    ASSERT_NE(level, nullptr);
    // The cover is there as soon as the map is built, about half a second before the chooser, so
    // the map does not show in between.
    ASSERT_NE(level->getCoverLayer(), nullptr) << "the map is hidden until a difficulty is chosen";
    EXPECT_EQ(level->getCoverLayer()->getOpacity(), 255);
    run(0.6f);
    auto* chooser = onHud<DifficultySelect>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(phase(), LevelPhase::PAUSED);
    // Any other report of the chooser leaves it and the cover up.
    chooser->call(0, 2);
    step();
    EXPECT_NE(level->getCoverLayer(), nullptr);
    EXPECT_EQ(level->getRulesDialog(), nullptr);

    choose(ChallengeDifficulty::NORMAL);
    step();
    EXPECT_EQ(level->getCoverLayer(), nullptr);
    // Looked up again rather than reusing the old pointer, because the OK may have removed the
    // chooser from the HUD; a hidden one is accepted as well.
    chooser = onHud<DifficultySelect>();
    EXPECT_TRUE(chooser == nullptr || !chooser->isVisible()) << "the chooser is gone";
    auto* rules = dynamic_cast<RuleDialog*>(level->getRulesDialog());
    ASSERT_NE(rules, nullptr);
    // This map's hard limit of 45 s becomes 60 s at NORMAL, and the words keep the seconds even
    // when they are 0.
    EXPECT_EQ(static_cast<engine::Label*>(rules->getChildByName("limit"))->getString(), "1 minute 0 seconds");
    EXPECT_EQ(bonusCoins(), 50);
}

TEST_F(ChallengeFlowTest, NoChooserNorRulesOnARetryInTesterModeOrThroughADoor) {
    // Tester mode.
    LevelBonus* level = openTester("duck_1.tmx");
    ASSERT_NE(level, nullptr);
    // Twice the half second after which a chooser or rules would open, so their absence is not
    // just a matter of looking too early. A retry and a door have tests of their own below.
    run(1.0f);
    EXPECT_EQ(level->getCoverLayer(), nullptr);
    EXPECT_EQ(level->getRulesDialog(), nullptr);
    EXPECT_EQ(onHud<DifficultySelect>(), nullptr);
    EXPECT_EQ(phase(), LevelPhase::PLAYING);
}

TEST_F(ChallengeFlowTest, ARetriedChallengeStartsWithoutChooserOrRules) {
    LevelBonus* level = openFromStage("duck_1.tmx");
    ASSERT_NE(level, nullptr);
    run(0.6f);
    choose(ChallengeDifficulty::PRO);
    closeRules();
    step(2);
    level->showFailedDialog();
    ASSERT_EQ(phase(), LevelPhase::FAILED);
    level->retryLevel(0);
    run(0.2f);
    LevelBonus* again = challenge();
    ASSERT_NE(again, nullptr);
    // The old pointer is compared by address only; the checks that follow read the new level.
    ASSERT_NE(again, level) << "the retry rebuilds the map";
    // LevelPeek hands out a pointer to a member of Level, formed where a derived class may name
    // it, and that applies to any Level without a cast to LevelPeek.
    EXPECT_TRUE(again->*LevelPeek::retryBuildOf());
    EXPECT_EQ(again->getCoverLayer(), nullptr);
    run(1.0f);
    EXPECT_EQ(again->getRulesDialog(), nullptr);
    EXPECT_EQ(onHud<DifficultySelect>(), nullptr);
    EXPECT_EQ(phase(), LevelPhase::PLAYING);
}

TEST_F(ChallengeFlowTest, AMapEnteredThroughADoorShowsNoRules) {
    LevelBonus* level = openFromStage("hit_1.tmx");
    ASSERT_NE(level, nullptr);
    run(0.6f);
    closeRules();
    step(2);
    // The application had saved map states when it showed the map.
    Level::isFirstInstance = false;
    // The level is asked directly, after its own rules have been shown and closed, so the test
    // needs no second map and no door.
    EXPECT_FALSE(level->checkRuleShow());
    run(1.0f);
    EXPECT_EQ(level->getRulesDialog(), nullptr);
    EXPECT_EQ(phase(), LevelPhase::PLAYING);
    Level::isFirstInstance = true;
}

TEST_F(ChallengeFlowTest, ABrokenRuleFailsOnceAndItsMessageFadesUnderThePausedFailureDialog) {
    LevelBonus* level = openFromStage("hit_1.tmx");
    ASSERT_NE(level, nullptr);
    run(0.6f);
    closeRules();
    step(2);
    ASSERT_EQ(phase(), LevelPhase::PLAYING);
    // Whistles are counted from here on; the log is not cleared again, so the count of 1 at the
    // end of the test still includes this failure.
    engine::AudioEngine::clearCallLog();
    level->onSpecialFailed("first");
    level->onSpecialFailed("second");
    step();
    EXPECT_TRUE(level->isSpecialFailed());
    EXPECT_EQ(soundsPlayed("abs-whistle"), 1);
    int messages = 0;
    engine::Label* message = nullptr;
    for (engine::Node* node : level->getOverlayLayer()->getChildren()) {
        if (node->getName() != "special failure") continue;
        ++messages;
        message = static_cast<engine::Label*>(node);
    }
    ASSERT_EQ(messages, 1) << "one message for two reports";
    // Retained so that its opacity can be read later even if the level has dropped the label by
    // then; the release below gives the reference back.
    message->retain();
    EXPECT_EQ(message->getString(), "first");
    EXPECT_TRUE(hero()->isUncontrollable());
    EXPECT_FALSE(hero()->isAllowCollision()) << "the hero cannot be touched meanwhile";
    // 2.9 s and then 0.2 s more lie on either side of the 3 s wait. The hero becomes touchable
    // again by the time the dialog is up.
    run(2.9f);
    EXPECT_EQ(level->getFailedDialog(), nullptr) << "the dialog comes 3 s after the failure";
    run(0.2f);
    ASSERT_NE(level->getFailedDialog(), nullptr);
    EXPECT_EQ(phase(), LevelPhase::FAILED);
    EXPECT_TRUE(hero()->isAllowCollision());
    // The fade began at 2 s and runs on while the failure dialog pauses the level.
    run(0.6f);
    // About 3.7 s have passed since the failure, 1.7 s of them in the fade, most of that with the
    // level already in FAILED.
    EXPECT_EQ(message->getOpacity(), 0);
    message->release();
    // No report after the failure has any effect.
    level->onSpecialFailed("third");
    EXPECT_EQ(soundsPlayed("abs-whistle"), 1);
}

TEST_F(ChallengeFlowTest, ARuleBrokenWhileNotPlayingDoesNothing) {
    LevelBonus* level = openFromStage("hit_1.tmx");
    ASSERT_NE(level, nullptr);
    run(0.6f);
    ASSERT_EQ(phase(), LevelPhase::PAUSED) << "the rules are open";
    level->onSpecialFailed("while paused");
    EXPECT_FALSE(level->isSpecialFailed());
    // Longer than the 3 s between a failure and its dialog, so a failure that was merely postponed
    // would show here.
    run(4);
    EXPECT_EQ(level->getFailedDialog(), nullptr);
}

TEST_F(ChallengeFlowTest, AClearedChallengeIsRecordedOnceWithTheIconsBonusId) {
    LevelBonus* level = openFromStage("coinbomb_1.tmx", 3, 4);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getBonusId(), 4);
    EXPECT_EQ(level->getLevelId(), 104) << "the level number is 100 + the icon";
    run(0.6f);
    closeRules();
    step(2);
    GData* data = GData::getInstance();
    EXPECT_FALSE(data->isBonusLevelCleared(3, 4));
    const int before = coinBalance();
    level->completed();
    EXPECT_EQ(phase(), LevelPhase::COMPLETED);
    EXPECT_TRUE(data->isBonusLevelCleared(3, 4));
    // Bonus 0 is what a challenge without an icon records, so this shows that the icon's id was
    // really carried into the record.
    EXPECT_FALSE(data->isBonusLevelCleared(3, 0));
    EXPECT_EQ(coinBalance(), before + LevelCoinBomb::COMPLETION_COINS);
    // A second completion is refused and pays nothing more.
    level->completed();
    EXPECT_EQ(coinBalance(), before + LevelCoinBomb::COMPLETION_COINS);
    // The record is in the save, not only in memory.
    GData::destroyInstance();
    EXPECT_TRUE(GData::getInstance()->isBonusLevelCleared(3, 4));
}

TEST_F(ChallengeFlowTest, ARefusedCompletionRecordsNothing) {
    LevelBonus* level = openFromStage("coinbomb_1.tmx", 3, 2);
    ASSERT_NE(level, nullptr);
    run(0.6f);
    closeRules();
    step(2);
    // The failure comes first: a level already in FAILED refuses completion, and the bonus coins
    // and the record must both stay away with it.
    level->showFailedDialog();
    const int before = coinBalance();
    level->completed();
    EXPECT_EQ(phase(), LevelPhase::FAILED);
    EXPECT_EQ(coinBalance(), before) << "no 150 coins on a refused completion";
    EXPECT_FALSE(GData::getInstance()->isBonusLevelCleared(3, 2));
}

TEST_F(ChallengeFlowTest, AChallengeWithoutABonusIdRecordsBonusZero) {
    // Tester mode opens the map without a stage icon, so no bonus id is set; the stage is read
    // from the level for the same reason.
    LevelBonus* level = openTester("hit_1.tmx");
    ASSERT_NE(level, nullptr);
    step(2);
    level->completed();
    EXPECT_TRUE(GData::getInstance()->isBonusLevelCleared(level->getStageId(), 0));
}

TEST_F(ChallengeFlowTest, CancelledCheckPointsLeaveNothingToReturnTo) {
    LevelBonus* level = openTester("time_1.tmx");
    ASSERT_NE(level, nullptr);
    run(4);
    level->cancelCheckPoint();
    // The starting values differ from an empty answer, so an empty map name can only come from
    // getCheckPoint itself.
    std::string map = "x";
    int id = -1;
    int kind = -1;
    hero()->getCheckPoint(&map, &id, &kind);
    EXPECT_TRUE(map.empty());
    for (Entity* e : level->getEntityList()) {
        if (e->getType() != EntityType::CHECKPOINT) continue;
        EXPECT_FALSE(e->isVisible());
        EXPECT_FALSE(e->isAllowCollision());
    }
}

}  // namespace
