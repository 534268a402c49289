// An ice pillar (64 x 256 px) in front of its blocking static; melting it
// frees the way (message 1 dust, message 2 route grid refresh).
#pragma once

#include "framework/physics/Entity.h"

class IcePilar : public Entity {
public:
    static constexpr float WIDTH = 64;
    static constexpr float HEIGHT = 256;
    static constexpr int MSG_DUST = 1;
    static constexpr int MSG_OPENED = 2;

    /// `block` is the static the pillar holds in place (not owned).
    IcePilar(Entity* block, int id);

    Entity* getBlock() const { return block_; }
    int getId() const { return id_; }

protected:
    Entity* block_;
    int id_;
};
