// The head of the snake: keeps the step rhythm, asks its owner what lies
// ahead before every step (message 1), turns on request without ever
// reversing, eats and dies.
//
// Order of one step: the countdown runs out, the head turns its clip, sends
// message 1 (the owner may make it eat or die right then), and only a head
// still moving makes the move of the whole chain.
#pragma once

#include <vector>

#include "minigames/SnakePart.h"

class Clip;

class SnakeHead : public SnakePart {
public:
    static constexpr int STATE_NONE = 0;
    static constexpr int STATE_MOVING = 1;
    static constexpr int STATE_EATING = 2;
    static constexpr int STATE_DEAD = 3;
    static constexpr int STATE_STOPPED = 4;
    /// Message sent before every step.
    static constexpr int MESSAGE_LOOK_AHEAD = 1;
    static constexpr float HEAD_SIZE = 32;
    static constexpr int CLIP_FPS = 6;
    static constexpr float CLIP_OFFSET_X = 0;
    static constexpr float CLIP_OFFSET_Y = 10;
    static constexpr int FRAME_DEAD = 3;
    static constexpr const char* TURN_SOUND = "abs-whip";

    explicit SnakeHead(int cellSize);
    ~SnakeHead() override;

    /// Ignores a request that reverses the last step made.
    void setDir(int x, int y) override;
    /// Restarts the step rhythm at `speed` steps per second. A head that is
    /// eating keeps its pause; a dead or stopped head stays so.
    void setSpeed(float speed) override;
    /// The chain's move, only while moving; a turn plays the turn sound.
    void move() override;

    /// Orients the clip by the direction.
    void setHeadRot();
    /// Moves the head alone one cell (onto the food) and rests one interval.
    void eat();
    /// Final: no more steps, no more entity collisions, the dead face.
    void die();
    /// Pause: no steps until `continues`.
    void stop();
    void continues();

    /// Appends an entity to the head's body list, holding it while listed
    /// (null is ignored). The moving chain is the `next` links; this list
    /// only records.
    void addBody(Entity* body);
    const std::vector<Entity*>& getBodies() const { return bodies_; }

    int getState() const { return state_; }
    float getStepInterval() const { return stepInterval_; }
    engine::Vec2 getLastDir() const { return lastDir_; }
    Clip* getClip() const { return clip_; }

    /// Frame step (s): the eating pause and the step countdown.
    void update(float dt) override;

private:
    void stepMoving(float dt);

    int state_ = STATE_NONE;
    float stepInterval_ = 1;
    float stepCountdown_ = 1;
    float eatingCountdown_ = 0;
    Clip* clip_ = nullptr;
    engine::Vec2 lastDir_;
    std::vector<Entity*> bodies_;
};
