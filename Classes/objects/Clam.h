// A clam on the bottom of deep water (64 x 48 px); open, it lets bubbles
// rise (message 2).
#pragma once

#include "framework/physics/Entity.h"

class Clam : public Entity {
public:
    static constexpr float WIDTH = 64;
    static constexpr float HEIGHT = 48;
    static constexpr int MSG_BUBBLE = 2;

    Clam();

    bool isOpened() const { return opened_; }
    bool isBubbling() const { return opened_; }
    void open() { opened_ = true; }

protected:
    bool opened_ = false;
};
