// Each challenge's own rule through the whole application: the coin target
// and the hidden finish, exploding coins, one-hit and no-Murvel rules, and
// the race clock with its limits, count-in and time pickups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Classes/challenge/ChallengeDifficulty.h"
#include "Classes/challenge/LevelCoin.h"
#include "Classes/challenge/LevelCoinBomb.h"
#include "Classes/challenge/LevelHit.h"
#include "Classes/challenge/LevelNoMurvel.h"
#include "Classes/challenge/LevelRace.h"
#include "Classes/challenge/LevelRaceStopWatch.h"
#include "Classes/challenge/RuleDialog.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/InterLevel.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/CoinBlue.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/ui/CoinCounter2.h"
#include "Classes/ui/Equipment.h"
#include "engine/base/Log.h"
#include "framework/physics/EntityType.h"
#include "tests/Classes/challenge/ChallengeFixture.h"

namespace {

// Checks the rule of each challenge on a running map, mostly by calling the level's own hooks
// (coin taken, enemy attacked, item used, map completed) and comparing counters, HUD labels, phase
// and sound log. play comes in from the stage screen and closes the rules, while openTester starts
// with neither chooser nor rules. A delayed effect is caught between two runs, one ending just
// before it is due and one just after, so changing a delay means changing both. The race choices
// are static: the fixture resets them around a test, but levels opened within one test share them.
class ChallengeRulesTest : public ChallengeFixture {
public:
    void runFor(float seconds) { run(seconds); }

protected:
    // The pointers are borrowed from the level's entity list, in its order, and are good only
    // while those coins stay in the world. A level must be open, as challenge() is used unchecked.
    std::vector<Coin*> coins() const {
        std::vector<Coin*> found;
        for (Entity* e : challenge()->getEntityList())
            if (auto* coin = dynamic_cast<Coin*>(e)) found.push_back(coin);
        return found;
    }
    /// Opens the map from the stage and closes its rules.
    LevelBonus* play(const std::string& map) {
        // Suits maps without a chooser: where one opens first there are no rules at 0.6 s, and
        // closeRules fails its assertion.
        LevelBonus* level = openFromStage(map);
        if (level == nullptr) return nullptr;
        run(0.6f);
        closeRules();
        step(2);
        return level;
    }
    /// The label on the HUD whose text is `text`, if any.
    engine::Label* hudLabel(const std::string& text) const {
        // The whole text must match, and the first match wins. Null means that no such label is on
        // the HUD, which tests use to show that a badge has not come yet.
        for (engine::Node* node : challenge()->getOverlayLayer()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(node); label && label->getString() == text) return label;
        return nullptr;
    }
    // Finds the failure message by its node name, so the cast relies on that name being given to
    // labels only. With no message the result is empty.
    static std::string specialMessage(LevelBonus* level) {
        for (engine::Node* node : level->getOverlayLayer()->getChildren())
            if (node->getName() == "special failure") return static_cast<engine::Label*>(node)->getString();
        return "";
    }
};

// --- coins -------------------------------------------------------------------

TEST_F(ChallengeRulesTest, TheFinishShowsWhenExactlyTheTargetIsCollected) {
    auto* level = dynamic_cast<LevelCoin*>(play("coin_1.tmx"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getCoinTarget(), 5);
    Entity* finish = level->getFinish();
    ASSERT_NE(finish, nullptr);
    EXPECT_FALSE(finish->isAllowCollision()) << "hidden, the finish takes part in no collision";
    ASSERT_NE(level->getCoinTargetCounter(), nullptr);
    std::vector<Coin*> all = coins();
    // Fatal, because the test indexes the coins up to number 4 below.
    ASSERT_GE(all.size(), 5u);
    // The coins are handed to the level directly, so the hero need not walk to them: four of the
    // five wanted, which must leave the finish hidden.
    for (int i = 0; i < 4; ++i) level->heroGetCoin(all[static_cast<size_t>(i)]);
    step();
    EXPECT_EQ(levelCoins(), 4);
    EXPECT_FALSE(finish->isVisible()) << "one fewer keeps it hidden";
    // Cleared between the fourth and the fifth coin, so the single sound counted below belongs to
    // reaching the target.
    engine::AudioEngine::clearCallLog();
    level->heroGetCoin(all[4]);
    step();
    EXPECT_TRUE(finish->isVisible());
    EXPECT_TRUE(finish->isAllowCollision());
    // The counter reached its maximum: it slides away and a tick shows.
    run(1.1f);
    EXPECT_EQ(soundsPlayed("abs-double_coins"), 1);
    // The counter rests COUNTER_FROM_RIGHT from the right edge and ends COUNTER_SLIDE further
    // right; 1.1 s is enough for the slide, and one pixel of difference is allowed.
    EXPECT_NEAR(level->getCoinTargetCounter()->getPositionX(),
                level->getWidth() - LevelCoin::COUNTER_FROM_RIGHT + LevelCoin::COUNTER_SLIDE, 1);
}

TEST_F(ChallengeRulesTest, ACoinTargetFromItsDescriptionOrZero) {
    struct Row {
        const char* description;
        int target;
    };
    const Row rows[] = {
        {"<level><coin>3</coin></level>", 3},
        {"<level></level>", 0},
        {"<level><coin>lots</coin></level>", 0},
    };
    int n = 0;
    for (const Row& row : rows) {
        // A new name per row (coin_v0.tmx, coin_v1.tmx, coin_v2.tmx) gives each its own map file
        // with its own description beside it.
        const std::string name = "coin_v" + std::to_string(n++) + ".tmx";
        writeMapVariant("coin_1.tmx", name, row.description);
        // Emptied for every row, so a complaint found below is about this row's description.
        engine::Log::getInstance()->clear();
        auto* level = dynamic_cast<LevelCoin*>(openFromStage(name));
        ASSERT_NE(level, nullptr) << row.description;
        EXPECT_EQ(level->getCoinTarget(), row.target) << row.description;
        // A missing target and an unreadable one both count as 0, which 0 coins already meet, so
        // the finish is not hidden at all.
        if (row.target == 0) {
            EXPECT_TRUE(level->getFinish()->isVisible()) << "no target: the finish shows at once";
        }
        // Only the unreadable text must be logged; nothing is asked of the log for the row without
        // a coin tag.
        if (std::string(row.description).find("lots") != std::string::npos) {
            EXPECT_TRUE(engine::Log::getInstance()->contains("not a number")) << "bad text is logged";
        }
    }
}

TEST_F(ChallengeRulesTest, TheMagnetRobotIsLeftBehindAndUsingItFailsTheCoinChallenge) {
    // Set before the map opens, because it is the start of the level that takes the robot off.
    GData::getInstance()->setActiveRobotID(Equipment::TYPE_ROBOT_MAGNETA);
    auto* level = dynamic_cast<LevelCoin*>(play("coin_1.tmx"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(GData::getInstance()->getActiveRobotID(), 0) << "the hero starts without the magnet robot";
    level->onEquipmentActivated(Equipment::TYPE_ROBOT_MAGNETA);
    // The failure comes a second after the robot is used: not yet at 0.9 s, there at 1.1 s.
    run(0.9f);
    EXPECT_FALSE(level->isSpecialFailed());
    run(0.2f);
    EXPECT_TRUE(level->isSpecialFailed());
    // Text 103 is also the message for a portable check point used in a race.
    EXPECT_EQ(specialMessage(level), Lang::getInstance()->getText(103));
}

TEST_F(ChallengeRulesTest, ACoinBombHurtsByItsDistanceEvenRightAfterAHit) {
    auto* level = dynamic_cast<LevelCoinBomb*>(play("coinbomb_1.tmx"));
    ASSERT_NE(level, nullptr);
    std::vector<Coin*> all = coins();
    ASSERT_GE(all.size(), 3u);
    struct Row {
        float dx;
        int damage;
    };
    // At the centre 100 (one heart), halfway 52, at 100 px nothing.
    const Row rows[] = {{0, 100}, {50, 52}, {100, 0}};
    size_t next = 0;
    for (const Row& row : rows) {
        // A coin pays only once, so each row takes a coin of its own.
        Coin* coin = all[next++];
        // At the hero's own height, the distance to the blast is exactly dx.
        coin->setPosition(hero()->getPositionX() + row.dx, hero()->getPositionY());
        const int before = hero()->getHP100();
        const int counted = levelCoins();
        level->heroGetCoin(coin);
        // A second taker in the same step (the robot's touch): no second
        // payment and no second blast.
        level->heroGetCoin(coin);
        EXPECT_EQ(before - hero()->getHP100(), row.damage) << "at " << row.dx << " px";
        EXPECT_EQ(levelCoins(), counted + 1) << "the coin is still taken, once";
        // Only this one step lies between two rows, so a hero protected by the previous hit would
        // lose 0 at 50 px instead of 52.
        step();
    }
}

TEST_F(ChallengeRulesTest, CoinBombRulesAndItsCompletionBonus) {
    auto* level = dynamic_cast<LevelCoinBomb*>(openFromStage("coinbomb_1.tmx"));
    ASSERT_NE(level, nullptr);
    run(0.6f);
    ASSERT_NE(level->getRulesDialog(), nullptr);
    const std::vector<std::string> lines = texts(level->getRulesDialog());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Do not collect coins"), lines.end());
    closeRules();
    step(2);
    // Coins already collected must be kept, so the level's count ends at 7 plus the bonus and not
    // at the bonus alone.
    level->addCoins(7);
    const int before = GData::getInstance()->getTotalCoins();
    level->completed();
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), coinBalance());
    EXPECT_EQ(levelCoins(), 7 + LevelCoinBomb::COMPLETION_COINS);
    // At least, not exactly: whether the 7 coins were already in the saved total when `before` was
    // read is left open.
    EXPECT_GE(GData::getInstance()->getTotalCoins(), before + LevelCoinBomb::COMPLETION_COINS);
}

TEST_F(ChallengeRulesTest, TheMagnetRobotDiesOnACoinAndIsTakenAwayWithALittleBattery) {
    auto* level = dynamic_cast<LevelCoinBomb*>(play("coinbomb_1.tmx"));
    ASSERT_NE(level, nullptr);
    // Starts with a battery of 80, well filled, so that the drop to ROBOT_BATTERY_AFTER can be
    // seen after the blast.
    level->addEquipment(Equipment::TYPE_ROBOT_MAGNETA, 80);
    level->saveEquipments(-1);  // as bought: in the store too
    GData::getInstance()->setActiveRobotID(Equipment::TYPE_ROBOT_MAGNETA);
    level->createMagneta(hero()->getPosition());
    RobotMagneta* robot = nullptr;
    for (Entity* e : level->getEntityList())
        if (auto* r = dynamic_cast<RobotMagneta*>(e)) robot = r;
    ASSERT_NE(robot, nullptr);
    Coin* coin = coins().front();
    coin->setPosition(robot->getPosition());
    const int counted = levelCoins();
    const int hp = hero()->getHP100();
    // Robot and coin are brought together by calling the collision handler, so the result does not
    // depend on the physics finding the contact in some frame.
    level->onCollided(robot, coin);
    EXPECT_EQ(levelCoins(), counted + 1) << "the robot takes the coin for the hero";
    EXPECT_EQ(hero()->getHP100(), hp) << "the blast is at the robot, 200 px above the hero";
    EXPECT_TRUE(GData::getInstance()->isMagnetaDied());
    ASSERT_NE(level->getEquipment(Equipment::TYPE_ROBOT_MAGNETA), nullptr);
    EXPECT_FLOAT_EQ(level->getEquipment(Equipment::TYPE_ROBOT_MAGNETA)->value, LevelCoinBomb::ROBOT_BATTERY_AFTER);
    // Stops 0.2 s short of the moment of removal; the 0.4 s further down ends 0.2 s past it.
    run(LevelCoinBomb::ROBOT_TAKEN_AFTER - 0.2f);
    EXPECT_NE(std::find(level->getEntityList().begin(), level->getEntityList().end(), robot),
              level->getEntityList().end())
        << "it lies dead for a while";
    run(0.4f);
    // Searches by type and not by the old pointer, as the robot may no longer exist.
    for (Entity* e : level->getEntityList()) EXPECT_EQ(dynamic_cast<RobotMagneta*>(e), nullptr);
    EXPECT_EQ(GData::getInstance()->getActiveRobotID(), 0);
    ASSERT_NE(level->getEquipment(Equipment::TYPE_ROBOT_MAGNETA), nullptr);
    EXPECT_FLOAT_EQ(level->getEquipment(Equipment::TYPE_ROBOT_MAGNETA)->value, LevelCoinBomb::ROBOT_BATTERY_AFTER)
        << "taken away with the battery it was left";
}

TEST_F(ChallengeRulesTest, CoinsThrownByAGhostVanishAfterThreeSeconds) {
    auto* level = dynamic_cast<LevelCoinBomb*>(play("coinbomb_1.tmx"));
    ASSERT_NE(level, nullptr);
    auto* thrown = new CoinBlue();
    // 400 px from the hero, so the coin is not picked up in the meantime and its going is due to
    // the timer.
    thrown->setPosition(hero()->getPositionX() + 400, hero()->getPositionY() + 40);
    level->addEntity(thrown);
    // Keeps the object alive after the level has removed it, so its address cannot be taken over
    // by another entity and mislead inWorld. The release at the end pairs with this.
    thrown->retain();
    level->onBlueCoinThrown(thrown);
    auto inWorld = [level, thrown] {
        const auto& all = level->getEntityList();
        return std::find(all.begin(), all.end(), thrown) != all.end();
    };
    // 2.9 s is just short of the three seconds; with the next 0.3 s the total is 3.2 s, past them.
    run(2.9f);
    EXPECT_TRUE(inWorld());
    run(0.3f);
    EXPECT_FALSE(inWorld());
    thrown->release();
}

TEST_F(ChallengeRulesTest, TheCoinTargetFollowsTheHeroThroughDoors) {
    auto* coin = dynamic_cast<LevelCoin*>(play("coin_1.tmx"));
    ASSERT_NE(coin, nullptr);
    InterLevel record = coin->getInterLevel();
    EXPECT_EQ(record.coinTarget, 5);
    // Into a connected map with the target not reached: the counter keeps it.
    record.coinTarget = 4;
    // Giving the changed record back to the same level stands for arriving through a door, with no
    // second map loaded.
    coin->setInterlevel(record);
    EXPECT_EQ(coin->getCoinTarget(), 4);
    ASSERT_NE(coin->getCoinTargetCounter(), nullptr);
    // With the target already reached the counter goes.
    record.coinTarget = 0;
    coin->setInterlevel(record);
    // The counter is asked for anew, since the level drops it when the target in the record is 0.
    EXPECT_EQ(coin->getCoinTargetCounter(), nullptr);
}

TEST_F(ChallengeRulesTest, ARetryOnARebuiltMapShowsTheFinishForCoinsCarriedIn) {
    auto* coin = dynamic_cast<LevelCoin*>(play("coin_1.tmx"));
    ASSERT_NE(coin, nullptr);
    ASSERT_FALSE(coin->getFinish()->isVisible());
    // As the application retries on a rebuilt map: the record, then the retry.
    InterLevel record = coin->getInterLevel();
    record.coinsCollected = coin->getCoinTarget();
    coin->setInterlevel(record);
    // The retry needs a check point to return to, so one is made on the spot where the hero stands
    // and put into the world first.
    auto* checkPoint = new CheckPoint(0);
    checkPoint->setPosition(coin->getHero()->getPosition());
    coin->addEntity(checkPoint);
    coin->retryFromCP(checkPoint);
    step();
    // No coin was taken in this test, so only the carried count, equal to the target, can have
    // opened the finish.
    EXPECT_TRUE(coin->getFinish()->isVisible());
    EXPECT_TRUE(coin->getFinish()->isAllowCollision());
}

TEST_F(ChallengeRulesTest, TheRaceClockFollowsTheHeroThroughDoors) {
    auto* race = dynamic_cast<LevelRace*>(openTester("time_1.tmx"));
    ASSERT_NE(race, nullptr);
    InterLevel clock = race->getInterLevel();
    EXPECT_FLOAT_EQ(clock.raceTimeLeft, race->getTimeLeft());
    clock.raceTimeLeft = 75.6f;
    race->setInterlevel(clock);
    // The fraction is cut off, not rounded: 75.6 s left shows as 75, which the watch writes as 1
    // minute 15.
    EXPECT_EQ(race->getShownSeconds(), 75);
    EXPECT_EQ(race->getStopWatch()->getLabel()->getString(), "01:15");
}

// --- one hit, no Murvel ------------------------------------------------------------

TEST_F(ChallengeRulesTest, OneHitKillsTheHero) {
    auto* level = dynamic_cast<LevelHit*>(openFromStage("hit_1.tmx"));
    ASSERT_NE(level, nullptr);
    run(0.6f);
    const std::vector<std::string> lines = texts(level->getRulesDialog());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "- Die in one hit"), lines.end());
    closeRules();
    step(2);
    // The rule works through the hero's health: with a single point left, the weakest hit is
    // deadly.
    EXPECT_EQ(hero()->getHP100(), 1);
    hero()->attackedBy(nullptr, engine::Vec2(), 1, false);
    run(0.5f);
    EXPECT_TRUE(hero()->isDied());
}

