// A map that starts over (a retry before any checkpoint, or R) is a new
// level: a direction key the player keeps down through it walks the hero on
// the new map without a fresh press, lets go of him when released, and the
// restart shows in the level's log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/Classes/level/MapPlay.h"

namespace {

/// Frames for the application to drop the old map and build the new one.
constexpr int REBUILD_FRAMES = 40;
/// Frames of walking measured on the new map.
constexpr int WALK_FRAMES = 40;
/// Less than a fifth of what a hero walking at 400 px/s covers in WALK_FRAMES.
constexpr float WALKED = 50;

struct Restart {
    const char* how;
    /// Brings the current level to start over.
    void (*start)(MapPlay& play);
};

void retryBeforeAnyCheckpoint(MapPlay& play) {
    Level* level = play.level();
    Hero* hero = play.hero();
    for (int i = 0; i < 100 && !hero->isDied(); ++i) {
        hero->attackedBy(nullptr, engine::Vec2(1, 1), Hero::MAX_HP, false);
        play.frames(static_cast<int>((Hero::HIT_GAP + 0.05f) * 60));
    }
    ASSERT_TRUE(hero->isDied());
    level->showFailedDialog();
    level->retryLevel(0);
}

void pressR(MapPlay& play) { play.tap(MapPlay::Key::KEY_R); }

TEST(LevelRestartTest, AHeldDirectionKeyWalksOnAfterTheMapStartsOverAndTheLogSaysSo) {
    for (const Restart& restart : {Restart{"retry without a checkpoint", &retryBeforeAnyCheckpoint},
                                   Restart{"the R key", &pressR}}) {
        SCOPED_TRACE(restart.how);
        std::vector<std::string> said;
        MapPlay play("level01.tmx");
        Level* first = play.level();
        ASSERT_NE(first, nullptr);
        first->setEventObserver([&said](const std::string& line) { said.push_back(line); });
        Hero* before = play.hero();
        ASSERT_NE(before, nullptr);
        std::string cpMap;
        int cpId = 0;
        int cpKind = 0;
        before->getCheckPoint(&cpMap, &cpId, &cpKind);
        ASSERT_TRUE(cpMap.empty()) << "the hero has no checkpoint yet";

        play.press(MapPlay::Key::KEY_D);
        play.frames(5);
        restart.start(play);
        play.frames(REBUILD_FRAMES);

        Level* again = play.level();
        ASSERT_NE(again, nullptr);
        ASSERT_NE(again, first) << "the map was built anew";
        EXPECT_NE(std::find(said.begin(), said.end(), "restart"), said.end()) << "the old map's log ends with it";
        Hero* hero = play.hero();
        ASSERT_NE(hero, nullptr);
        const float start = hero->getPositionX();
        play.frames(WALK_FRAMES);
        EXPECT_GT(hero->getPositionX(), start + WALKED) << "the key still held walks the hero";

        play.release(MapPlay::Key::KEY_D);
        play.frames(20);
        const float stopped = hero->getPositionX();
        play.frames(WALK_FRAMES);
        EXPECT_NEAR(hero->getPositionX(), stopped, 2) << "released, the key lets go of the hero";
    }
}

}  // namespace
