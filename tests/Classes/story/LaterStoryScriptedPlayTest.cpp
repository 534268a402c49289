// Scripted plays of the later story maps through the whole application, one
// per chapter script: the hero walks, talks, pays, fights and uses items in
// a fixed order with fixed frame steps. Every level event, the level's own
// event lines and the host calls go into one log whose digest must not
// change between runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/enemies/Enemy1Robot.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/Weapon.h"
#include "Classes/story/LevelDream.h"
#include "Classes/story/LevelGreenPool.h"
#include "Classes/story/LevelJail.h"
#include "Classes/story/LevelJailDialog.h"
#include "Classes/story/LevelMysForest.h"
#include "Classes/story/LevelRobotBattery.h"
#include "Classes/story/LevelStage7Minibos1.h"
#include "Classes/story/LevelTower3.h"
#include "Classes/story/LevelUndergroundMarket.h"
#include "Classes/ui/Equipment.h"
#include "tests/Classes/story/StoryPlay.h"

namespace {

// Runs nine fixed scripts against whole maps and compares what they log. A script gets its own
// StoryPlay, puts the stored coins, items or weapons it needs in place before open(), then drives
// the map with talks, touches, direct calls and counted frames while entries gather in p.log. The
// test plays each row twice, compares the two logs, and checks the digest of the first against the
// number in PLAYS. Changing a wait or the order of two steps can therefore change the digest.
std::string rounded(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

/// Walks the hero right (or left) for `frames` frames.
void walk(StoryPlay& p, bool right, int frames) {
    if (!p.hero()) return;
    for (int i = 0; i < frames; ++i) {
        // Set again before each frame, so a frame that slows or stops the hero does not end the
        // walk.
        p.hero()->setVX(right ? 300 : -300);
        p.frames(1);
    }
    // Only the whole number is logged: 412.4 gives 412 and 412.5 gives 413.
    p.log.push_back("hero at " + rounded(p.hero()->getPositionX()));
}

void dreamPlay(StoryPlay& p) {
    auto* dream = static_cast<LevelDream*>(p.open("north_village_dr.tmx"));
    if (!dream) return;
    for (const char* name : {"dreamer1", "dreamer2", "dreamer3", "dreamer4"}) {
        NPC* villager = p.npc(name);
        // Places the hero 90 to the left of the villager at his own height, then lets 40 frames
        // pass before the talk.
        p.hero()->setPosition(villager->getPositionX() - 90, p.hero()->getPositionY());
        p.frames(40);
        p.talk(villager);
    }
    p.touch(dream->getDreamExit());
    p.seconds(1);
    p.finishTalk();
    p.talk(p.npc("host"));
    p.frames(10);
}

void castlePlay(StoryPlay& p) {
    StoryPlay::data()->setTotalCoins(800);
    Level* castle = p.open("level61.tmx", 6, 1);
    if (!castle) return;
    walk(p, true, 60);
    p.talk(p.npc("owl_dict"), true, 2);
    p.talk(p.npc("cat1"));
    p.seconds(1.5f);
    castle->hideNewMissionDialog();
    p.frames(5);
    p.log.push_back("coins stored " + std::to_string(StoryPlay::data()->getTotalCoins()));
    for (Entity* e : castle->getEntityList())
        if (auto* item = dynamic_cast<PickableItem*>(e); item && item->getItemType() == PickableItem::VASE_1) {
            p.touch(item);
            // Only the first matching vase is touched, and leaving here means the loop never steps
            // on through a list that the touch may have changed.
            break;
        }
}

void forestPlay(StoryPlay& p) {
    StoryPlay::data()->setTotalCoins(600);
    StoryPlay::data()->addWeapon(Weapon::METAL_PIPE);
    StoryPlay::data()->addItem(PickableItem::BOMB);
    auto* forest = static_cast<LevelMysForest*>(p.open("mysterious_forrest.tmx"));
    if (!forest) return;
    p.talk(forest->getTollKeeper());
    p.hero()->setPosition(forest->getMetalDetector()->getPosition());
    p.seconds(3);
    p.finishTalk();
    for (int tid : {245, 250, 243, 249}) {
        // An id that finds no enemy is skipped, but its five frames still run, so the later steps
        // keep their timing.
        if (Enemy* enemy = p.enemyById(tid)) enemy->die();
        p.frames(5);
    }
    p.hero()->setPosition(18000, p.hero()->getPositionY());
    p.seconds(6);
    forest->quitLevel(1);
    p.frames(10);
    // Asks the stored data, not the level, and only after quitLevel() and ten more frames; the
    // pipe was put there before the map opened.
    p.log.push_back(std::string("pipe back ") + (StoryPlay::data()->haveWeapon(Weapon::METAL_PIPE) ? "yes" : "no"));
}

void robotPlay(StoryPlay& p) {
    auto* map = static_cast<LevelRobotBattery*>(p.open("level_robot_battery.tmx"));
    if (!map || !map->getRobot()) return;
    map->getRobot()->sendMessage(4401);
    p.frames(10);
    map->getRobot()->sendMessage(4402);
    p.seconds(3);
    // A marker from the script itself, which separates the events of the two robot messages from
    // those of the exit in a printed log.
    p.log.push_back("battery on the ground");
    p.touch(map->getExitZone());
    p.seconds(1);
}

void towerPlay(StoryPlay& p) {
    for (int i = 0; i < 5; ++i) StoryPlay::data()->addItem(PickableItem::WOOD);
    StoryPlay::data()->addItem(PickableItem::CLOTH);
    auto* tower = static_cast<LevelTower3*>(p.open("tower3.tmx"));
    if (!tower) return;
    p.talk(tower->getRaftBuilder());
    p.seconds(38);
    p.touch(tower->getRaftZone());
    p.seconds(3);
}

void marketPlay(StoryPlay& p) {
    auto* market = static_cast<LevelUndergroundMarket*>(p.open("market_stage_4.tmx"));
    if (!market) return;
    p.talk(p.npc("npc1"));
    p.seconds(1);
    market->hideNewMissionDialog();
    p.frames(5);
    // Counts through the enum values, so the four gems must stay consecutive and in order; each
    // use gets 2.5 seconds, 10 in all.
    for (int gem = PickableItem::MARKET_GEM_0; gem <= PickableItem::MARKET_GEM_3; ++gem) {
        market->onAdditionalItemUsed(gem);
        p.seconds(2.5f);
    }
    p.frames(20);
}

void poolPlay(StoryPlay& p) {
    StoryPlay::data()->addEquipment(Equipment::TYPE_CAT_DICTIONARY);
    for (int id = PickableItem::VASE_1; id <= PickableItem::VASE_5; ++id) StoryPlay::data()->setVaseCompleted(id);
    auto* pool = static_cast<LevelGreenPool*>(p.open("green_pool.tmx"));
    if (!pool) return;
    p.hero()->setPosition(pool->getThrowArea()->getPosition());
    p.frames(10);
    std::string message;
    p.log.push_back(std::string("vase allowed ") +
                    (pool->isAllowUsingItem(PickableItem::VASE_6, message) ? "yes" : "no"));
    // Runs whatever answer was logged above, so the log holds both the permission and the effect
    // of the use.
    pool->onAdditionalItemUsed(PickableItem::VASE_6);
    p.seconds(8.5f);
    p.finishTalk();
    p.frames(10);
}

void jailPlay(StoryPlay& p) {
    Level* jail = p.open("sword.tmx");
    if (!jail) return;
    p.talk(p.npc("uncle"));
    p.talk(p.npc("oldman"));
    p.seconds(4.2f);
    // Every other touch falls in the 2 s lock after a line and is ignored.
    for (int i = 0; i < 20; ++i) {
        // Looked up again on each pass, because the touch or the seconds after it may have closed
        // the dialog or replaced the level; a kept pointer could dangle.
        auto* open = p.as<LevelJail>();
        if (!open || !open->getBenchDialog()) break;
        open->getBenchDialog()->onTouch();
        // Even passes wait 1.0 s and odd ones 2.1 s, so touches fall at 0, 1.0, 3.1 and 4.1 s: the
        // second of each pair comes inside the lock, the next pair after it.
        p.seconds(i % 2 ? 2.1f : 1.0f);
    }
    p.seconds(20);
}

void minibossPlay(StoryPlay& p) {
    // The count is static and outlives the level, so it is cleared here and again at the end;
    // otherwise the second run would log a higher number than the first.
    LevelStage7Minibos1::failCount = 0;
    Level* map = p.open("miniboss1_stage7.tmx", 7, 5);
    if (!map) return;
    for (int tid : {74, 88, 89, 110}) {
        if (Enemy* enemy = p.enemyById(tid)) enemy->die();
        p.frames(10);
    }
    p.hero()->setPosition(7000, p.hero()->getPositionY());
    map->onHeroDie();
    p.log.push_back("fails " + std::to_string(LevelStage7Minibos1::failCount));
    LevelStage7Minibos1::failCount = 0;
}

struct Play {
    const char* name;
    void (*run)(StoryPlay&);
    uint64_t digest;
};

const Play PLAYS[] = {
    {"dream", dreamPlay, 16936353367545966216ull},        {"castle", castlePlay, 6392495779589925934ull},
    {"forest", forestPlay, 16807111096006335831ull},       {"robot", robotPlay, 9202487266247936304ull},
    {"tower", towerPlay, 8131407315619440502ull},         {"market", marketPlay, 7052710425030613374ull},
    {"pool", poolPlay, 11237546888038586733ull},          {"jail", jailPlay, 15152599228941670566ull},
    {"mini-boss", minibossPlay, 15357497519347780296ull},
};

std::vector<std::string> record(const Play& play) {
    StoryPlay p;
    play.run(p);
    // The log is copied out before p is destroyed, so it holds nothing written during teardown.
    return p.log;
}

}  // namespace

TEST(LaterStoryScriptedPlayTest, EachChapterScriptPlaysTheSameWayEveryRun) {
    for (const Play& play : PLAYS) {
        SCOPED_TRACE(play.name);
        const std::vector<std::string> first = record(play);
        const std::vector<std::string> second = record(play);
        EXPECT_EQ(first, second) << "two runs differ";
        const uint64_t digest = StoryPlay::digest(first);
        // On a mismatch the new digest and the full log are printed, which shows what changed and
        // gives the number for PLAYS if the change is intended.
        if (digest != play.digest) {
            std::string lines;
            for (const std::string& l : first) lines += "  " + l + "\n";
            ADD_FAILURE() << "digest " << digest << " of the log:\n" << lines;
        }
    }
}
