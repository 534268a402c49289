// A bat that hangs asleep until the hero crosses its trigger, then flies
// along the path drawn for its id, each point jittered by up to 32 px and
// flown at its own top speed, and leaves once out of view. The level tests
// flying bats against the hero itself, so the bat has no entity collision.
#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "framework/physics/Entity.h"

class Clip;
class PlatformerWorld;

namespace engine {
class Sprite;
}

class Bat : public Entity {
public:
    static constexpr float SIZE = 32;
    static constexpr int STATE_ASLEEP = 1;
    static constexpr int STATE_FLYING = 2;
    static constexpr int STATE_FINISHED = 3;
    /// Not stepped farther (px) from the view.
    static constexpr float UPDATE_DISTANCE = 2000;
    static constexpr float WAKE_DELAY_MAX = 0.4f;
    static constexpr float START_SPEED = 500;
    static constexpr float SPEED_MIN = 400;
    static constexpr float SPEED_MAX = 550;
    /// Each path point is moved by up to this much (px) on both axes.
    static constexpr float JITTER = 32;
    static constexpr float STEER = 3000;
    /// A path point counts as reached within this distance (px).
    static constexpr float REACH_DISTANCE = 80;
    static constexpr int FLY_FPS = 12;
    static constexpr int EYE_FPS = 4;
    /// The flying picture's tiles (px).
    static constexpr int FLY_TILE = 36;

    /// An invisible bat stays hidden until it flies.
    Bat(PlatformerWorld* world, int batId, bool invisible);
    int getID() const { return batId; }
    bool isInvisible() const { return invisible; }
    /// Flat x, y pairs in world px.
    void setPositions(const std::vector<float>& path) { positions = path; }
    const std::vector<float>& getPositions() const { return positions; }
    /// Wakes the bat; the flight starts after its wake delay. A flying bat
    /// ignores it.
    void setFly();
    /// Starts the flight at once, whatever the delay.
    void setFly2();
    bool isFlying() const { return flying; }
    int getState() const { return state; }
    /// Counts floats: 0, 2, 4, ...
    int getPathIndex() const { return pathIndex; }
    const engine::Vec2& getTarget() const { return target; }
    float getMaxSpeed() const { return maxSpeed; }
    float getWakeDelay() const { return wakeDelay; }
    void setWakeDelay(float seconds) { wakeDelay = seconds; }
    PlatformerWorld* getWorld() const { return world; }
    /// The flight is over and the bat out of view: the base leaves the world.
    virtual void onFinish();

    void update(float dt) override;

private:
    void startFlight();
    void nextTarget();
    void checkTarget();

    PlatformerWorld* world;
    int batId;
    bool invisible;
    int state = STATE_ASLEEP;
    bool flying = false;
    float wakeDelay;
    std::vector<float> positions;
    int pathIndex = 0;
    engine::Vec2 target;
    float maxSpeed = START_SPEED;
    engine::Sprite* sleeping = nullptr;
    Clip* eyes = nullptr;
    Clip* flyClip = nullptr;
};
