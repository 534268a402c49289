// A spider hanging on its rope above the hero's path. It waits (checking for
// the hero every 0.2 s while in view), shows itself for 1 s, drops down its
// rope (rope length - 32 px in length x 0.4 / 200 s), bites a hero it meets
// and climbs back (length x 0.7 / 200 s), then waits 3 s before looking
// again. The hero's stick throws it off its rope, spinning.
//
// Messages to the level: 1 hero check, 2 measure the rope (while its length
// is unknown), 3 shows itself, 4 hides, 5 killed.
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "framework/physics/Entity.h"
#include "framework/scene/Delayer.h"

namespace engine {
class Node;
}
namespace spine {
class SkeletonAnimation;
}

class Spider : public Entity {
public:
    static constexpr float WIDTH = 80;
    static constexpr float HEIGHT = 32;
    static constexpr float IN_VIEW_TOLERANCE = 200;
    static constexpr int STATE_WAITING = 0;
    static constexpr int STATE_CLIMBING = 1;
    static constexpr int STATE_DROPPING = 2;
    static constexpr int STATE_BITING = 3;
    static constexpr int STATE_APPEARING = 4;
    static constexpr int STATE_KILLED = 5;
    static constexpr int MSG_CHECK_HERO = 1;
    static constexpr int MSG_MEASURE = 2;
    static constexpr int MSG_SHOW = 3;
    static constexpr int MSG_HIDE = 4;
    static constexpr int MSG_KILLED = 5;
    static constexpr float CHECK_PERIOD = 0.2f;
    /// After climbing back it waits this long (s) before looking again.
    static constexpr float REST_TIME = 3;
    static constexpr float APPEAR_TIME = 1;
    static constexpr float BITE_TIME = 1;
    /// It stops this far (px) above the rope's end.
    static constexpr float DROP_SHORTER = 32;
    /// Seconds per 200 px of rope, down and up.
    static constexpr float DROP_TIME_PER_200 = 0.4f;
    static constexpr float CLIMB_TIME_PER_200 = 0.7f;
    static constexpr float EASE_RATE = 2;
    /// The rope reaches this far (px) below the spider's centre.
    static constexpr float ROPE_OVERLAP = 20;
    static constexpr float KILLED_GRAVITY = 0.5f;
    static constexpr float KILLED_VX = 500;
    static constexpr float KILLED_VY = 400;
    static constexpr float KILLED_SPIN = 600;

    /// The rope lives in the map's layer (not owned).
    explicit Spider(engine::Node* rope);

    engine::Node* getRope() const { return rope_; }
    /// The level's answer to message 2 (px).
    void onGndCalculated(float length) { ropeLength_ = length; }
    float getRopeLength() const { return ropeLength_; }
    /// The level saw the hero below: it shows itself, then drops.
    void onSeeHero(Entity* hero);
    void appear();
    void moveDown();
    void moveUp();
    /// It met the hero while dropping: it bites, then climbs back 1 s later.
    void hitHero();
    /// Thrown off its rope by `attacker`.
    void attackedBy(Entity* attacker);
    void hide();
    int getState() const { return state_; }
    bool isAlive() const { return state_ != STATE_KILLED; }
    const engine::Vec2& getHome() const { return home_; }
    Entity* getTarget() const { return target_; }
    const std::string& getAnimationName() const { return animation_; }
    /// True while a drop or climb is under way.
    bool isMoving() const;

    void update(float dt) override;

protected:
    void play(const std::string& name);
    void moveTo(const engine::Vec2& to, float seconds);
    void stopMoving();

    engine::Node* rope_;
    int state_ = STATE_WAITING;
    float checkTimer_ = 0;
    engine::Vec2 home_;
    float ropeLength_ = 0;
    Entity* target_ = nullptr;
    Delayer delayer_;
    spine::SkeletonAnimation* skeleton_ = nullptr;
    std::string animation_;
};
