// Scripted plays of the boss maps' fights through the whole application in
// tester mode. The hero is put at the start of each fight, walks in and
// swings his stick at every enemy of the fight in turn; every level event,
// every line of the level's event report (gates, battle music, phases,
// portals), every swing and host call goes into one log whose digest must
// not change between runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/app/Settings.h"
#include "Classes/boss/LevelBossStage2.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/Level.h"
#include "Classes/map/MissionData.h"
#include "android/Startup.h"
#include "engine/base/Random.h"
#include "engine/input/Events.h"
#include "engine/platform/HostBridge.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

using Key = engine::EventKeyboard::KeyCode;

/// The hero swings from this far (px, centre to centre).
constexpr float SWING_REACH = 70;
constexpr int FIGHT_FRAMES = 60 * 30;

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

class BossPlay {
public:
    explicit BossPlay(const std::string& map) {
        driver = std::make_unique<engine::HeadlessDriver>();
        Settings::restoreDefaults();
        reset();
        engine::HostBridge::clearCalls();
        engine::RandomHelper::seed(11);
        Settings::testerMode = true;
        game = Startup::appInit(nullptr);
        game->setTmxTest(map);
        game->launch();
        driver->run(0.5f);
        if (Level* level = game->getLevel()) {
            level->setCallback([this, level](int event, int param) {
                collectHostCalls();
                log.push_back("event " + std::to_string(event) + " " + std::to_string(param));
                game->onEventCallback(level, event, param);
            });
            level->setEventObserver([this](const std::string& line) { log.push_back("level " + line); });
        }
    }
    ~BossPlay() {
        if (Level* level = game->getLevel()) {
            level->setCallback(nullptr);
            level->setEventObserver(nullptr);
        }
        Startup::shutdown();
        reset();
        driver.reset();
        Settings::restoreDefaults();
    }

    Level* level() const { return game->getLevel(); }
    Hero* hero() const { return level() ? level()->getHero() : nullptr; }
    void press(Key key) { driver->keyPressed(key); }
    void release(Key key) { driver->keyReleased(key); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            driver->step(1);
            collectHostCalls();
        }
    }
    bool inWorld(const Entity* e) const {
        if (!level()) return false;
        for (Entity* other : level()->getEntityList())
            if (other == e) return true;
        return false;
    }
    Enemy* byTid(int tid) const {
        if (!level()) return nullptr;
        for (Entity* e : level()->getEntityList())
            if (e->getType() == EntityType::ENEMY && e->getTID() == tid) return static_cast<Enemy*>(e);
        return nullptr;
    }
    /// The hero is put standing at x (a fight's start).
    void putHero(float x) {
        hero()->setPosition(x, 192 + (hero()->getTop() - hero()->getBottom()) / 2);
        hero()->setV(0, 0);
        log.push_back("hero put at " + rounded(x));
        heal();
        frames(30);
    }
    /// Full health (the development key).
    void heal() {
        press(Key::KEY_F);
        frames(1);
        release(Key::KEY_F);
    }
    void collectHostCalls() {
        const auto& calls = engine::HostBridge::getCalls();
        for (; seenCalls < calls.size(); ++seenCalls)
            log.push_back("host " + calls[seenCalls].methodName + "(" + calls[seenCalls].argsText() + ")");
    }

    std::vector<std::string> log;

private:
    static void reset() {
        GData::destroyInstance();
        Lang::destroyInstance();
        MediaMap::destroyInstance();
        MissionData::destroyInstance();
    }

    std::unique_ptr<engine::HeadlessDriver> driver;
    App* game = nullptr;
    size_t seenCalls = 0;
};

/// Walks at the enemy and swings whenever it is in reach and may be hit,
/// until it has died or `limit` frames went by; logs each swing.
/// With `healEvery` > 0 the hero is healed every that many frames.
void fight(BossPlay& p, Enemy* enemy, const std::string& name, int limit = FIGHT_FRAMES, int healEvery = 0) {
    enemy->retain();
    int swings = 0;
    Key held = Key::KEY_NONE;
    for (int i = 0; i < limit && p.inWorld(enemy) && !enemy->hasDied() && p.hero() && !p.hero()->isDied(); ++i) {
        if (healEvery > 0 && i % healEvery == healEvery - 1) p.heal();
        const float dx = enemy->getPositionX() - p.hero()->getPositionX();
        const Key want = std::fabs(dx) < SWING_REACH ? Key::KEY_NONE : dx > 0 ? Key::KEY_D : Key::KEY_A;
        if (want != held) {
            if (held != Key::KEY_NONE) p.release(held);
            if (want != Key::KEY_NONE) p.press(want);
            held = want;
        }
        if (want != Key::KEY_NONE && i % 60 == 30) p.press(Key::KEY_L);
        if (want != Key::KEY_NONE && i % 60 == 36) p.release(Key::KEY_L);
        if (want == Key::KEY_NONE && enemy->isAttackable()) {
            const float hp = enemy->getHP();
            p.press(Key::KEY_K);
            p.frames(1);
            p.release(Key::KEY_K);
            p.frames(30);
            ++swings;
            p.log.push_back("swing at " + name + " hp " + rounded(hp) + " -> " + rounded(enemy->getHP()) + " hero hp " +
                            std::to_string(p.hero()->getHP100()));
            continue;
        }
        p.frames(1);
    }
    if (held != Key::KEY_NONE) p.release(held);
    p.release(Key::KEY_L);
    p.log.push_back(name + (enemy->hasDied() ? " defeated" : " standing") + " after " + std::to_string(swings) +
                    " swings");
    enemy->release();
}