TEST_F(ChallengeRulesTest, AttackingAProtectedGhostFailsOnceASecondLaterOthersAreAllowed) {
    auto* level = dynamic_cast<LevelNoMurvel*>(play("noe1_1.tmx"));
    ASSERT_NE(level, nullptr);
    Enemy* murvel = nullptr;
    Enemy* other = nullptr;
    for (Entity* e : level->getEntityList()) {
        auto* enemy = dynamic_cast<Enemy*>(e);
        if (enemy == nullptr) continue;
        // The last enemy of either sort is kept; both must exist, or the test would prove nothing
        // about the difference.
        if (enemy->getEnemyType() == Enemy::MURVEL)
            murvel = enemy;
        else
            other = enemy;
    }
    ASSERT_NE(murvel, nullptr);
    ASSERT_NE(other, nullptr);
    level->onEnemyAttacked(other);
    // Beyond the one-second delay of a failure, so this attack can leave nothing pending when the
    // protected enemy is hit next.
    run(1.5f);
    EXPECT_FALSE(level->isSpecialFailed()) << "another kind may be fought";

    engine::AudioEngine::clearCallLog();
    level->onEnemyAttacked(murvel);
    // The second hit falls within the first one's delay and must not start another failure.
    level->onEnemyAttacked(murvel);
    run(0.9f);
    EXPECT_FALSE(level->isSpecialFailed());
    run(0.2f);
    EXPECT_TRUE(level->isSpecialFailed());
    EXPECT_EQ(soundsPlayed("abs-whistle"), 1) << "several hits, one failure";
}

