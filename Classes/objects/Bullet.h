// Base of the straight-flying shots of the hero and of enemies. A shot only
// reports what happened to it; the level decides what a hit does.
#pragma once

#include "framework/physics/Entity.h"

namespace BulletType {
inline constexpr int WATER = 0;
inline constexpr int LAVA = 1;
inline constexpr int SHOOTER = 2;
inline constexpr int TOXIC = 3;
inline constexpr int CLOD = 4;
}  // namespace BulletType

class Bullet : public Entity {
public:
    static constexpr int MSG_WALL = 1;
    static constexpr int MSG_LANDED = 2;
    static constexpr int MSG_CEILING = 3;
    static constexpr int MSG_EXPLODE = 4;
    static constexpr float SIZE = 14;
    /// A shot counts as in view within the camera view grown by this (px).
    static constexpr float VIEW_TOLERANCE = 300;

    Bullet();

    /// Reports MSG_EXPLODE.
    virtual void explode();
    bool isHeroSide() const { return heroSide_; }
    float getDamage() const { return damage_; }
    int getBulletType() const { return bulletType_; }

    void onHitWall(Entity* s) override;
    void onLanding(Entity* s) override;
    void onHitCeilling(Entity* s) override;
    /// In view on entering: a shot is fired from inside the view.
    void onEnter() override;
    /// A shot the world found outside the view (grown by 300 px) explodes.
    void update(float dt) override;

protected:
    int bulletType_ = BulletType::WATER;
    float damage_ = 1;
    bool heroSide_ = true;
};
