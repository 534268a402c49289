// The lines a level tells its observer as the play goes: coins with the
// balance, damage with the health left, the checkpoint once, death, failure,
// the retry, both ends of a door and the finish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/app/AppFixture.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/Coin.h"
#include "framework/physics/EntityType.h"

namespace {

// Checks the text lines a level hands to its event observer. The fixture launches the app, opens a
// level and gathers the lines in one list; told() empties that list, so each expectation covers
// only what happened since the one before. Events are set off by calling the level's callbacks on
// entities picked by type, where a type the map lacks gives null.
Entity* firstOfKind(const Level* level, int kind) {
    for (Entity* e : level->getEntityList()) {
        if (e->getType() == kind) return e;
    }
    return nullptr;
}

class LevelEventReportTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        GData::getInstance()->setLanguage(0);
        game = launch();
        step();
        game->showLevel("level01.tmx", 0, 0, false, 0);
        run(0.5f);
        level = game->getLevel();
        ASSERT_TRUE(level && level->isBuildComplete() && level->getHero());
        // Attached once the level is built, so lines told during the build aren't in the list.
        watch(level);
    }
    // The observer belongs to one level and writes into this fixture's list. Another level, such
    // as the one behind a door, needs its own call.
    void watch(Level* watched) {
        watched->setEventObserver([this](const std::string& line) { lines.push_back(line); });
    }
    /// The lines told since the last call.
    std::vector<std::string> told() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }

    App* game = nullptr;
    Level* level = nullptr;
    std::vector<std::string> lines;
};

// One run through a whole play, where each step builds on the last: 0 + 1 + 10 coins make 11, and
// that balance must still stand at the finish after death and retry.
TEST_F(LevelEventReportTest, CoinsDamageCheckpointDeathFailureAndRetry) {
    Hero* hero = level->getHero();
    level->heroGetCoin(static_cast<Coin*>(firstOfKind(level, EntityType::COIN)));
    level->onHeroHit(firstOfKind(level, EntityType::COIN_SACK));
    hero->attackedBy(nullptr, engine::Vec2(0, 0), 1, false);
    EXPECT_EQ(told(), (std::vector<std::string>{"coins +1, balance 1", "coins +10, balance 11", "hurt, health 4"}));

    auto* cp = static_cast<CheckPoint*>(firstOfKind(level, EntityType::CHECKPOINT));
    ASSERT_NE(cp, nullptr);
    level->onHeroHit(cp);
    level->onHeroHit(cp);  // already reached: not told again
    EXPECT_EQ(told(), std::vector<std::string>{"checkpoint " + std::to_string(cp->getTID()) + " reached"});

    hero->instantDie();
    run(0.5f);
    const std::vector<std::string> death = told();
    // Only the first and last lines are fixed; others may come between them.
    ASSERT_GE(death.size(), 2u);
    EXPECT_EQ(death.front(), "hero died at once");
    EXPECT_EQ(death.back(), "failed");

    level->retryFromCP(cp);
    EXPECT_EQ(told(), std::vector<std::string>{"retry from checkpoint " + std::to_string(cp->getTID())});
    run(0.2f);
    level->completed();
    EXPECT_EQ(told(), std::vector<std::string>{"finished, coins 11"});
}

TEST_F(LevelEventReportTest, BothEndsOfADoor) {
    level->enterSubLevel("level01b.tmx", 1);
    EXPECT_EQ(told(), std::vector<std::string>{"door to level01b.tmx (door 1)"});
    run(0.8f);
    Level* second = game->getLevel();
    // The old level pointer is only compared here, not read through, as that level may be gone by
    // now.
    ASSERT_TRUE(second && second != level && second->getHero());
    watch(second);
    second->setHeroToDoor("level01.tmx", 0);
    second->setHeroToDoor("nowhere.tmx", 0);  // no such door: nothing to tell
    EXPECT_EQ(told(), std::vector<std::string>{"arrived from level01.tmx (door 1)"});
}

}  // namespace
