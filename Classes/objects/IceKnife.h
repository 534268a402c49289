// The snow monster's icicle: thrown straight, it reports the static it meets
// (1 wall, 2 floor, 3 ceiling) or its leaving the view (1), and the level
// shatters it.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class Sprite;
}  // namespace engine

class IceKnife : public Entity {
public:
    static constexpr int MSG_WALL = 1;
    static constexpr int MSG_FLOOR = 2;
    static constexpr int MSG_CEILING = 3;
    static constexpr float SIZE = 24;
    /// The picture trails the box by this much (px); mirrored, it leads.
    static constexpr float PICTURE_X = -24;
    static constexpr float PICTURE_WIDTH = 56;
    static constexpr float PICTURE_HEIGHT = 16;

    IceKnife();

    /// Sets the velocity (px/s): to the left the picture is mirrored, to the
    /// right it is turned along the flight.
    virtual void throwV(const engine::Vec2& velocity);
    engine::Sprite* getSprite() const { return sprite_; }

    /// An icicle out of view reports MSG_WALL.
    void update(float dt) override;
    void onHitWall(Entity* s) override;
    void onLanding(Entity* s) override;
    void onHitCeilling(Entity* s) override;

protected:
    /// Reports once: a shattered icicle stays silent until it is gone.
    void report(int code);

    engine::Sprite* sprite_ = nullptr;

private:
    bool reported_ = false;
};