TEST_F(ChallengeRulesTest, AProtectedHitJustBeforeTheFinishChangesNothing) {
    auto* level = dynamic_cast<LevelNoMurvel*>(play("noe1_1.tmx"));
    ASSERT_NE(level, nullptr);
    for (Entity* e : level->getEntityList()) {
        auto* enemy = dynamic_cast<Enemy*>(e);
        if (enemy != nullptr && enemy->getEnemyType() == Enemy::MURVEL) level->onEnemyAttacked(enemy);
    }
    // The hits leave a failure due in a second, but by then the level is COMPLETED, and a broken
    // rule counts only while playing.
    level->completed();
    run(1.5f);
    EXPECT_EQ(phase(), LevelPhase::COMPLETED);
    EXPECT_FALSE(level->isSpecialFailed());
}

TEST_F(ChallengeRulesTest, RaceTimesThatAreNoNumbersAreLoggedAndReplaced) {
    writeMapVariant("time_1.tmx", "time_v2.tmx", "<level><time>soon</time><time1>9x</time1></level>");
    engine::Log::getInstance()->clear();
    auto* level = dynamic_cast<LevelRace*>(openTester("time_v2.tmx"));
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(engine::Log::getInstance()->contains("\"soon\" is not a number"));
    // Text that starts with a digit is refused as a whole, not read as 9.
    EXPECT_TRUE(engine::Log::getInstance()->contains("\"9x\" is not a number"));
    EXPECT_EQ(level->getTimeHard(), LevelRace::DEFAULT_TIME);
    // With neither text usable, the easier limits are worked out from DEFAULT_TIME just as they
    // would be from a hard time given by the map.
    EXPECT_EQ(level->getTimeNormal(), LevelRace::normalTimeOf(LevelRace::DEFAULT_TIME));
    EXPECT_EQ(level->getTimeEasy(), LevelRace::easyTimeOf(LevelRace::DEFAULT_TIME));
}

