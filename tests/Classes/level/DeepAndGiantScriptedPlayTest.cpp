// Scripted plays of the two sample maps of the swimmers and the big enemies
// through the whole application in tester mode. In the deep pool the hero,
// wearing the dive tool, walks in, sinks and fights the swimmers with his
// stick; on the field he walks at the giant, the Gendruwo and the zombie in
// turn and swings at each. The development heal key keeps him standing so
// that every enemy is met. Every level event, a sample of every enemy's
// state each half second and the host calls go into one log whose digest
// must not change between runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Classes/app/App.h"
#include "tests/Classes/level/MapPlay.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/EnemyDive.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/Level.h"
#include "Classes/map/MissionData.h"
#include "Classes/ui/Equipment.h"
#include "android/Startup.h"
#include "engine/input/Events.h"
#include "engine/platform/HostBridge.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

using Key = engine::EventKeyboard::KeyCode;

constexpr float SWING_REACH = 80;

/// The play with its enemies listed from the left, sampled every half second,
/// and the hero healed when he is down to one heart.
class SampledPlay : public MapPlay {
public:
    explicit SampledPlay(const char* map) : MapPlay(map) {
        if (Level* level = this->level()) {
            for (Entity* e : level->getEntityList())
                if (auto* enemy = dynamic_cast<Enemy*>(e)) {
                    enemy->retain();
                    enemies.push_back(enemy);
                }
            std::sort(enemies.begin(), enemies.end(),
                      [](const Enemy* a, const Enemy* b) { return a->getPositionX() < b->getPositionX(); });
        }
    }
    ~SampledPlay() override {
        for (Enemy* e : enemies) e->release();
    }

    /// Steps frames; every half second logs the enemies and the hero, and
    /// heals the hero when he is down to one heart.
    void frames(int n) override {
        for (int i = 0; i < n; ++i) {
            driver->step(1);
            collectHostCalls();
            ++frame;
            for (Enemy* e : enemies) states.insert(e->getState());
            if (frame % 30 == 0) sample();
            if (hero() && !hero()->isDied() && hero()->getHP100() <= 100 && frame % 30 == 15) {
                press(Key::KEY_F);
                driver->step(1);
                release(Key::KEY_F);
                ++frame;
            }
        }
    }
    void sample() {
        std::string line = "t " + std::to_string(frame / 30);
        for (Enemy* e : enemies)
            line += " | " + std::to_string(e->getEnemyType()) + " s" + std::to_string(e->getState()) + " hp" +
                    rounded(e->getHP()) + " " + rounded(e->getPositionX()) + "," + rounded(e->getPositionY());
        if (hero())
            line += " | hero " + rounded(hero()->getPositionX()) + "," + rounded(hero()->getPositionY()) + " hp" +
                    std::to_string(hero()->getHP100()) + (hero()->diving ? " diving" : "");
        log.push_back(line);
    }
    /// Walks at `enemy` and swings whenever it is in reach, for at most
    /// `limit` frames or until it died; with `hopping` the hero jumps every
    /// second so that his swings also reach high.
    int fight(Enemy* enemy, int limit, bool hopping) {
        int swings = 0;
        Key held = Key::KEY_NONE;
        for (int i = 0; i < limit && hero() && !hero()->isDied() && !enemy->hasDied(); ++i) {
            const float dx = enemy->getPositionX() - hero()->getPositionX();
            const Key want = std::fabs(dx) < SWING_REACH ? Key::KEY_NONE : dx > 0 ? Key::KEY_D : Key::KEY_A;
            if (want != held) {
                if (held != Key::KEY_NONE) release(held);
                if (want != Key::KEY_NONE) press(want);
                held = want;
            }
            if (hopping && i % 60 == 20) tap(Key::KEY_L);
            if (want == Key::KEY_NONE && i % 20 == 0) {
                const float hp = enemy->getHP();
                tap(Key::KEY_K);
                frames(12);
                ++swings;
                log.push_back("swing " + std::to_string(swings) + " kind " + std::to_string(enemy->getEnemyType()) +
                              " hp " + rounded(hp) + " -> " + rounded(enemy->getHP()));
                continue;
            }
            frames(1);
        }
        if (held != Key::KEY_NONE) release(held);
        return swings;
    }

    std::vector<Enemy*> enemies;
    std::set<int> states;
    int frame = 0;

};

