// Scripted plays of the challenge sample maps through the whole
// application: a coin challenge opened from the stage screen and cleared, a
// one-hit map lost to its spike, a race won with a time pickup, and a duck
// escorted past its step, spike and wall to the finish. Every level event,
// host call and a once-a-second snapshot go into one log per play whose
// digest must not change between runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/challenge/ChallengeDifficulty.h"
#include "Classes/challenge/Duck.h"
#include "Classes/challenge/LevelCoin.h"
#include "Classes/challenge/LevelDuck.h"
#include "Classes/challenge/LevelRace.h"
#include "Classes/challenge/LevelRaceStopWatch.h"
#include "engine/platform/HostBridge.h"
#include "tests/Classes/challenge/ChallengeFixture.h"

namespace {

uint64_t fnv1a(const std::vector<std::string>& lines) {
    uint64_t h = 1469598103934665603ull;
    for (const std::string& line : lines) {
        for (unsigned char c : line + "\n") {
            h ^= c;
            h *= 1099511628211ull;
        }
    }
    return h;
}

std::string rounded(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

class ChallengeScriptedPlayTest : public ChallengeFixture {
protected:
    void TearDown() override {
        // The recording callback must not outlive the game it reports to.
        if (Level* level = game ? game->getLevel() : nullptr) level->setCallback(nullptr);
        ChallengeFixture::TearDown();
    }

    /// Every level event (and the host calls before it) goes to the log.
    void record() {
        Level* level = challenge();
        ASSERT_NE(level, nullptr);
        level->setCallback([this, level](int event, int param) {
            collectHostCalls();
            log.push_back("event " + std::to_string(event) + " " + std::to_string(param));
            game->onEventCallback(level, event, param);
        });
    }
    void collectHostCalls() {
        const auto& calls = engine::HostBridge::getCalls();
        for (; seenCalls < calls.size(); ++seenCalls)
            log.push_back("host " + calls[seenCalls].methodName + "(" + calls[seenCalls].argsText() + ")");
    }
    /// One frame; every 60th a snapshot line from `snapshot`.
    template <class Snapshot>
    void frame(Snapshot snapshot) {
        step();
        collectHostCalls();
        if (++frames % 60 == 0) log.push_back(std::to_string(frames / 60) + "s " + snapshot());
    }
    std::string heroLine() const {
        Hero* h = hero();
        return h ? "hero " + rounded(h->getPositionX()) + "," + rounded(h->getPositionY()) + " hp " +
                       std::to_string(h->getHP100()) + " phase " + std::to_string(phase())
                 : "no hero";
    }
    /// Holds right, with one jump whenever the hero passes one of `hops`.
    template <class Done, class Snapshot>
    void walkRight(const std::vector<float>& hops, int limit, Done done, Snapshot snapshot) {
        press(Key::KEY_D);
        size_t next = 0;
        int jumpHeld = 0;
        for (int i = 0; i < limit && !done(); ++i) {
            if (next < hops.size() && hero() && hero()->getPositionX() > hops[next]) {
                press(Key::KEY_L);
                jumpHeld = 12;
                ++next;
                log.push_back("jump at " + rounded(hero()->getPositionX()));
            }
            if (jumpHeld > 0 && --jumpHeld == 0) release(Key::KEY_L);
            frame(snapshot);
        }
        release(Key::KEY_D);
    }
    void endAndLog() {
        for (int i = 0; i < 120; ++i) frame([this] { return heroLine(); });
        collectHostCalls();
    }

    /// The log's digest; the whole log is printed when it differs.
    void expectDigest(uint64_t digest) const {
        const uint64_t got = fnv1a(log);
        EXPECT_EQ(got, digest) << log.size() << " lines";
        if (got != digest)
            for (const std::string& line : log) std::printf("%s\n", line.c_str());
    }

    std::vector<std::string> log;
    size_t seenCalls = 0;
    int frames = 0;
};

TEST_F(ChallengeScriptedPlayTest, ACoinChallengeClearedFromTheStageScreen) {
    auto* level = dynamic_cast<LevelCoin*>(openFromStage("coin_1.tmx", 2, 1));
    ASSERT_NE(level, nullptr);
    record();
    run(0.6f);
    closeRules();
    auto snapshot = [this, level] {
        return heroLine() + " coins " + std::to_string(levelCoins()) + "/" + std::to_string(level->getCoinTarget()) +
               " finish " + (level->getFinish()->isVisible() ? "shown" : "hidden");
    };
    walkRight(
        {830}, 60 * 40, [this] { return phase() != LevelPhase::PLAYING; }, snapshot);
    endAndLog();
    EXPECT_GE(levelCoins(), 5) << "the target collected on the way";
    EXPECT_EQ(phase(), LevelPhase::COMPLETED);
    EXPECT_TRUE(GData::getInstance()->isBonusLevelCleared(2, 1));
    expectDigest(17642738491175205434ull);
}

TEST_F(ChallengeScriptedPlayTest, AOneHitChallengeLostToItsSpike) {
    ASSERT_NE(openTester("hit_1.tmx"), nullptr);
    record();
    walkRight(
        {}, 60 * 20, [this] { return hero() == nullptr || hero()->isDied(); }, [this] { return heroLine(); });
    ASSERT_NE(hero(), nullptr);
    EXPECT_TRUE(hero()->isDied()) << "the first touch of the spike kills";
    log.push_back("died at " + rounded(hero()->getPositionX()));
    endAndLog();
    expectDigest(1597420083145274213ull);
}

TEST_F(ChallengeScriptedPlayTest, ARaceWonWithATimePickup) {
    auto* level = dynamic_cast<LevelRace*>(openTester("time_1.tmx"));
    ASSERT_NE(level, nullptr);
    record();
    auto snapshot = [this, level] { return heroLine() + " clock " + level->getStopWatch()->getLabel()->getString(); };
    for (int i = 0; i < 60 * 4; ++i) frame(snapshot);  // the count-in
    walkRight(
        {1180}, 60 * 45, [this] { return phase() != LevelPhase::PLAYING; }, snapshot);
    endAndLog();
    EXPECT_EQ(phase(), LevelPhase::COMPLETED);
    EXPECT_FALSE(level->isSpecialFailed());
    expectDigest(16318337347660965413ull);
}

TEST_F(ChallengeScriptedPlayTest, ADuckEscortedToTheFinish) {
    ASSERT_NE(openFromStage("duck_1.tmx", 2, 6), nullptr);
    auto* level = dynamic_cast<LevelDuck*>(challenge());
    record();
    run(0.6f);
    choose(ChallengeDifficulty::COWARD);
    closeRules();
    Duck* duck = level->getDuck();
    ASSERT_NE(duck, nullptr);
    auto snapshot = [this, duck] {
        return heroLine() + " duck " + rounded(duck->getPositionX()) + "," + rounded(duck->getPositionY()) + " lives " +
               std::to_string(duck->getLives()) + " state " + std::to_string(duck->getState());
    };
    // The hero walks a little behind the duck, stopping whenever he is
    // close, and jumps the step, the spike and the wall.
    const float hops[] = {700, 1150, 1460};
    size_t hop = 0;
    int jumpHeld = 0;
    bool held = false;
    for (int i = 0; i < 60 * 60 && phase() == LevelPhase::PLAYING; ++i) {
        const bool want = duck->getPositionX() - hero()->getPositionX() > 250;
        if (want != held) {
            if (want) {
                press(Key::KEY_D);
            } else {
                release(Key::KEY_D);
            }
            held = want;
        }
        if (hop < std::size(hops) && held && hero()->getPositionX() > hops[hop]) {
            press(Key::KEY_L);
            jumpHeld = 12;
            log.push_back("jump at " + rounded(hero()->getPositionX()));
            ++hop;
        }
        if (jumpHeld > 0 && --jumpHeld == 0) release(Key::KEY_L);
        frame(snapshot);
    }
    if (held) release(Key::KEY_D);
    endAndLog();
    EXPECT_EQ(phase(), LevelPhase::COMPLETED);
    EXPECT_EQ(duck->getLives(), 3) << "the pad carried it over the spike";
    expectDigest(2627701478917805074ull);
}

}  // namespace
