// A bat that hangs asleep until the hero crosses its trigger, then flies
// along the path drawn for its id. The level tests flying bats against the
// hero itself, so the bat has no entity collision.
#pragma once

#include <vector>

#include "framework/physics/Entity.h"

class PlatformerWorld;

class Bat : public Entity {
public:
    static constexpr float SIZE = 32;
    static constexpr int STATE_ASLEEP = 1;
    static constexpr int STATE_FLYING = 2;
    static constexpr int STATE_FINISHED = 3;

    /// An invisible bat stays hidden until it flies.
    Bat(PlatformerWorld* world, int batId, bool invisible);
    int getID() const { return batId; }
    bool isInvisible() const { return invisible; }
    /// Flat x, y pairs in world px.
    void setPositions(const std::vector<float>& path) { positions = path; }
    const std::vector<float>& getPositions() const { return positions; }
    /// Starts the flight; a flying bat ignores it.
    void setFly();
    bool isFlying() const { return flying; }
    int getState() const { return state; }
    PlatformerWorld* getWorld() const { return world; }

private:
    PlatformerWorld* world;
    int batId;
    bool invisible;
    int state = STATE_ASLEEP;
    bool flying = false;
    std::vector<float> positions;
};
