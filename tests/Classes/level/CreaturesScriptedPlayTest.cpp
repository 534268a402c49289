// A scripted play of the creatures' sample map level05.tmx through the whole
// application in tester mode, with the magnet robot out: walk right jumping
// every second past the cat, the doll, the bats, the scorpion, the spider,
// the tree, the barrels and the rolling stone to the finish. Every level
// event, host call and main play line, and the robot's battery and each
// creature count once a second, go into one log whose digest must not
// change between runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/map/MissionData.h"
#include "Classes/objects/Robot.h"
#include "Classes/ui/Equipment.h"
#include "android/Startup.h"
#include "engine/input/Events.h"
#include "engine/platform/HostBridge.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

using Key = engine::EventKeyboard::KeyCode;
constexpr float FRAME = 1.0f / 60;
constexpr int PLAY_SECONDS = 24;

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

void resetSingletons() {
    GData::destroyInstance();
    Lang::destroyInstance();
    MediaMap::destroyInstance();
    MissionData::destroyInstance();
}

struct Play {
    std::vector<std::string> log;
    bool robotOut = false;
    bool finished = false;
    int kindsSeen = 0;
};

Play play() {
    Play out;
    auto driver = std::make_unique<engine::HeadlessDriver>();
    Settings::restoreDefaults();
    resetSingletons();
    engine::HostBridge::clearCalls();
    Settings::testerMode = true;
    App* game = Startup::appInit(nullptr);
    GData::getInstance()->setEquipment(
        Equipment::listToString({Equipment(Equipment::TYPE_ROBOT_MAGNETA, Robot::BATTERY_FULL)}));
    GData::getInstance()->setActiveRobotID(Equipment::TYPE_ROBOT_MAGNETA);
    game->setTmxTest("level05.tmx");
    size_t seenCalls = 0;
    auto collect = [&]() {
        const auto& calls = engine::HostBridge::getCalls();
        for (; seenCalls < calls.size(); ++seenCalls)
            out.log.push_back("host " + calls[seenCalls].methodName + "(" + calls[seenCalls].argsText() + ")");
    };
    game->launch();
    driver->run(0.5f);
    Level* level = game->getLevel();
    if (!level || !level->getHero()) return out;
    level->setEventObserver([&](const std::string& line) { out.log.push_back("level " + line); });
    // A route search runs on the level's worker and is delivered in the first
    // frame that finds it done. Waiting for it right after each request makes
    // that the request's own frame, so the robot flies the same way on every
    // run and machine, however busy.
    for (Entity* e : level->getEntityList()) {
        if (e->getType() != EntityType::ROBOT) continue;
        e->setCallback([level](Entity* robot, int code) {
            level->onRobotMessage(robot, code);
            for (int w = 0; w < 100000 && level->isRouteBusy(); ++w)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        });
    }

    const int watched[] = {EntityType::ROBOT, EntityType::BAT,  EntityType::SCORPIO,       EntityType::SPIDER,
                           EntityType::TNT,   EntityType::DOLL, EntityType::ROLLING_STONE, EntityType::NPC};
    std::vector<bool> seen(sizeof watched / sizeof watched[0], false);
    driver->keyPressed(Key::KEY_D);
    for (int second = 0; second < PLAY_SECONDS && game->getLevel() == level; ++second) {
        for (int f = 0; f < 60; ++f) {
            if (f == 40) driver->keyPressed(Key::KEY_L);
            if (f == 41) driver->keyReleased(Key::KEY_L);
            driver->step(1);
            collect();
        }
        Hero* hero = level->getHero();
        char line[160];
        std::snprintf(line, sizeof line, "t %d hero %.0f,%.0f hp %d phase %d", second + 1, hero->getPositionX(),
                      hero->getBottom(), hero->getHP100(), level->getPhase());
        std::string text = line;
        for (size_t k = 0; k < seen.size(); ++k) {
            int n = 0;
            for (Entity* e : level->getEntityList()) {
                if (e->getType() != watched[k]) continue;
                ++n;
                if (watched[k] == EntityType::ROBOT) {
                    auto* robot = static_cast<Robot*>(e);
                    out.robotOut = true;
                    std::snprintf(line, sizeof line, " robot %.0f,%.0f battery %.2f", robot->getPositionX(),
                                  robot->getPositionY(), robot->getBatteryValue());
                    text += line;
                }
            }
            if (n > 0) seen[k] = true;
            text += " " + std::to_string(n);
        }
        out.log.push_back(text);
        if (level->getPhase() == LevelPhase::COMPLETED) out.finished = true;
    }
    driver->keyReleased(Key::KEY_D);
    for (bool s : seen) out.kindsSeen += s;
    level->setEventObserver(nullptr);
    Startup::shutdown();
    resetSingletons();
    driver.reset();
    Settings::restoreDefaults();
    return out;
}

/// Recorded from a run of the play; a change here is a change of behaviour.
constexpr uint64_t GOLDEN_DIGEST = 6627056646282767066ull;

TEST(CreaturesScriptedPlayTest, TheCreaturesMapPlaysTheSameWayEveryTime) {
    const Play first = play();
    ASSERT_FALSE(first.log.empty());
    EXPECT_TRUE(first.robotOut) << "the robot follows the hero";
    EXPECT_EQ(first.kindsSeen, 8);
    const Play second = play();
    EXPECT_EQ(first.log, second.log);
    const uint64_t digest = fnv1a(first.log);
    if (digest != GOLDEN_DIGEST) {
        for (const std::string& line : first.log) std::printf("%s\n", line.c_str());
    }
    EXPECT_EQ(digest, GOLDEN_DIGEST);
}

}  // namespace
