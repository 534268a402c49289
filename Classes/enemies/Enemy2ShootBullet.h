// The shooting nurse ghost's shot: an enemy-side bullet that flies straight.
#pragma once

#include "Classes/objects/Bullet.h"

class Enemy2ShootBullet : public Bullet {
public:
    Enemy2ShootBullet();
};
