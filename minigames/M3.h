// The match-three game of the arcade menu: the board (`M3Board`) drawn as
// pieces in a clipped panel, a bar that drains with time and fills with
// every cleared piece, the level and its coin reward. A full bar pays the
// reward and starts the next, harder level; an empty bar ends the game.
// Leaving reports `MiniGameEvent::BACK`.
//
// Timing of a move: the swap (0.1 s moves) is checked 0.15 s later; a clear
// drops the pieces 0.15 s after it; the last fall to land resolves the board
// again (cascades). Game over is final: steps still scheduled at that moment
// do nothing, and the board takes no more swaps.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Types.h"
#include "framework/scene/StageGame.h"
#include "minigames/M3Board.h"

namespace engine {
class EventListener;
class Label;
class Node;
}  // namespace engine

class CoinCounter;
class M3Item;

class M3 : public StageGame {
public:
    static constexpr int STATE_BUILDING = 0;
    static constexpr int STATE_READY = 1;
    static constexpr int STATE_SWAPPING = 2;
    static constexpr int STATE_DROPPING = 3;
    static constexpr int STATE_GAME_OVER = 4;
    static constexpr int STATE_NO_MOVES = 5;
    static constexpr int STATE_PAUSED = 6;
    static constexpr int CELL = 64;
    static constexpr float CHECK_DELAY = 0.15f;
    static constexpr float START_PROGRESS = 0.25f;
    static constexpr float DRAIN_PAUSE = 1;
    static constexpr float CLEAR_SOUND_COOLDOWN = 0.1f;
    /// A drag longer than this (px) swaps.
    static constexpr float DRAG_DISTANCE = 30;
    static constexpr const char* SHEET = "mini.plist";
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";
    static constexpr int TEXT_LEAVE = 16;
    static constexpr int TEXT_RESUME = 17;

    M3();
    ~M3() override;

    /// Applies the level's row of the level table and restarts the bar.
    void setDifficulties();
    /// Level-up, game over or the bar's width.
    void updateProgressBar();
    void gameOver();
    void pauseLevel();
    void noMoves();

    /// Trades the piece in a cell with its neighbour; with `check` the swap
    /// is kept or undone 0.15 s later.
    void swap(int column, int row, int direction, bool check);
    void checkAfterSwap(int column, int row, int otherColumn, int otherRow, int direction);
    /// Clears the lines through the piece in a cell and drops 0.15 s later.
    void clear(int column, int row);
    void drop();
    /// The fall of `drop` for one piece, not counted among the pending
    /// falls; false when the piece rests (or is not on the board).
    bool dropItem(M3Item* item);
    /// A fall has landed: one pending fall less, and at none the board is
    /// resolved (`checkLines`).
    void onAfterItemDrop();
    /// The line test for a piece with its own face in its own cell.
    bool isLine(M3Item* item) const;
    /// Resolves the board once every fall has landed.
    void checkLines();
    void shuffle();

    /// Frame step (s): the drain and the cooldowns.
    void update(float dt) override;

    int getState() const { return state_; }
    int getLevel() const { return level_; }
    float getProgress() const { return progress_; }
    void setProgress(float progress) { progress_ = progress; }
    float getGain() const { return gain_; }
    float getDrain() const { return drain_; }
    int getReward() const { return reward_; }
    M3Board& getBoard() { return board_; }
    /// The drawn piece of a cell, or null.
    M3Item* getItem(int column, int row) const;
    /// Scene position of the board's lower-left corner.
    engine::Vec2 getBoardOrigin() const { return boardRect_.origin; }
    engine::Node* getBoardNode() const { return boardNode_; }
    CoinCounter* getCoinCounter() const { return coinCounter_; }
    /// Pieces credited so far (every cleared set adds its size).
    int getCredited() const { return credited_; }
    int getPendingFalls() const { return pendingFalls_; }
    /// Drawn pieces on the board node, for tests of the refill.
    size_t getItemCount() const { return items_.size(); }
    /// Builds the pieces of the board as it now stands (after a test set it).
    void rebuildItems();

private:
    void addItem(int id, int column, int row);
    void remove(const std::vector<int>& ids);
    /// Reports the way out once; false when it was reported already.
    bool leave();
    /// A scheduled step of an earlier state still runs now.
    bool isStopped() const;
    engine::Label* addMessage(const std::string& text, const engine::Vec2& at);
    void setScrollListener();
    void playSound(const std::string& key);

    M3Board board_;
    std::unordered_map<int, M3Item*> items_;
    int state_ = STATE_BUILDING;
    int level_ = 1;
    float progress_ = START_PROGRESS;
    float gain_ = 0;
    float drain_ = 0;
    int reward_ = 0;
    float drainPause_ = 0;
    float clearSoundCooldown_ = 0;
    int pendingFalls_ = 0;
    bool left_ = false;
    int credited_ = 0;
    engine::Rect boardRect_;
    engine::Vec2 touchStart_;
    int selectedId_ = 0;
    float fullBarWidth_ = 0;
    engine::Node* boardNode_ = nullptr;
    engine::Node* bar_ = nullptr;
    engine::Label* levelLabel_ = nullptr;
    engine::Label* rewardLabel_ = nullptr;
    CoinCounter* coinCounter_ = nullptr;
    engine::EventListener* touchListener_ = nullptr;
};
