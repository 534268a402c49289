// The snake game of the arcade menu: a framed board of 12 x 10 cells of
// 40 px holds a snake that moves on its own; four direction buttons and the
// keys A, D, W, S steer it. Each food eaten makes the snake longer and fills
// a tenth of the level bar; a full bar pays the level's coins and speeds the
// snake up. A wall or the snake's own body ends the game. Leaving reports
// `MiniGameEvent::BACK`.
//
// Collisions are found by the head's look-ahead (message 1 before each
// step), not by the world's touching pairs.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "framework/physics/PlatformerWorld.h"

namespace engine {
class EventListener;
class Label;
class Node;
class Sprite;
}  // namespace engine

class CoinCounter;
class SnakeHead;
class SnakePart;

class Snakes : public PlatformerWorld {
public:
    static constexpr int STATE_PLAYING = 1;
    static constexpr int STATE_PAUSED = 2;
    static constexpr int STATE_GAME_OVER = 3;
    static constexpr int COLUMNS = 12;
    static constexpr int ROWS = 10;
    static constexpr int CELL = 40;
    static constexpr float ORIGIN_X = 160;
    static constexpr float ORIGIN_Y = 40;
    static constexpr int KIND_FOOD = 1;
    static constexpr int KIND_WALL = 2;
    static constexpr float FOOD_SIZE = 32;
    /// A segment nearer than this (px) to a cell's centre makes it taken.
    static constexpr float TAKEN_DISTANCE = 36;
    static constexpr float PROGRESS_PER_FOOD = 0.1f;
    static constexpr int START_REWARD = 10;
    static constexpr float START_SPEED = 2;
    static constexpr float NEW_FOOD_DELAY = 0.5f;
    static constexpr float BAR_EMPTY_DELAY = 0.3f;
    static constexpr float HIT_TIME = 0.1f;
    static constexpr float BAR_WIDTH = 420;
    static constexpr float MUSIC_FADE = 1;
    static constexpr const char* MUSIC = "maze.ogg";
    static constexpr const char* SHEET = "mini.plist";
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";
    static constexpr int TEXT_LEAVE = 16;
    static constexpr int TEXT_RESUME = 17;

    Snakes();
    ~Snakes() override;

    void createScene(int columns, int rows);
    /// Draws each segment above the segments behind it.
    void arrangeSnake();
    /// A new food on cell (column, row), or on a free cell when either is
    /// negative; with no free cell left the game ends.
    void putFood(int column, int row);
    void createButtons();
    /// The look-ahead before each step of the head.
    void checkSnakeFront();
    void snakeEat(Entity* food);
    void snakeDie();
    void addHit(float x, float y);
    void nextLevel();
    void showPause();
    void showGameOver();
    /// The bar's fill: `fraction` of its full width.
    void setBar(float fraction);
    /// The level's reward and its label.
    void setReward(int reward);
    /// Pays the level's reward: the counter shows the total with it at once,
    /// then it joins the coin total.
    void collectBonus();
    /// Whether any segment (head first, where each is going) is nearer than
    /// 36 px to the point (scene px).
    bool pointHitSnake(float x, float y) const;
    /// What the head meets in the cell ahead: food is eaten, a segment or a
    /// wall kills; anything else nothing.
    void snakeHitFront(Entity* e);
    /// Nothing: the head's touches are found by its look-ahead.
    void snakeHeadHit(Entity* e);
    /// The game's music, "maze.ogg", fading in over 1 s and looping.
    void playMusic();
    /// Fades the game's music out over 1 s.
    void stopMusic();

    void onKeyDown(int keyCode) override;
    void onCollided(Entity* a, Entity* b) override;

    int getState() const { return state_; }
    float getProgress() const { return progress_; }
    int getLevelsDone() const { return levelsDone_; }
    int getReward() const { return reward_; }
    SnakeHead* getHead() const { return head_; }
    Entity* getFood() const { return food_; }
    engine::Node* getBar() const { return bar_; }
    float getFullBarWidth() const { return fullBarWidth_; }
    CoinCounter* getCoinCounter() const { return coinCounter_; }
    /// Segments from the head to the tail.
    int getLength() const;
    /// Scene centre of cell (column, row), px.
    static engine::Vec2 cellCentre(int column, int row);

private:
    void showCoins(int coins);
    void addMessage(const std::string& text);
    void playSound(const std::string& key);
    /// Reports the way out once, flushing the save first when asked.
    void leaveGame(bool flush);
    void steer(int x, int y);

    struct DirectionButton {
        engine::Rect box;
        int dx, dy;
    };

    std::vector<DirectionButton> directionButtons_;
    engine::EventListener* touchListener_ = nullptr;
    int state_ = STATE_PLAYING;
    bool leaving_ = false;
    int columns_ = COLUMNS;
    int rows_ = ROWS;
    float progress_ = 0;
    int levelsDone_ = 0;
    int reward_ = START_REWARD;
    float fullBarWidth_ = 0;
    SnakeHead* head_ = nullptr;
    Entity* food_ = nullptr;
    CoinCounter* coinCounter_ = nullptr;
    engine::Node* bar_ = nullptr;
    engine::Label* rewardLabel_ = nullptr;
    engine::Label* messageLabel_ = nullptr;
};
