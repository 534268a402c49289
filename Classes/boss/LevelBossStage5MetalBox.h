// A heavy box that a magnet can pull one tile. Every 0.5 s until it has
// moved it asks its level (message 1) whether to move; after a move it
// reports (message 2) once the move is over.
#pragma once

#include "framework/physics/Entity.h"
#include "framework/scene/Delayer.h"

class LevelBossStage5MetalBox : public Entity {
public:
    static constexpr int MSG_CHECK = 1;
    static constexpr int MSG_MOVED = 2;
    static constexpr float SIZE = 128;
    static constexpr float CHECK_EVERY = 0.5f;
    static constexpr float STEP = 64;
    static constexpr float MOVE_TIME = 0.3f;
    static constexpr float MOVED_AFTER = 0.4f;

    LevelBossStage5MetalBox();

    void move();
    bool isMoved() const { return moved; }

    void update(float dt) override;

private:
    bool moved = false;
    float checkTimer = 0;
    Delayer delayer;
};
