// One piece of the match-three board as drawn: its face picture (frame
// "m3f" + face + ".png") centred on it, its straight moves and falls.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class M3Item : public engine::Node {
public:
    static constexpr float MOVE_TIME = 0.1f;
    /// Fall durations (s) by distance in rows, 1 to 5; farther falls take the last.
    static constexpr float FALL_TIMES[] = {0.10f, 0.15f, 0.18f, 0.20f, 0.21f, 0.22f};
    static constexpr int FALL_TIME_COUNT = 6;

    /// An autoreleased piece of `cellSize` px cells.
    static M3Item* create(int cellSize);

    void setFace(int face);
    int getFace() const { return face_; }
    /// Stores the cell only.
    void setPos(int column, int row);
    int getColumn() const { return column_; }
    int getRow() const { return row_; }
    /// Stores the cell and moves there in a straight line in 0.1 s.
    void move(int column, int row);
    /// Falls from the stored row to `row` (the stored row is the board's to
    /// change); `onLanded` runs when the fall has ended.
    void drop(int row, std::function<void()> onLanded);
    bool isFalling() const { return falling_; }
    /// Seconds a fall of `rows` rows takes.
    static float fallTime(int rows);
    /// The centre of cell (column, row) in the board node, px.
    engine::Vec2 cellCentre(int column, int row) const;

private:
    explicit M3Item(int cellSize);

    int cellSize_;
    int column_ = 0;
    int row_ = 0;
    int face_ = 0;
    bool falling_ = false;
    engine::Sprite* picture_ = nullptr;
};