/// The pool: the hero wears the dive tool, walks in, sinks, and fights each
/// swimmer in turn from the left.
std::vector<std::string> poolPlay(std::vector<std::string>& failures) {
    SampledPlay p("level04.tmx");
    auto check = [&](bool ok, const char* what) {
        if (!ok) failures.push_back(what);
    };
    Level* level = p.level();
    if (!level || !p.hero()) {
        failures.push_back("the map opens with a hero");
        return p.log;
    }
    level->changeWeapon(Weapon::STICK);
    level->addEquipment(Equipment::TYPE_DIVE_TOOL, 1);
    check(p.enemies.size() == 4, "two diving ghosts and two diving wall ghosts");
    int knivesSeen = 0;
    bool dived = false;
    for (Enemy* e : p.enemies) {
        if (e->getEnemyType() != Enemy::MURVEL_DIVE) continue;
        p.fight(e, 60 * 15, false);
        dived = dived || (p.hero() && p.hero()->diving);
        knivesSeen = std::max(knivesSeen, p.count(EntityType::KNIFE));
        p.log.push_back("diving ghost " + std::string(e->hasDied() ? "killed" : "alive"));
    }
    // Stay below the wall ghosts for their volleys.
    for (int i = 0; i < 8 && p.hero(); ++i) {
        p.frames(30);
        knivesSeen = std::max(knivesSeen, p.count(EntityType::KNIFE));
    }
    check(dived, "the hero dives in the pool");
    check(p.states.count(EnemyDive::STATE_DIVE_WANDER) == 1, "the swimmers wander");
    check(p.states.count(EnemyDive::STATE_DIVE_CHASE) == 1, "a swimmer chases the diving hero");
    check(knivesSeen > 0, "the diving wall ghosts throw knives");
    p.log.push_back("knives seen " + std::to_string(knivesSeen));
    p.collectHostCalls();
    return p.log;
}

/// The field: the giant, the Gendruwo and the zombie in turn.
std::vector<std::string> fieldPlay(std::vector<std::string>& failures) {
    SampledPlay p("level04b.tmx");
    Level* level = p.level();
    if (!level || !p.hero()) {
        failures.push_back("the map opens with a hero");
        return p.log;
    }
    level->changeWeapon(Weapon::STICK);
    if (p.enemies.size() != 3) failures.push_back("the giant, the Gendruwo and the zombie");
    for (Enemy* e : p.enemies) {
        const int swings = p.fight(e, 60 * 7, true);
        p.log.push_back("kind " + std::to_string(e->getEnemyType()) + " after " + std::to_string(swings) +
                        " swings: " + (e->isActivated() ? "awake" : "asleep") + ", hp " + rounded(e->getHP()));
        if (!e->isActivated() && !e->hasDied()) failures.push_back("each big enemy wakes when the hero comes");
    }
    p.log.push_back("hero " + std::string(p.hero() && !p.hero()->isDied() ? "standing" : "down"));
    p.collectHostCalls();
    return p.log;
}

constexpr uint64_t POOL_GOLDEN_DIGEST = 10396088215854346501ull;
constexpr uint64_t FIELD_GOLDEN_DIGEST = 16360054259866864607ull;

}  // namespace

TEST(DeepAndGiantScriptedPlayTest, TheHeroDivesAmongTheSwimmersTheSameWayEveryRun) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        std::vector<std::string> failures;
        const std::vector<std::string> log = poolPlay(failures);
        for (const std::string& what : failures) ADD_FAILURE() << what;
        expectDigest(log, POOL_GOLDEN_DIGEST);
    }
}

TEST(DeepAndGiantScriptedPlayTest, TheDiveToolByThePoolIsWornAndWithoutItTheHeroDrowns) {
    for (const bool takeTool : {true, false}) {
        SCOPED_TRACE(takeTool ? "the tool taken on the way" : "the tool gone");
        MapPlay p("level04.tmx");
        Level* level = p.level();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(p.hero(), nullptr);
        Entity* tool = nullptr;
        for (Entity* e : level->getEntityList())
            if (auto* item = dynamic_cast<PickableItem*>(e); item && item->getItemType() == PickableItem::DIVE_TOOL)
                tool = item;
        ASSERT_NE(tool, nullptr) << "the map lays the tool before the pool";
        if (!takeTool) level->removeEntity(tool, true);
        // Walk right past the tool and into the pool's deep water.
        p.press(Key::KEY_D);
        bool dived = false;
        for (int i = 0; i < 60 * 5 && p.hero() && !p.hero()->isDied(); ++i) {
            p.frames(1);
            dived = dived || p.hero()->diving;
        }
        p.release(Key::KEY_D);
        ASSERT_NE(p.hero(), nullptr);
        EXPECT_EQ(level->getEquipment(Equipment::TYPE_DIVE_TOOL) != nullptr, takeTool);
        EXPECT_FALSE(level->haveItem(PickableItem::DIVE_TOOL)) << "the tool is worn, not carried in the bag";
        EXPECT_EQ(dived, takeTool);
        EXPECT_EQ(p.hero()->isDied(), !takeTool);
    }
}

TEST(DeepAndGiantScriptedPlayTest, TheHeroMeetsTheGiantTheGendruwoAndTheZombieTheSameWayEveryRun) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        std::vector<std::string> failures;
        const std::vector<std::string> log = fieldPlay(failures);
        for (const std::string& what : failures) ADD_FAILURE() << what;
        expectDigest(log, FIELD_GOLDEN_DIGEST);
    }
}