// --- race ----------------------------------------------------------------------

TEST_F(ChallengeRulesTest, TimesReadAsMinutesAndSeconds) {
    // Both parts are padded to two digits: 5 s still shows its zero minutes, and 600 s gives ten
    // minutes without a third digit.
    const std::pair<int, const char*> rows[] = {{75, "01:15"}, {600, "10:00"}, {5, "00:05"}, {0, "00:00"}};
    for (const auto& [seconds, text] : rows) EXPECT_EQ(LevelRace::getTimeFormat(seconds), text) << seconds;
}

TEST_F(ChallengeRulesTest, EasierLimitsFromTheHardOne) {
    struct Row {
        int time, normal, easy;
    };
    // The easier limits come out as multiples of 5: a hard time of 45 gives 60 and 80, one of 100
    // gives 130 and 175.
    for (const Row& row : {Row{45, 60, 80}, Row{60, 80, 105}, Row{100, 130, 175}}) {
        EXPECT_EQ(LevelRace::normalTimeOf(row.time), row.normal) << row.time;
        EXPECT_EQ(LevelRace::easyTimeOf(row.time), row.easy) << row.time;
    }
}

TEST_F(ChallengeRulesTest, TheRulesStateTheLimitInWords) {
    launch();
    struct Row {
        int language, seconds;
        const char* words;
    };
    // The rows cover one minute against several (90 is 60 + 30, 125 is 2 x 60 + 5) and a limit
    // below a minute, where the minutes are left out. The Indonesian words have no plural form.
    const Row rows[] = {{0, 90, "1 minute 30 seconds"},
                        {0, 125, "2 minutes 5 seconds"},
                        {0, 45, "45 seconds"},
                        {1, 90, "1 menit 30 detik"},
                        {1, 45, "45 detik"}};
    for (const Row& row : rows) {
        Lang::getInstance()->setLang(row.language);
        EXPECT_EQ(RuleDialog::limitInWords(row.seconds), row.words);
    }
    Lang::getInstance()->setLang(0);
}

