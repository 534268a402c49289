// The toilet maze of the village chapter: a timed top-down maze (map
// "tiled/maze.tmx") in which the player steers a head with the keys A, D,
// W, S (or the stick on phones) to the toilet. A door blocks the way until
// the 10 coins of the maze are picked up. The scene reports `MazeEvent`
// codes with param -1: AGAIN and TIME_UP from the time-up dialog, SOLVED from
// the success dialog; each dialog reports once.
//
// The world and the clock run only while playing; an outcome reached during
// the world's step ends the frame, so a solved maze never times out.
#pragma once

#include "engine/base/Types.h"
#include "framework/physics/PlatformerWorld.h"

namespace engine {
class Label;
}
class Entity;
class JoyStick;
class LevelMazeCoinCounter;
class LevelMazeHero;

class LevelMaze : public PlatformerWorld {
public:
    static constexpr const char* MAP_FILE = "tiled/maze.tmx";
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";
    static constexpr const char* TITLE = "Toilet Challenge";
    static constexpr const char* MUSIC = "maze.ogg";
    static constexpr int STATE_BUILDING = 0;
    static constexpr int STATE_PLAYING = 1;
    static constexpr int STATE_TIME_UP = 2;
    static constexpr int STATE_SOLVED = 3;
    /// Coins that open the door.
    static constexpr int DOOR_COINS = 10;
    /// Seconds of the first maze of the run, the step each time-up adds and
    /// the cap it reaches.
    static constexpr int FIRST_PLAY_TIME = 30;
    static constexpr int PLAY_TIME_STEP = 10;
    static constexpr int PLAY_TIME_GROWS_BELOW = 50;
    static constexpr int MAX_PLAY_TIME = 60;
    /// Hero speed, px/s.
    static constexpr float HERO_SPEED = 200;
    static constexpr int KEY_A = 124;
    static constexpr int KEY_D = 127;
    static constexpr int KEY_W = 146;
    static constexpr int KEY_S = 142;
    /// Text table ids: continue, failed, retry, exit, solved.
    static constexpr int TEXT_CONTINUE = 13;
    static constexpr int TEXT_FAILED = 14;
    static constexpr int TEXT_RETRY = 15;
    static constexpr int TEXT_EXIT = 16;
    static constexpr int TEXT_SOLVED = 18;
    static constexpr float DIALOG_WIDTH = 510;
    static constexpr float DIALOG_HEIGHT = 336;
    /// Buttons stand this far above the dialog's bottom edge, and the two
    /// time-up buttons this far inside its sides, px.
    static constexpr float BUTTON_ABOVE_BOTTOM = 45;
    static constexpr float BUTTON_INSIDE_SIDE = 122;
    static constexpr float MUSIC_FADE = 1;
    /// Size of the finish and of the door, px.
    static constexpr float CELL = 32;

    /// Seconds of the next maze built: 30 at program start, raised by each
    /// time-up (40, 50, then 60), never lowered.
    static int playTime;

    LevelMaze();

    /// Frame step (s): while playing, the world, the steering and the clock.
    void update(float dt) override;
    void onKeyDown(int keyCode) override;
    void onKeyUp(int keyCode) override;
    void onCollided(Entity* a, Entity* b) override;

    /// The head picked up a coin: counts it and opens the door at the 10th.
    void getCoin(Entity* coin);
    /// The clock ran out: freezes the maze and offers leaving or retrying.
    void onTimeUp();
    /// The head reached the toilet: moves the village story on.
    void onSuccess();
    /// Makes a hero at (x, y) px and adds it to the world.
    void createHero(float x, float y);

    int getState() const { return state_; }
    int getCoins() const { return coins_; }
    float getTimeLeft() const { return timeLeft_; }
    engine::Label* getClockLabel() const { return clockLabel_; }
    LevelMazeHero* getHero() const { return hero_; }
    Entity* getFinish() const { return finish_; }
    /// The door static, or null once opened (or when the map has none).
    Entity* getDoor() const { return door_; }
    LevelMazeCoinCounter* getCoinCounter() const { return coinCounter_; }
    JoyStick* getStick() const { return stick_; }
    const engine::Vec2& getDirection() const { return direction_; }
    /// The dialog shown at the end of play, or null while playing.
    engine::Node* getDialog() const { return dialog_; }

private:
    void buildMap();
    void buildObject(const std::string& name, const engine::Vec2& centre);
    void buildClock();
    void steer();
    void stepClock(float dt);
    /// The dimming layer and a dialog box titled `title` in the overlay.
    void showDialog(const std::string& title);
    /// A dialog button that reports `event` once, whatever is pressed after.
    void addDialogButton(engine::Node* button, const engine::Vec2& position, int event);
    static void playSound(const std::string& key);

    int state_ = STATE_BUILDING;
    int coins_ = 0;
    float heroSpeed_ = HERO_SPEED;
    LevelMazeHero* hero_ = nullptr;
    engine::Vec2 direction_;
    float timeLeft_ = 0;
    int shownSeconds_ = 0;
    engine::Label* clockLabel_ = nullptr;
    bool keyA_ = false;
    bool keyD_ = false;
    bool keyW_ = false;
    bool keyS_ = false;
    LevelMazeCoinCounter* coinCounter_ = nullptr;
    Entity* finish_ = nullptr;
    Entity* door_ = nullptr;
    JoyStick* stick_ = nullptr;
    engine::Node* dialog_ = nullptr;
    bool reported_ = false;
};
