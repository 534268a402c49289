// The flying game of the arcade menu: a flyer moves right through an
// endless row of pipe pairs, flapping up on each tap. Each pair passed
// scores a point, every third pair carries a blue coin worth 3 coins, and
// touching a pipe ends the run once the falling flyer leaves the play area.
// The best score is kept in the save. Reports `MiniGameEvent::BACK` (leave:
// the back button or key at any time, or the game-over panel) and
// `MiniGameEvent::AGAIN` (play again for 5 coins), one report per screen.
//
// Passed pipes, gates and coins are removed every 0.5 s, so the world's
// lists stay bounded however long a run lasts.
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "framework/physics/PlatformerWorld.h"

namespace engine {
class Label;
namespace ui {
class Button;
}
}  // namespace engine

class CoinCounter;
class FlappyMurvel;
class InvButton;

class Flappy : public PlatformerWorld {
public:
    static constexpr int STATE_WAITING = 0;
    static constexpr int STATE_PLAYING = 1;
    static constexpr int STATE_GAME_OVER = 2;
    static constexpr int KIND_COIN = 1;
    static constexpr int KIND_GATE = 101;
    static constexpr float GAP = 130;
    static constexpr float CENTRE_SWING = 100;
    static constexpr float PIPE_WIDTH = 50;
    static constexpr float PIPE_SPACING = 250;
    static constexpr float PIPES_LENGTH = 2000;
    static constexpr float CLEANUP_INTERVAL = 0.5f;
    /// New pipes are added when the last one is nearer than this to the view's right edge (px).
    static constexpr float PIPES_AHEAD = 400;
    static constexpr float FIELD_W = 500;
    static constexpr float FIELD_H = 382;
    static constexpr int COIN_VALUE = 3;
    static constexpr int PLAY_PRICE = 5;
    static constexpr const char* BEST_KEY = "fppyyscrrhhh";
    static constexpr const char* SHEET = "mini.plist";
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";
    static constexpr int TEXT_AGAIN = 15;
    static constexpr int TEXT_LEAVE = 16;

    Flappy();

    void addPipe(float x, float centre, float gap);
    void addPipes(float length);
    void gameOver();
    void addHit(float x, float y);
    void getCoin(Entity* coin);
    void incScore();
    /// A tap on the play area (what the tap area reports as pressed).
    void tap();
    /// Back to the arcade menu (the back button, the back key and the
    /// game-over panel's exit), reported once; false when already reported.
    bool leave();
    /// The game-over panel's play-again: pays the price once, while the
    /// balance still covers it, and asks for a new game.
    void playAgain();

    /// The back key leaves at any time.
    void onKeyDown(int keyCode) override;

    void update(float dt) override;
    void onCollided(Entity* a, Entity* b) override;

    int getState() const { return state_; }
    int getScore() const { return score_; }
    int getPipeCount() const { return pipeCount_; }
    float getLastPipeX() const { return lastPipeX_; }
    float getLastCentre() const { return lastCentre_; }
    FlappyMurvel* getFlyer() const { return flyer_; }
    engine::Label* getBestLabel() const { return bestLabel_; }
    engine::ui::Button* getAgainButton() const { return againButton_; }
    engine::ui::Button* getLeaveButton() const { return leaveButton_; }
    float getTopLimit() const { return topLimit_; }
    CoinCounter* getCoinCounter() const { return coinCounter_; }

private:
    void cleanUpPassed();
    void onFlyerMessage(int message);
    void playSound(const std::string& key);

    int state_ = STATE_WAITING;
    FlappyMurvel* flyer_ = nullptr;
    engine::Rect field_;
    float gap_ = GAP;
    float upperBound_ = 0;
    float lowerBound_ = 0;
    float topLimit_ = 0;
    float bottomLimit_ = 0;
    float lastPipeX_ = 0;
    float lastCentre_ = 0;
    float cleanupCountdown_ = 0;
    InvButton* tapArea_ = nullptr;
    int pipeCount_ = 0;
    int score_ = 0;
    engine::Label* scoreLabel_ = nullptr;
    engine::Label* bestLabel_ = nullptr;
    CoinCounter* coinCounter_ = nullptr;
    engine::ui::Button* againButton_ = nullptr;
    engine::ui::Button* leaveButton_ = nullptr;
    bool left_ = false;
};