/// The enemy with that map id.
void fight(BossPlay& p, int tid, int limit = FIGHT_FRAMES, int healEvery = 0) {
    Enemy* enemy = p.byTid(tid);
    if (!enemy) {
        p.log.push_back("enemy " + std::to_string(tid) + " absent");
        return;
    }
    fight(p, enemy, "enemy " + std::to_string(tid), limit, healEvery);
}

std::vector<std::string> stage1Play() {
    BossPlay p("boss_stage1.tmx");
    if (!p.hero()) return {"no hero"};
    p.level()->changeWeapon(Weapon::STICK);
    // The first fight: into the group zone, then its three ghosts.
    p.putHero(3580);
    for (int tid : {302, 303, 304}) fight(p, tid);
    p.frames(60 * 3);
    // The second fight, behind the first one's gate.
    p.putHero(4800);
    for (int tid : {288, 291}) fight(p, tid);
    // Into the portal that the second fight shows, and out at its pair.
    p.frames(60 * 3);
    p.press(Key::KEY_D);
    p.frames(60 * 3);
    p.release(Key::KEY_D);
    p.log.push_back("hero at " + rounded(p.hero()->getPositionX()));
    p.frames(60 * 9);
    p.log.push_back("hero hp " + std::to_string(p.hero() ? p.hero()->getHP100() : 0));
    return p.log;
}

std::vector<std::string> stage2Play() {
    BossPlay p("boss_stage2.tmx");
    if (!p.hero()) return {"no hero"};
    p.level()->changeWeapon(Weapon::STICK);
    // Into the arena and at the Gendruwo.
    p.putHero(6250);
    Enemy* boss = p.byTid(60);
    fight(p, 60, 60 * 60, 60 * 3);
    // The wave that came down while the boss hides, one by one.
    p.frames(60 * 4);
    std::vector<Enemy*> wave = static_cast<LevelBossStage2*>(p.level())->getWaveEnemies();
    for (Enemy* e : wave) e->retain();
    for (size_t i = 0; i < wave.size(); ++i) {
        p.heal();
        fight(p, wave[i], "wave enemy kind " + std::to_string(wave[i]->getEnemyType()), FIGHT_FRAMES, 60 * 3);
    }
    for (Enemy* e : wave) e->release();
    // The boss comes back 5 s after its wave died.
    p.frames(60 * 6);
    if (boss && p.inWorld(boss)) fight(p, boss, "boss again", 60 * 20, 60 * 3);
    p.log.push_back("hero hp " + std::to_string(p.hero() ? p.hero()->getHP100() : 0));
    return p.log;
}

std::vector<std::string> stage3Play() {
    BossPlay p("boss_stage3.tmx");
    if (!p.hero()) return {"no hero"};
    p.level()->changeWeapon(Weapon::STICK);
    // The first fight, with its gate.
    p.putHero(2800);
    for (int tid : {56, 54, 55, 57}) {
        p.heal();
        fight(p, tid);
    }
    p.frames(60 * 3);
    // Up to the big skeleton's patrol area and at it.
    p.putHero(14200);
    fight(p, 140);
    p.frames(60 * 3);
    p.log.push_back("hero hp " + std::to_string(p.hero() ? p.hero()->getHP100() : 0));
    return p.log;
}

void expectDigest(const std::vector<std::string>& log, uint64_t golden) {
    const uint64_t digest = fnv1a(log);
    if (digest == golden) return;
    std::string lines;
    for (const std::string& l : log) lines += "  " + l + "\n";
    ADD_FAILURE() << "digest " << digest << " of the log:\n" << lines;
}

constexpr uint64_t STAGE1_GOLDEN_DIGEST = 15249260502810058520ull;
constexpr uint64_t STAGE2_GOLDEN_DIGEST = 6573554755607678192ull;
constexpr uint64_t STAGE3_GOLDEN_DIGEST = 2335991708004625807ull;

}  // namespace

TEST(BossScriptedPlayTest, TheFirstStagesTwoFightsPlayTheSameWayEveryRun) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        expectDigest(stage1Play(), STAGE1_GOLDEN_DIGEST);
    }
}

TEST(BossScriptedPlayTest, TheGendruwoFightPlaysTheSameWayEveryRun) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        expectDigest(stage2Play(), STAGE2_GOLDEN_DIGEST);
    }
}

TEST(BossScriptedPlayTest, TheBigSkeletonFightPlaysTheSameWayEveryRun) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        expectDigest(stage3Play(), STAGE3_GOLDEN_DIGEST);
    }
}
