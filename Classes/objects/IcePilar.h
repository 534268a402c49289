// The ice pillar gate: it rises out of the floor to close a way and sinks
// again to open it, driving the static block that really blocks the way.
// The pillar and its block stand on the pillar's base y (its bottom when it
// enters the scene). Standing fully raised, the block is 500 px tall, so
// that nothing jumps over it. The picture rises and sinks inside a fixed
// window just above the base, as if it came out of the floor.
//
// Messages: 1 when it starts moving (again 0.2 s later, and 0.4 s later when
// rising), 2 when it stops raised or lowered.
#pragma once

#include "framework/physics/Entity.h"
#include "framework/scene/Delayer.h"

namespace engine {
class ClippingRectangleNode;
class Sprite;
}  // namespace engine

class IcePilar : public Entity {
public:
    static constexpr int MSG_MOVING = 1;
    static constexpr int MSG_STOPPED = 2;
    static constexpr int MOTION_STILL = 0;
    static constexpr int MOTION_SINKING = 1;
    static constexpr int MOTION_RISING = 2;
    static constexpr float WIDTH = 64;
    /// Height (px) of the pillar standing fully raised.
    static constexpr float FULL_HEIGHT = 260;
    /// Height (px) of the block while the pillar stands fully raised.
    static constexpr float RAISED_BLOCK_HEIGHT = 500;
    static constexpr float RISE_SPEED = 600;
    static constexpr float SINK_SPEED = 300;
    /// Seconds between the repeated "moving" messages.
    static constexpr float MOVING_REPEAT = 0.2f;
    /// The picture's window starts this far below the base (px).
    static constexpr float WINDOW_DROP = 4;
    /// The picture's top stays this far below the pillar's top (px).
    static constexpr float PICTURE_TOP_GAP = 10;

    /// Drives `block` (a static the level added; not owned, null allowed).
    /// Built lowered: height 0, no collision, message 2.
    IcePilar(Entity* block, int id);

    /// Sinks (or drops at once) to height 0; nothing when already lowered.
    void open(bool immediately);
    /// Rises (or stands at once) to the full height; nothing when raised.
    void close(bool immediately);
    /// Height (px) of the pillar and its block, both standing on the base.
    void setHeight(float h);

    Entity* getBlock() const { return block_; }
    int getId() const { return id_; }
    int getMotion() const { return motion_; }
    float getHeight() const { return height_; }
    float getBaseY() const { return baseY_; }
    engine::ClippingRectangleNode* getWindow() const { return window_; }
    engine::Sprite* getPicture() const { return picture_; }

    /// Reads the base y and stands the pillar and its block on it.
    void onEnter() override;
    void update(float dt) override;

private:
    float blockHeight() const;
    void setBlockHeight(float h);
    void playMoveSound();
    void sendMovingLater(float seconds);

    Entity* block_;
    int id_;
    int motion_ = MOTION_STILL;
    float baseY_ = 0;
    float height_ = 0;
    float initialBlockHeight_ = 0;
    Delayer delayer_;
    engine::ClippingRectangleNode* window_ = nullptr;
    engine::Sprite* picture_ = nullptr;
};
