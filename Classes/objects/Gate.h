// A gate (64 px wide static) that a switch with the same id opens and
// closes; each change sends message 1 so the route grid is re-costed.
#pragma once

#include "framework/physics/Entity.h"

class Gate : public Entity {
public:
    static constexpr float WIDTH = 64;
    static constexpr int MSG_CHANGED = 1;

    /// Height in px; `id` pairs it with its switch.
    Gate(float height, int id);

    float getH() const { return height_; }
    int getId() const { return id_; }
    bool isOpened() const { return opened_; }
    void setOpened(bool opened);

protected:
    float height_;
    int id_;
    bool opened_ = false;
};
