// Every level map a stage screen opens, played from its start to its finish
// through the whole application in tester mode, as a player would with the
// keys: the hero walks right, jumps over spikes, lava and onto what holds him up,
// swings at the enemies in his way, picks up what lies on the way (the dive
// tool before a lake is worn at once), swims at the surface of a deep lake by
// tapping jump and, against the far bank, stops swimming so that he sinks onto
// the bank's step and jumps out. He is healed (logged) when down to 2 points
// (3 where heavy blows take 3 at once).
// Every level event, host call, heal and the outcome go into one log; the
// map must be won, and where a golden value is given its digest must match.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/objects/CheckPoint.h"
#include "framework/physics/EntityType.h"
#include "tests/Classes/level/MapPlay.h"

namespace {

using Key = engine::EventKeyboard::KeyCode;

/// Seconds of play before the walk gives up.
constexpr int FRAME_LIMIT = 60 * 90;
/// A spike or lava this far ahead of the hero's front (px) makes him jump.
constexpr float SPIKE_AHEAD_MIN = 20;
constexpr float SPIKE_AHEAD_MAX = 110;
constexpr float LAVA_AHEAD_MIN = -30;
/// An enemy this far ahead (px, centre to centre) gets a swing.
constexpr float SWING_REACH = 110;
/// Frames without 4 px of headway make the hero jump.
constexpr int STUCK_FRAMES = 15;
/// The hero is healed by one point at this health (hundredths) or less.
constexpr int HEAL_AT = 200;
/// A diving hero deeper than this under the surface (px, feet) taps jump.
constexpr float SWIM_DEPTH = 40;
/// Frames between two swim taps.
constexpr int SWIM_TAP_FRAMES = 12;
/// Frames a diving hero stuck against a bank stops swimming, to sink onto its
/// step, before he swims up again.
constexpr int SINK_FRAMES = 60;

struct Walk {
    bool won = false;
    std::vector<std::string> log;
};

/// Spikes or a lava pit just ahead: a player jumps over them.
bool hazardAhead(const Level* level, const Hero* hero) {
    for (Entity* e : level->getEntityList()) {
        if (e->getType() != EntityType::SPIKE && e->getType() != EntityType::TRAP_SPIKE &&
            e->getType() != EntityType::LAVA)
            continue;
        const float ahead = e->getLeft() - hero->getRight();
        // At a lava pit's very edge there is still time to jump.
        const float nearest = e->getType() == EntityType::LAVA ? LAVA_AHEAD_MIN : SPIKE_AHEAD_MIN;
        if (ahead > nearest && ahead < SPIKE_AHEAD_MAX) return true;
    }
    return false;
}

const Enemy* enemyAhead(const Level* level, const Hero* hero) {
    for (Entity* e : level->getEntityList()) {
        auto* enemy = dynamic_cast<Enemy*>(e);
        if (!enemy || enemy->hasDied() || !enemy->isActivated()) continue;
        const float dx = enemy->getPositionX() - hero->getPositionX();
        if (dx > -20 && dx < SWING_REACH) return enemy;
    }
    return nullptr;
}

/// `healAt`: the health (hundredths) at which the hero eats.
Walk walkToFinish(const std::string& map, int healAt) {
    MapPlay p(map);
    Walk walk;
    Level* level = p.level();
    if (!level || !p.hero()) {
        p.log.push_back("no level or hero");
        walk.log = p.log;
        return walk;
    }
    const int coins = p.count(EntityType::COIN);
    int enemies = 0;
    for (Entity* e : level->getEntityList()) enemies += dynamic_cast<Enemy*>(e) != nullptr;
    p.log.push_back(map + " coins " + std::to_string(coins) + " enemies " + std::to_string(enemies));
    p.press(Key::KEY_D);
    float lastX = p.hero()->getPositionX();
    int still = 0;
    int jumpHeld = 0;
    int swingWait = 0;
    int sinking = 0;
    int swimWait = 0;
    int frame = 0;
    const CheckPoint* checkPoint = nullptr;
    const Enemy* swung = nullptr;
    for (; frame < FRAME_LIMIT && p.level() == level && level->getPhase() != LevelPhase::COMPLETED &&
           level->getPhase() != LevelPhase::FAILED;
         ++frame) {
        Hero* hero = p.hero();
        if (!hero) break;
        if (hero->getHP100() <= healAt && !hero->isDied()) {
            hero->heal(1);
            p.log.push_back("healed at " + rounded(hero->getPositionX()));
        }
        const float x = hero->getPositionX();
        still = x - lastX > 4 ? 0 : still + 1;
        if (still == 0 || still > STUCK_FRAMES) lastX = x;
        if (jumpHeld > 0 && --jumpHeld == 0) p.release(Key::KEY_L);
        if (swimWait > 0) --swimWait;
        if (hero->diving) {
            // Stuck while diving: first sink (onto a bank's step), then swim up again.
            if (still > STUCK_FRAMES && sinking == 0) {
                sinking = 2 * SINK_FRAMES;
                still = 0;
            }
            if (sinking > 0) --sinking;
            const Entity* water = hero->getDeepWater();
            const bool deep = water && water->getTop() - hero->getBottom() > SWIM_DEPTH;
            if (jumpHeld == 0 && swimWait == 0 && sinking < SINK_FRAMES && deep) {
                p.press(Key::KEY_L);
                jumpHeld = 2;
                swimWait = SWIM_TAP_FRAMES;
            }
        } else if (jumpHeld == 0 && (still > STUCK_FRAMES || hazardAhead(level, hero))) {
            p.press(Key::KEY_L);
            jumpHeld = 8;
            still = 0;
        }
        if (swingWait > 0) --swingWait;
        if (frame % 120 == 0)
            p.log.push_back("frame " + std::to_string(frame) + " at " + rounded(x) + "," + rounded(hero->getBottom()) +
                            " hp " + std::to_string(hero->getHP100()));
        if (level->getLastCheckPoint() != checkPoint) {
            checkPoint = level->getLastCheckPoint();
            p.log.push_back("checkpoint at " + rounded(x));
        }
        if (swingWait == 0) swung = enemyAhead(level, hero);
        if (swingWait == 0 && swung) {
            p.log.push_back("swing at " + rounded(x) + " on kind " + std::to_string(swung->getEnemyType()) + " hp " +
                            rounded(swung->getHP()));
            p.tap(Key::KEY_K);
            swingWait = 20;
            continue;
        }
        p.frames(1);
    }
    p.release(Key::KEY_D);
    if (jumpHeld > 0) p.release(Key::KEY_L);
    walk.won = p.level() == level && level->getPhase() == LevelPhase::COMPLETED;
    p.frames(30);
    int standing = 0;
    for (Entity* e : level->getEntityList())
        if (auto* enemy = dynamic_cast<Enemy*>(e); enemy && !enemy->hasDied()) ++standing;
    p.log.push_back(std::string(walk.won ? "won" : "not won") + " after " + std::to_string(frame) +
                    " frames, coins left " + std::to_string(p.count(EntityType::COIN)) + ", enemies standing " +
                    std::to_string(standing) + ", hero hp " + std::to_string(p.hero() ? p.hero()->getHP100() : 0));
    p.collectHostCalls();
    walk.log = p.log;
    return walk;
}

struct PlayRow {
    const char* map;
    /// The log's digest; 0 where only the finish is checked.
    uint64_t golden;
    /// Where the armour knights' blows take 3 points at once, the hero eats
    /// with 3 left.
    int healAt = HEAL_AT;
};

void PrintTo(const PlayRow& row, std::ostream* out) { *out << row.map; }

// The maps of stage 1's levels 1 to 10, then of stages 2 to 7.
const PlayRow PLAY_ROWS[] = {
    PlayRow{"level01.tmx", 7929226826710271736ull},
    PlayRow{"level02.tmx", 0},
    PlayRow{"level03.tmx", 0},
    PlayRow{"level04.tmx", 1638173623640251202ull},
    PlayRow{"level05.tmx", 0},
    PlayRow{"level06.tmx", 0},
    PlayRow{"level07.tmx", 1818895826276976542ull},
    PlayRow{"level08.tmx", 0},
    PlayRow{"level09.tmx", 0},
    PlayRow{"level10.tmx", 0},
    PlayRow{"level11.tmx", 12784554515063905744ull},
    PlayRow{"level12.tmx", 0},
    PlayRow{"level13.tmx", 0},
    PlayRow{"level14.tmx", 2296700410094059653ull},
    PlayRow{"level15.tmx", 0},
    PlayRow{"level16.tmx", 0},
    PlayRow{"level17.tmx", 0},
    PlayRow{"level18.tmx", 6920292446301222143ull},
    PlayRow{"level19.tmx", 0},
    PlayRow{"level20.tmx", 0},
    PlayRow{"level21.tmx", 9058747907717161804ull},
    PlayRow{"level22.tmx", 0},
    PlayRow{"level23.tmx", 0},
    PlayRow{"level24.tmx", 0},
    PlayRow{"level25.tmx", 0},
    PlayRow{"level26.tmx", 0},
    PlayRow{"level27.tmx", 0},
    PlayRow{"level28.tmx", 0},
    PlayRow{"level29.tmx", 0},
    PlayRow{"level30.tmx", 0},
    PlayRow{"level31.tmx", 11385390578772600852ull},
    PlayRow{"level32.tmx", 0},
    PlayRow{"level33.tmx", 3889075951626964458ull},
    PlayRow{"level34.tmx", 0},
    PlayRow{"level35.tmx", 0},
    PlayRow{"level36.tmx", 15364328786153976987ull},
    PlayRow{"level37.tmx", 0},
    PlayRow{"level38.tmx", 0},
    PlayRow{"level39.tmx", 0},
    PlayRow{"level40.tmx", 4632049734678874025ull},
    PlayRow{"level41.tmx", 1586311206404322661ull},
    PlayRow{"level42.tmx", 0},
    PlayRow{"level43.tmx", 0},
    PlayRow{"level44.tmx", 0},
    PlayRow{"level45.tmx", 0},
    PlayRow{"level46.tmx", 0},
    PlayRow{"level47.tmx", 0},
    PlayRow{"level48.tmx", 0, 300},
    PlayRow{"level49.tmx", 0},
    PlayRow{"level50.tmx", 0, 300},
    PlayRow{"level51.tmx", 1003680818054199327ull},
    PlayRow{"level52.tmx", 0},
    PlayRow{"level53.tmx", 0},
    PlayRow{"level54.tmx", 0},
    PlayRow{"level55.tmx", 0},
    PlayRow{"level56.tmx", 0},
    PlayRow{"level57.tmx", 0},
    PlayRow{"level58.tmx", 0},
    PlayRow{"level59.tmx", 0},
    PlayRow{"level60.tmx", 0},
    PlayRow{"level61.tmx", 0},
    PlayRow{"level62.tmx", 0},
    PlayRow{"level63.tmx", 15520373942974785792ull},
    PlayRow{"level64.tmx", 0},
    PlayRow{"level65.tmx", 0},
    PlayRow{"level66.tmx", 0},
    PlayRow{"level67.tmx", 0},
    PlayRow{"level68.tmx", 0},
    PlayRow{"level69.tmx", 0},
    PlayRow{"level70.tmx", 0}};

class StageLevelsScriptedPlayTest : public ::testing::TestWithParam<PlayRow> {};

TEST_P(StageLevelsScriptedPlayTest, TheHeroWalksToTheFinishTheSameWayEveryRun) {
    const Walk walk = walkToFinish(GetParam().map, GetParam().healAt);
    std::string lines;
    for (const std::string& line : walk.log) lines += "  " + line + "\n";
    EXPECT_TRUE(walk.won) << lines;
    if (GetParam().golden != 0) expectDigest(walk.log, GetParam().golden);
}

TEST(StageLevelsTableTest, HoldsEveryMapAStageScreenOpens) {
    for (int stage = 1; stage <= 7; ++stage)
        for (int n = 1; n <= 10; ++n) {
            const std::string map = App::stageLevelFile(stage, n);
            EXPECT_TRUE(std::any_of(std::begin(PLAY_ROWS), std::end(PLAY_ROWS),
                                    [&map](const PlayRow& row) { return map == row.map; }))
                << map;
        }
}

INSTANTIATE_TEST_SUITE_P(
    EveryStageLevel, StageLevelsScriptedPlayTest, ::testing::ValuesIn(PLAY_ROWS),
    [](const ::testing::TestParamInfo<PlayRow>& info) {
        std::string name = info.param.map;
        return name.substr(0, name.find('.'));
    });

}  // namespace
