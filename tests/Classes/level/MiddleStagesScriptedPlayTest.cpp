// A scripted play of the middle stages' sample map through the whole
// application in tester mode: the hero fights every enemy of the map in turn
// from the left, with the stick, and with the racket (on a charged power
// bank) against the long-haired ghosts, whom the stick only sends away; he is
// healed before each fight and whenever he is down to 2 points, so that every
// kind gets its turn. Every level event, every swing's result and host
// call go into one log whose digest must not change between runs.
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


/// Walks at `enemy`, turns to it and swings whenever it is in reach and may
/// be hit, until it has left the world or `limit` frames went by; logs each
/// swing, and heals the hero (logged) when he is down to 2 points, so that
/// the play reaches every kind. The hero jumps every second while he walks.
int fight(MapPlay& p, Enemy* enemy, int limit) {
    bool woke = enemy->isActivated();
    int swings = 0;
    Key held = Key::KEY_NONE;
    for (int i = 0; i < limit && p.inWorld(enemy) && p.hero() && !p.hero()->isDied(); ++i) {
        if (!woke && enemy->isActivated()) {
            woke = true;
            p.log.push_back("awake at " + rounded(enemy->getPositionX()) + " hero at " +
                            rounded(p.hero()->getPositionX()));
        }
        if (p.hero()->getHP100() <= 200) {
            p.hero()->heal(1);
            p.log.push_back("healed");
        }
        const float dx = enemy->getPositionX() - p.hero()->getPositionX();
        const Key want = enemy->hasDied() || std::fabs(dx) < SWING_REACH ? Key::KEY_NONE
                         : dx > 0                                        ? Key::KEY_D
                                                                         : Key::KEY_A;
        if (want != held) {
            if (held != Key::KEY_NONE) p.release(held);
            if (want != Key::KEY_NONE) p.press(want);
            held = want;
        }
        if (want != Key::KEY_NONE) {
            if (i % 60 == 30) p.press(Key::KEY_L);
            if (i % 60 == 36) p.release(Key::KEY_L);
        }
        if (want == Key::KEY_NONE && !enemy->hasDied() && enemy->isAttackable()) {
            // A ghost that came back behind the hero: one step toward it turns him.
            if ((dx > 0) != (p.hero()->getScaleX() > 0)) {
                const Key turn = dx > 0 ? Key::KEY_D : Key::KEY_A;
                p.press(turn);
                p.frames(1);
                p.release(turn);
            }
            const float hp = enemy->getHP();
            p.press(Key::KEY_K);
            p.frames(1);
            p.release(Key::KEY_K);
            p.frames(30);
            ++swings;
            p.log.push_back("swing " + std::to_string(swings) + " hp " + rounded(hp) + " -> " +
                            rounded(enemy->getHP()) + " hero hp " + std::to_string(p.hero()->getHP100()));
            continue;
        }
        p.frames(1);
    }
    if (held != Key::KEY_NONE) p.release(held);
    return swings;
}

/// Every enemy of the map in turn, from the left.
std::vector<std::string> middlePlay(std::vector<std::string>& failures, int& defeated, int& fought) {
    // A charged power bank: the racket swings on it.
    MapPlay p("level03.tmx", [] { GData::getInstance()->setEquipment("2,1000000"); });
    defeated = 0;
    fought = 0;
    Level* level = p.level();
    if (!level || !p.hero()) {
        failures.push_back("the map opens with a hero");
        return p.log;
    }
    std::vector<Enemy*> enemies;
    for (Entity* e : level->getEntityList())
        if (auto* enemy = dynamic_cast<Enemy*>(e)) {
            enemy->retain();
            enemies.push_back(enemy);
        }
    std::sort(enemies.begin(), enemies.end(),
              [](const Enemy* a, const Enemy* b) { return a->getPositionX() < b->getPositionX(); });
    p.log.push_back("enemies " + std::to_string(enemies.size()));
    for (Enemy* enemy : enemies) {
        if (!p.inWorld(enemy)) {
            p.log.push_back("kind " + std::to_string(enemy->getEnemyType()) + " already gone");
            continue;
        }
        level->changeWeapon(enemy->getEnemyType() == Enemy::KUNTI ? Weapon::RACKET : Weapon::STICK);
        p.hero()->heal(1);
        const int swings = fight(p, enemy, 60 * 20);
        ++fought;
        const bool gone = !p.inWorld(enemy) && enemy->hasDied();
        defeated += gone ? 1 : 0;
        p.log.push_back("kind " + std::to_string(enemy->getEnemyType()) + (gone ? " defeated" : " still standing") +
                        " after " + std::to_string(swings) + " swings, hero at " +
                        rounded(p.hero() ? p.hero()->getPositionX() : 0));
        if (!p.hero() || p.hero()->isDied()) break;
    }
    p.log.push_back("hero hp " + std::to_string(p.hero() ? p.hero()->getHP100() : 0));
    p.log.push_back("head bombs " + std::to_string(p.count(EntityType::HEAD_BOMB)));
    for (Enemy* enemy : enemies) enemy->release();
    p.collectHostCalls();
    return p.log;
}

constexpr uint64_t MIDDLE_GOLDEN_DIGEST = 7973635551467552557ull;

}  // namespace

TEST(MiddleStagesScriptedPlayTest, TheHeroFightsEachEnemyOfTheMapTheSameWayEveryRun) {
    uint64_t first = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        std::vector<std::string> failures;
        int defeated = 0;
        int fought = 0;
        const std::vector<std::string> log = middlePlay(failures, defeated, fought);
        for (const std::string& what : failures) ADD_FAILURE() << what;
        // At least the three nurses and the three long-haired ghosts go down.
        EXPECT_GE(defeated, 6);
        const uint64_t digest = logDigest(log);
        if (run == 0) first = digest;
        EXPECT_EQ(digest, first) << "the two runs differ";
        if (digest != MIDDLE_GOLDEN_DIGEST) {
            std::string lines;
            for (const std::string& l : log) lines += "  " + l + "\n";
            ADD_FAILURE() << "digest " << digest << " defeated " << defeated << " of " << fought << " in the log:\n"
                          << lines;
        }
    }
}
