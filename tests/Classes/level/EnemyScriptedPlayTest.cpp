// Scripted plays of the ghosts' sample map through the whole application
// in tester mode: the hero walks up to the first shrouded ghost, wakes it,
// and swings his stick at it until it dies, blinks out and leaves its coin;
// and the hero fights every ghost of the map in turn.
// Every level event, every swing's result and host call go into one log
// whose digest must not change between runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/app/App.h"
#include "tests/Classes/level/MapPlay.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/Level.h"
#include "Classes/map/MissionData.h"
#include "android/Startup.h"
#include "engine/input/Events.h"
#include "engine/platform/HostBridge.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

using Key = engine::EventKeyboard::KeyCode;

constexpr float FRAME = 1.0f / 60;
/// The hero swings from this far (px, centre to centre).
constexpr float SWING_REACH = 70;


/// Walks at `ghost` and swings whenever it is in reach and may be hit, until
/// it has left the world or `limit` frames went by; logs each swing. With
/// `hopping` the hero jumps every second while he walks (over steps).
int fight(MapPlay& p, Enemy* ghost, int limit, bool hopping = false) {
    bool woke = ghost->isActivated();
    int swings = 0;
    Key held = Key::KEY_NONE;
    for (int i = 0; i < limit && p.inWorld(ghost) && p.hero() && !p.hero()->isDied(); ++i) {
        if (!woke && ghost->isActivated()) {
            woke = true;
            p.log.push_back("ghost awake at " + rounded(ghost->getPositionX()) + " hero at " +
                            rounded(p.hero()->getPositionX()));
        }
        const float dx = ghost->getPositionX() - p.hero()->getPositionX();
        const Key want = ghost->hasDied() || std::fabs(dx) < SWING_REACH ? Key::KEY_NONE
                         : dx > 0                                        ? Key::KEY_D
                                                                         : Key::KEY_A;
        if (want != held) {
            if (held != Key::KEY_NONE) p.release(held);
            if (want != Key::KEY_NONE) p.press(want);
            held = want;
        }
        if (hopping && want != Key::KEY_NONE) {
            if (i % 60 == 30) p.press(Key::KEY_L);
            if (i % 60 == 36) p.release(Key::KEY_L);
        }
        if (want == Key::KEY_NONE && !ghost->hasDied() && ghost->isAttackable()) {
            const float hp = ghost->getHP();
            p.press(Key::KEY_K);
            p.frames(1);
            p.release(Key::KEY_K);
            p.frames(30);
            ++swings;
            p.log.push_back("swing " + std::to_string(swings) + " ghost hp " + rounded(hp) + " -> " +
                            rounded(ghost->getHP()) + " hero hp " + std::to_string(p.hero()->getHP100()));
            continue;
        }
        p.frames(1);
    }
    if (held != Key::KEY_NONE) p.release(held);
    return swings;
}

/// Walks at the first shrouded ghost and swings until it has left the world.
std::vector<std::string> ghostPlay(std::vector<std::string>& failures) {
    MapPlay p("level02.tmx");
    auto check = [&](bool ok, const char* what) {
        if (!ok) failures.push_back(what);
        return ok;
    };
    Level* level = p.level();
    if (!check(level && p.hero(), "the map opens with a hero")) return p.log;
    Enemy* ghost = p.firstOfKind(Enemy::MURVEL);
    if (!check(ghost != nullptr, "the map has a shrouded ghost")) return p.log;
    ghost->retain();  // to read it after the level let it go
    level->changeWeapon(Weapon::STICK);

    const int swings = fight(p, ghost, 60 * 40);
    check(ghost->isActivated() || ghost->hasDied(), "the ghost wakes when the hero comes near");
    check(ghost->hasDied(), "the stick kills the ghost");
    check(!p.inWorld(ghost), "the dead ghost blinks out and leaves");
    check(ghost->isRemoveReported(), "its death was reported");
    // The level throws the coins a dead ghost carried (the hero standing by
    // may pick them up at once).
    p.log.push_back("swings " + std::to_string(swings) + " coins left on the ghost " +
                    std::to_string(ghost->isHaveCoin() ? ghost->getNumCoins() : 0));
    check(!ghost->isHaveCoin(), "the ghost leaves its coin");
    p.frames(60);
    p.log.push_back("hero at " + rounded(p.hero()->getPositionX()) + " hp " + std::to_string(p.hero()->getHP100()));
    ghost->release();
    p.collectHostCalls();
    return p.log;
}

/// Every ghost of the map in turn, from the left; the coin thief is left to
/// run (the hero's attacks cannot hurt it).
std::vector<std::string> familyPlay(std::vector<std::string>& failures, int& defeated) {
    MapPlay p("level02.tmx");
    defeated = 0;
    Level* level = p.level();
    if (!level || !p.hero()) {
        failures.push_back("the map opens with a hero");
        return p.log;
    }
    level->changeWeapon(Weapon::STICK);
    std::vector<Enemy*> ghosts;
    for (Entity* e : level->getEntityList())
        if (auto* enemy = dynamic_cast<Enemy*>(e); enemy && enemy->getEnemyType() != Enemy::TUYUL) {
            enemy->retain();
            ghosts.push_back(enemy);
        }
    std::sort(ghosts.begin(), ghosts.end(),
              [](const Enemy* a, const Enemy* b) { return a->getPositionX() < b->getPositionX(); });
    for (Enemy* ghost : ghosts) {
        const int swings = fight(p, ghost, 60 * 40, true);
        const bool gone = !p.inWorld(ghost) && ghost->hasDied();
        defeated += gone ? 1 : 0;
        p.log.push_back("kind " + std::to_string(ghost->getEnemyType()) + (gone ? " defeated" : " still standing") +
                        " after " + std::to_string(swings) + " swings");
        if (!p.hero() || p.hero()->isDied()) break;
    }
    p.log.push_back("hero hp " + std::to_string(p.hero() ? p.hero()->getHP100() : 0));
    for (Enemy* ghost : ghosts) ghost->release();
    p.collectHostCalls();
    return p.log;
}

constexpr uint64_t GHOST_GOLDEN_DIGEST = 12085555423032585430ull;
constexpr uint64_t FAMILY_GOLDEN_DIGEST = 7625240118838896361ull;

}  // namespace

TEST(EnemyScriptedPlayTest, TheHeroDefeatsTheShroudedGhostTheSameWayEveryRun) {
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        std::vector<std::string> failures;
        const std::vector<std::string> log = ghostPlay(failures);
        for (const std::string& what : failures) ADD_FAILURE() << what;
        const uint64_t digest = logDigest(log);
        if (digest != GHOST_GOLDEN_DIGEST) {
            std::string lines;
            for (const std::string& l : log) lines += "  " + l + "\n";
            ADD_FAILURE() << "digest " << digest << " of the log:\n" << lines;
        }
    }
}

TEST(EnemyScriptedPlayTest, TheHeroFightsEachGhostOfTheFamilyTheSameWayEveryRun) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        std::vector<std::string> failures;
        int defeated = 0;
        const std::vector<std::string> log = familyPlay(failures, defeated);
        for (const std::string& what : failures) ADD_FAILURE() << what;
        // The shrouded, kung-fu, laser, mummy and later laser ghosts.
        EXPECT_EQ(defeated, 5);
        const uint64_t digest = logDigest(log);
        if (digest != FAMILY_GOLDEN_DIGEST) {
            std::string lines;
            for (const std::string& l : log) lines += "  " + l + "\n";
            ADD_FAILURE() << "digest " << digest << " defeated " << defeated << " of the log:\n" << lines;
        }
    }
}
