// One segment of the snake of the snake game: a chain of entities on a grid
// of square cells that moves one cell per step, each part following the path
// of the part ahead of it.
//
// Besides its node position (which eases over 0.2 s per move) a part keeps
// the centre of the cell it is moving to (`getTarget`), so the game can test
// cells while a move is still running.
#pragma once

#include "engine/base/Types.h"
#include "framework/physics/Entity.h"
#include "framework/scene/Delayer.h"

namespace engine {
class Sprite;
}

class SnakePart : public Entity {
public:
    static constexpr int KIND = 100;
    static constexpr float RECT_SIZE = 20;
    /// Duration of one move, s (the same at every speed).
    static constexpr float MOVE_TIME = 0.2f;
    static constexpr const char* BODY_FRAME = "b.png";
    static constexpr const char* TAIL_FRAME = "l.png";

    /// A part of `cellSize` px cells; `last` shows the tail picture.
    SnakePart(int cellSize, bool last);

    /// Where the part goes in its next move: each of x, y is -1, 0 or 1.
    virtual void setDir(int x, int y);
    /// Steps per second; passed down the whole chain behind.
    virtual void setSpeed(float speed);
    /// One move of one cell for this part and, recursively, the chain behind.
    virtual void move();

    engine::Vec2 getDir() const { return dir_; }
    float getSpeed() const { return speed_; }
    int getCellSize() const { return cellSize_; }
    SnakePart* getNext() const { return next_; }
    /// Links the part behind; it takes this part's speed, and with
    /// copyDirection its direction too.
    void setNext(SnakePart* part, bool copyDirection);
    /// Turns the picture to face the direction; (0, 0) changes nothing.
    void setFace(const engine::Vec2& direction);
    engine::Sprite* getPicture() const { return picture_; }

    /// Places the part (node and target) at a point, px.
    void placeAt(const engine::Vec2& point);
    /// The centre of the cell the part is in or moving to, px.
    const engine::Vec2& getTarget() const { return target_; }

    /// Frame step (s): advances the delayer.
    void update(float dt) override;

protected:
    /// Starts the eased move of one cell in `direction`.
    void runMove(const engine::Vec2& direction);

    int cellSize_;
    engine::Vec2 dir_;
    float speed_ = 1;
    engine::Sprite* picture_ = nullptr;
    SnakePart* next_ = nullptr;
    Delayer delayer_;
    engine::Vec2 target_;
};
