// A sliding gate: a static 64 px wide that sinks into its foot when opened
// and rises back when closed, 200 px/s either way. Its height changes in its
// own step (the world steps an active static), and each finished motion, or
// an immediate opening, sends message 1 so the route grid is re-costed.
//
// Sinking and rising are independent flags and the step handles sinking
// first: a gate told to close while it still sinks finishes sinking, then
// rises.
#pragma once

#include <string>

#include "framework/physics/Entity.h"

namespace engine {
class Sprite;
}

class Gate : public Entity {
public:
    static constexpr float WIDTH = 64;
    /// Sinking and rising speed, px/s.
    static constexpr float SPEED = 200;
    static constexpr int MSG_CHANGED = 1;

    /// Height in px; `id` is what the level opens and closes it by.
    Gate(float height, int id);

    /// Opens: at once (height 0 and message 1) or by sinking.
    virtual void open(bool immediately = false);
    /// Rises back to the full height; nothing while it is rising already.
    void close();

    int getID() const { return id_; }
    /// The full height, px.
    float getH() const { return height_; }
    /// The height now, px.
    float getCurrentHeight() const { return currentHeight_; }
    bool isClosed() const { return closed_; }
    bool isOpened() const { return !closed_; }
    bool isSinking() const { return sinking_; }
    bool isRising() const { return rising_; }

    void onEnter() override;
    void update(float dt) override;

protected:
    /// A gate whose foot is `foot` (a sheet frame, or a picture file when
    /// `footIsFile`), its bottom `footOffset` px from the gate's bottom.
    Gate(float height, int id, const std::string& foot, bool footIsFile, float footOffset, bool barAbove);

    /// The gate's bottom, read once (when it enters the scene or first moves).
    float baseY();
    void setHeight(float height);

    float height_;
    int id_;
    float currentHeight_;
    float footOffset_;
    bool closed_ = true;
    bool sinking_ = false;
    bool rising_ = false;
    bool baseRead_ = false;
    float baseY_ = 0;
    engine::Sprite* foot_ = nullptr;
    engine::Sprite* bar_ = nullptr;
    float barPictureHeight_ = 1;
};
