// A scorpion hidden in the sand: it comes out when the hero walks by on its
// level and runs at him until it hits a wall. Messages to the level: 1 sight
// check, 2 came out (dust), 3 gone (dust).
#pragma once

#include "framework/physics/Entity.h"

class Scorpio : public Entity {
public:
    static constexpr float WIDTH = 36;
    static constexpr float HEIGHT = 30;
    static constexpr float RUN_SPEED = 500;
    static constexpr int STATE_HIDDEN = 0;
    static constexpr int STATE_APPEARING = 1;
    static constexpr int STATE_RUNNING = 2;
    static constexpr int STATE_GONE = 3;
    static constexpr int MSG_CHECK_HERO = 1;
    static constexpr int MSG_APPEAR = 2;
    static constexpr int MSG_GONE = 3;

    /// In pass mode it waits until the hero has walked over it.
    explicit Scorpio(bool pass);
    bool isPass() const { return pass; }
    int getState() const { return state; }
    float getRunSpeed() const { return runSpeed; }

private:
    bool pass;
    int state = STATE_HIDDEN;
    float runSpeed = RUN_SPEED;
};