TEST_F(ChallengeRulesTest, EachDifficultySetsTheLimitAndTheBonus) {
    struct Row {
        int difficulty, limit, bonus;
    };
    // Less time pays more: 80 s earns nothing, 60 s earns 50 and the map's own 45 s earns 100. PRO
    // comes last, which the check after the loop depends on.
    for (const Row& row : {Row{ChallengeDifficulty::COWARD, 80, 0}, Row{ChallengeDifficulty::NORMAL, 60, 50},
                           Row{ChallengeDifficulty::PRO, 45, 100}}) {
        auto* level = dynamic_cast<LevelRace*>(openFromStage("time_1.tmx"));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->getTimeHard(), 45);
        run(0.6f);
        choose(row.difficulty);
        // Read while the rules are still open, before the clock has run, so the full limit is
        // expected.
        EXPECT_EQ(level->getShownSeconds(), row.limit) << row.difficulty;
        EXPECT_EQ(bonusCoins(), row.bonus) << row.difficulty;
        EXPECT_EQ(level->getStopWatch()->getLabel()->getString(), LevelRace::getTimeFormat(row.limit));
    }
    // A later race shows the last chosen limit until its own chooser is answered.
    auto* later = dynamic_cast<LevelRace*>(openFromStage("time_1.tmx"));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->getStopWatch()->getLabel()->getString(), "00:45");
}

