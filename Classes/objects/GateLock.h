// A locked gate (64 px wide): a static that blocks the way until opened.
#pragma once

#include "framework/physics/Entity.h"

class GateLock : public Entity {
public:
    static constexpr float WIDTH = 64;

    /// Height in px.
    explicit GateLock(float height);

    float getH() const { return height_; }
    bool isOpened() const { return opened_; }
    void open() { opened_ = true; }

protected:
    float height_;
    bool opened_ = false;
};
