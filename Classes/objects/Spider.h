// A spider hanging on its rope (48 x 48 px); it drops on the hero below.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class Node;
}

class Spider : public Entity {
public:
    static constexpr float SIZE = 48;

    /// The rope lives in the world layer (not owned).
    explicit Spider(engine::Node* rope);

    engine::Node* getRope() const { return rope_; }
    /// True when the touch hurts the hero (the spider is alive).
    bool hitHero() const { return alive_; }
    /// Hit by the hero's attack: the spider dies.
    void attackedBy(Entity* attacker);
    bool isAlive() const { return alive_; }

protected:
    engine::Node* rope_;
    bool alive_ = true;
};