TEST_F(ChallengeRulesTest, TheCountInStartsTheClockWhichFailsTheRaceAtZero) {
    auto* level = dynamic_cast<LevelRace*>(openFromStage("time_1.tmx"));
    ASSERT_NE(level, nullptr);
    run(0.6f);
    choose(ChallengeDifficulty::PRO);
    // Closing the rules does not start play in a race; it starts the count-in, during which the
    // level stays paused.
    closeRules();
    step();
    EXPECT_EQ(phase(), LevelPhase::PAUSED) << "paused for the count-in";
    // 2.9 s and 0.2 s lie on either side of a count-in of 3 s.
    run(2.9f);
    EXPECT_EQ(phase(), LevelPhase::PAUSED);
    run(0.2f);
    EXPECT_EQ(phase(), LevelPhase::PLAYING);
    // The limit shows for the first 2 s of play, then counts down.
    run(1.7f);
    EXPECT_EQ(level->getShownSeconds(), 45);
    // The 0.1 s left over from the count-in and the 1.7 s above make about 1.8 s of play; this
    // half second crosses the 2 s mark and takes off the first second.
    run(0.5f);
    EXPECT_EQ(level->getShownSeconds(), 44);
    engine::AudioEngine::clearCallLog();
    // The clock shows 44 here, so 44 s more bring it to zero.
    run(44.0f);
    EXPECT_TRUE(level->isSpecialFailed());
    EXPECT_EQ(specialMessage(level), Lang::getInstance()->getText(102));
    // The log was cleared just before this stretch, and the number is a lower bound, so an extra
    // tick does no harm.
    EXPECT_GE(soundsPlayed("abs-ting"), 29) << "each of the last seconds ticks";
    // The failure dialog follows 3 s after the clock ran out.
    run(3.1f);
    EXPECT_EQ(phase(), LevelPhase::FAILED);
}

