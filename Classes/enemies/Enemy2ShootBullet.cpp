#include "Classes/enemies/Enemy2ShootBullet.h"

Enemy2ShootBullet::Enemy2ShootBullet() {
    bulletType_ = BulletType::SHOOTER;
    heroSide_ = false;
    setGravityRatio(0);
}
