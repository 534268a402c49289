// A scripted play of one sample level of each stage through the whole
// application in tester mode: the hero walks right with the keys, jumps over
// spikes and onto what holds him up, swings at the enemies in his way, and is
// healed (logged) when down to 2 points, until the map is won. Every level
// event, host call, heal and the outcome go into one log whose digest a
// golden value pins.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/ui/Equipment.h"
#include "framework/physics/EntityType.h"
#include "tests/Classes/level/MapPlay.h"

namespace {

using Key = engine::EventKeyboard::KeyCode;

/// Seconds of play before the walk gives up.
constexpr int FRAME_LIMIT = 60 * 90;
/// A spike this far ahead of the hero's front (px) makes him jump.
constexpr float SPIKE_AHEAD_MIN = 20;
constexpr float SPIKE_AHEAD_MAX = 110;
/// An enemy this far ahead (px, centre to centre) gets a swing.
constexpr float SWING_REACH = 110;
/// Frames without 4 px of headway make the hero jump.
constexpr int STUCK_FRAMES = 15;

struct Walk {
    bool won = false;
    std::vector<std::string> log;
};

bool spikeAhead(const Level* level, const Hero* hero) {
    for (Entity* e : level->getEntityList()) {
        if (e->getType() != EntityType::SPIKE && e->getType() != EntityType::TRAP_SPIKE) continue;
        const float ahead = e->getLeft() - hero->getRight();
        if (ahead > SPIKE_AHEAD_MIN && ahead < SPIKE_AHEAD_MAX) return true;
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

/// With `diveTool` the hero wears the dive tool from the start, as a player
/// does before a deep lake.
Walk walkToFinish(const std::string& map, bool diveTool) {
    MapPlay p(map, [diveTool] {
        if (diveTool) GData::getInstance()->setEquipment(std::to_string(Equipment::TYPE_DIVE_TOOL) + ",100");
    });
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
    int frame = 0;
    const CheckPoint* checkPoint = nullptr;
    const Enemy* swung = nullptr;
    for (; frame < FRAME_LIMIT && p.level() == level && level->getPhase() != LevelPhase::COMPLETED; ++frame) {
        Hero* hero = p.hero();
        if (!hero) break;
        if (hero->getHP100() <= 200 && !hero->isDied()) {
            hero->heal(1);
            p.log.push_back("healed at " + rounded(hero->getPositionX()));
        }
        const float x = hero->getPositionX();
        still = x - lastX > 4 ? 0 : still + 1;
        if (still == 0 || still > STUCK_FRAMES) lastX = x;
        if (jumpHeld > 0 && --jumpHeld == 0) p.release(Key::KEY_L);
        if (jumpHeld == 0 && (still > STUCK_FRAMES || spikeAhead(level, hero))) {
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
    uint64_t golden;
    bool diveTool = false;
};

void PrintTo(const PlayRow& row, std::ostream* out) { *out << row.map; }

class StageLevelsScriptedPlayTest : public ::testing::TestWithParam<PlayRow> {};

TEST_P(StageLevelsScriptedPlayTest, TheHeroWalksToTheFinishTheSameWayEveryRun) {
    const Walk walk = walkToFinish(GetParam().map, GetParam().diveTool);
    EXPECT_TRUE(walk.won);
    expectDigest(walk.log, GetParam().golden);
}

// One level of each stage, and a lake crossed with the dive tool on.
INSTANTIATE_TEST_SUITE_P(
    OneOfEachStage, StageLevelsScriptedPlayTest,
    ::testing::Values(PlayRow{"level07.tmx", 1818895826276976542ull}, PlayRow{"level11.tmx", 12784554515063905744ull},
                      PlayRow{"level14.tmx", 766615971981620318ull, true},
                      PlayRow{"level21.tmx", 9058747907717161804ull}, PlayRow{"level31.tmx", 11385390578772600852ull},
                      PlayRow{"level41.tmx", 1586311206404322661ull}, PlayRow{"level51.tmx", 1003680818054199327ull},
                      PlayRow{"level63.tmx", 15520373942974785792ull}),
    [](const ::testing::TestParamInfo<PlayRow>& info) {
        std::string name = info.param.map;
        return name.substr(0, name.find('.'));
    });

}  // namespace