TEST_F(ChallengeRulesTest, ATimePickupAddsItsSecondsAndShowsThem) {
    auto* level = dynamic_cast<LevelRace*>(openTester("time_1.tmx"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(bonusCoins(), 100) << "tester mode races at the hardest difficulty";
    run(4);
    ASSERT_EQ(phase(), LevelPhase::PLAYING);
    PickableItem* pickup = nullptr;
    for (Entity* e : level->getEntityList())
        if (auto* item = dynamic_cast<PickableItem*>(e); item && item->getItemType() == PickableItem::TIME) {
            pickup = item;
            break;
        }
    ASSERT_NE(pickup, nullptr) << "the map's time pickup";
    EXPECT_EQ(pickup->getItemParam(), 10);
    const int shown = level->getShownSeconds();
    // The exact time is noted beside the shown seconds, because a pickup has to move both by the
    // same 10 s; no frame passes before they are compared.
    const float left = level->getTimeLeft();
    EXPECT_TRUE(level->heroPick(pickup));
    EXPECT_EQ(level->getShownSeconds(), shown + 10);
    EXPECT_NEAR(level->getTimeLeft(), left + 10, 0.01f);
    EXPECT_EQ(level->getChildren().size() > 0, true);
    EXPECT_EQ(hudLabel("+ 00:10"), nullptr) << "the badge comes 0.2 s later";
    // Just past the 0.2 s after which the badge appears.
    run(0.25f);
    engine::Label* badge = hudLabel("+ 00:10");
    ASSERT_NE(badge, nullptr);
    EXPECT_NEAR(badge->getPositionY(), level->getStopWatch()->getPositionY() - 50, 0.5f);
}

// A pickup's seconds come from the map: a huge number gives a day at most,
// a negative one nothing, so the clock's seconds cannot overflow.
TEST_F(ChallengeRulesTest, ATimePickupGivesAtMostADay) {
    auto* level = dynamic_cast<LevelRace*>(openTester("time_1.tmx"));
    ASSERT_NE(level, nullptr);
    const std::pair<int, int> rows[] = {{2147483647, LevelRace::MAX_TIME}, {-7, 0}, {30, 30}};
    int tid = 900;
    for (const auto& [time, given] : rows) {
        // The ids run 901, 902, 903, so the search by id finds this row's pickup and not one made
        // earlier or one from the map.
        engine::ValueMap properties{{"id", engine::Value(++tid)}, {"time", engine::Value(time)}};
        level->createOtherObject("time", engine::Vec2(300, 300), engine::Size(64, 64), properties);
        const PickableItem* made = nullptr;
        for (Entity* e : level->getEntityList())
            if (e->getTID() == tid) made = dynamic_cast<PickableItem*>(e);
        ASSERT_NE(made, nullptr) << time;
        EXPECT_EQ(made->getItemParam(), given) << time;
    }
}

TEST_F(ChallengeRulesTest, ARaceWithoutItsTimeIsLoggedAndRacesTheDefault) {
    writeMapVariant("time_1.tmx", "time_v1.tmx", "<level></level>");
    engine::Log::getInstance()->clear();
    auto* level = dynamic_cast<LevelRace*>(openTester("time_v1.tmx"));
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(engine::Log::getInstance()->contains("has no time"));
    EXPECT_EQ(level->getTimeHard(), LevelRace::DEFAULT_TIME);
    EXPECT_EQ(level->getTimeNormal(), LevelRace::normalTimeOf(LevelRace::DEFAULT_TIME));
    // Long enough for a race with a limit of 0 to have failed; a missing time must not count as no
    // time at all.
    run(6);
    EXPECT_FALSE(level->isSpecialFailed()) << "the race does not fail at once";
    EXPECT_EQ(phase(), LevelPhase::PLAYING);
}

/// A portable check point or the vanishing item used in a race fails it a
/// second later, with the check points cancelled.
void forbiddenItemFailsTheRace(ChallengeRulesTest* t, LevelRace* level, int kind) {
    ASSERT_NE(level, nullptr);
    for (Entity* e : level->getEntityList()) {
        // Looks at the check points before the item is used: they are out of play from the start
        // of a race.
        if (e->getType() == EntityType::CHECKPOINT) {
            EXPECT_FALSE(e->isAllowCollision()) << "races have none";
        }
    }
    ASSERT_EQ(level->getPhase(), LevelPhase::PLAYING);
    // Calls the hook that follows the use of an item, so no item has to be carried or pressed. The
    // failure is due a second later, between the two runs below.
    level->onAfterItemUse(kind);
    t->runFor(0.9f);
    EXPECT_FALSE(level->isSpecialFailed());
    t->runFor(0.2f);
    EXPECT_TRUE(level->isSpecialFailed()) << kind;
}

TEST_F(ChallengeRulesTest, APortableCheckPointFailsTheRace) {
    auto* level = dynamic_cast<LevelRace*>(openTester("time_1.tmx"));
    run(4);
    forbiddenItemFailsTheRace(this, level, PickableItem::CP_PORT);
    EXPECT_EQ(specialMessage(level), Lang::getInstance()->getText(103));
}

TEST_F(ChallengeRulesTest, TheVanishingItemFailsTheRace) {
    auto* level = dynamic_cast<LevelRace*>(openTester("time_1.tmx"));
    // The helper asserts that the race is in play, so the opening seconds have to pass first.
    run(4);
    forbiddenItemFailsTheRace(this, level, PickableItem::CEMI);
}

}  // namespace

namespace {

TEST_F(ChallengeRulesTest, TheRaceOwnChooserKeepsTheChoiceAndItsRulesStartTheCountIn) {
    auto* level = dynamic_cast<LevelRace*>(openTester("time_1.tmx"));
    ASSERT_NE(level, nullptr);
    run(4);
    ASSERT_EQ(phase(), LevelPhase::PLAYING);
    // Tester mode skipped the chooser, so it is opened here by hand over a race already in play.
    level->showDiffSelect();
    choose(ChallengeDifficulty::NORMAL);
    // The choice is static and outlives this level, which is how a later race can show the last
    // chosen limit.
    EXPECT_EQ(LevelRace::selDifficulty, ChallengeDifficulty::NORMAL);
    EXPECT_EQ(level->getShownSeconds(), 60);
    EXPECT_EQ(bonusCoins(), 50);
    auto* rules = onHud<RuleDialog>();
    ASSERT_NE(rules, nullptr) << "the rules of the kept choice";
    // These rules are found on the HUD by their type and have an OK button to ask for, so
    // closeRules with its search through the children is not needed.
    tapNode(rules->getOkButton());
    run(3.2f);
    EXPECT_EQ(phase(), LevelPhase::PLAYING) << "after the count-in";

    // Read again just before the call, as the clock may have moved since the count-in ended.
    const int shown = level->getShownSeconds();
    level->addTime(5);
    EXPECT_EQ(level->getShownSeconds(), shown + 5);
    run(0.25f);
    EXPECT_NE(hudLabel("+ 00:05"), nullptr);
}

}  // namespace
