// A scorpion hidden in the sand: it comes out when the hero walks by on its
// level and runs at him (500 px/s, never slowing) until it hits a wall.
// Messages to the level: 1 sight check (every 0.05 s while hidden in view),
// 2 came out (dust), 3 gone (dust).
//
// With the pass flag it first lets the hero walk over it once: it remembers
// him while he overlaps it and drops the flag when he has stepped off.
#pragma once

#include <string>

#include "framework/physics/Entity.h"
#include "framework/scene/Delayer.h"

namespace spine {
class SkeletonAnimation;
}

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
    static constexpr float CHECK_PERIOD = 0.1f;
    /// The check timer runs at twice the step time: a check every 0.05 s.
    static constexpr float CHECK_RATE = 2;
    /// It sees a hero this close (px) horizontally...
    static constexpr float SIGHT = 250;
    /// ...whose feet are at most this far (px) above its own.
    static constexpr float SIGHT_ABOVE = 4;
    static constexpr float APPEAR_TIME = 0.5f;
    static constexpr float REMOVE_DELAY = 0.2f;

    explicit Scorpio(bool pass);
    bool isPass() const { return pass; }
    int getState() const { return state; }
    float getRunSpeed() const { return runSpeed; }
    Entity* getPassingEntity() const { return passing; }
    /// The level's answer to message 1.
    void onCheckHero(Entity* hero);
    /// Sends it running to the right or left at once.
    void forceMove(bool right);
    /// Comes out of the sand (only while hidden); runs 0.5 s later.
    void appear();
    void move();
    /// True when the rectangles overlap (touching edges count).
    bool isHit(Entity* e) const;
    /// A wall (or quicksand): it is gone.
    void onHitWall(Entity* s) override;
    const std::string& getAnimationName() const { return animation; }

    void update(float dt) override;

private:
    void play(const std::string& name, bool loop);

    bool pass;
    int state = STATE_HIDDEN;
    float runSpeed = RUN_SPEED;
    float checkTimer = 0;
    Entity* passing = nullptr;
    Delayer delayer;
    engine::Node* look = nullptr;
    /// The small heap of sand it hides under, shown while hidden.
    engine::Node* mound = nullptr;
    spine::SkeletonAnimation* skeleton = nullptr;
    std::string animation;
};
