// The village, hub of the story's opening chapter. The chapter's progress is
// one class-wide step (0 to 5) that the village, its houses, the town-centre
// maps, the toilet maze and the application read and write; it lives for the
// run of the program only, and the saved "village start completed" fact puts
// it back to 5 on every later visit.
//
// Steps: 0 not started (the hero is sent into the uncle's house), 1 explore
// the village and visit the second house, 2 the town centre is open, 3 find
// the toilet (the hero is sent on to the office), 4 night: the uncle left a
// letter, 5 the chapter is done and the forest is open.
#pragma once

#include <string>
#include <vector>

#include "Classes/level/Level.h"

namespace engine {
class Sprite;
}  // namespace engine

class LevelVillage : public Level {
public:
    static constexpr const char* MAP = "village.tmx";
    static constexpr int DOOR_TOWN_CENTRE_A = 2;
    static constexpr int DOOR_TOWN_CENTRE_B = 3;
    static constexpr int DOOR_FOREST = 5;
    static constexpr int DOOR_EXIT = 10001;
    /// Exploration areas, px: top-left x < 545 and y > 790; bottom-left
    /// x < 466 and y < 320; bottom-right y < 320 within 650 of the right end.
    static constexpr float TOP_LEFT_MAX_X = 545;
    static constexpr float TOP_LEFT_MIN_Y = 790;
    static constexpr float BOTTOM_LEFT_MAX_X = 466;
    static constexpr float BOTTOM_MAX_Y = 320;
    static constexpr float BOTTOM_RIGHT_MAX_FROM_END = 650;
    /// After this many seconds of exploring, step 1 ends by itself unless the
    /// hero stands between the two x bounds (px, both included).
    static constexpr float SOCIALIZE_SECONDS = 180;
    static constexpr float SOCIALIZE_HOLD_MIN_X = 3570;
    static constexpr float SOCIALIZE_HOLD_MAX_X = 5947;
    static constexpr float EXPLORE_CHECK_PERIOD = 1;
    static constexpr float THOUGHT_PERIOD = 30;
    static constexpr float MISSION_PULSE = 30;
    static constexpr int TEXT_PAUSE_TITLE = 34;
    static constexpr int TEXT_PAUSE_QUIT = 35;
    static constexpr const char* NIGHT_BACKGROUND = "bgs/bg_village_dark.jpg";
    static constexpr const char* MUSIC_NIGHT = "abs-village.ogg";
    static constexpr const char* MUSIC_DAY = "abs-village1.ogg";
    static constexpr const char* CLOSED_FRAME = "closed.png";

    /// Story step of the village chapter, 0 to 5.
    static int step;
    /// The toilet errand of the village chapter is done.
    static bool toiletCompleted;
    /// The hero went into "house2.tmx" during step 1.
    static bool enterRobHouse;
    static bool exploreTopLeft;
    static bool exploreBotLeft;
    static bool exploreBotRight;
    /// Seconds of play counted at step 1, one per exploration check.
    static float socializeTotalTime;

    /// Takes no map config: the village names its own map.
    LevelVillage();
    ~LevelVillage() override;

    void build() override;
    void onFromOtherTMX(const std::string& previousMap) override;
    void onAfterTalking(NPC* npc) override;
    void pauseLevel(bool showDialog, bool clearShade, bool buttonSound) override;
    /// The way out (door 10001) reports 102 and is refused.
    bool checkDoor(int doorId) override;
    void enterSubLevel(const std::string& map, int doorId) override;
    void updatePlay(float dt) override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;

    /// Opens doors 2 and 3, hides "npc3" and takes the "closed" pictures away.
    void openTownCenter();
    void openForbiddenForrest();
    void enableExitDoors();

private:
    void setDoorsOpen(int doorId, bool open);
    void playVillageMusic();
    void darkenForNight();
    void checkExploration();
    void checkNightThought(float dt);

    float exploreCheckTimer = 0;
    float thoughtTimer = THOUGHT_PERIOD;
    std::vector<engine::Sprite*> closedDoorSprites;
};
