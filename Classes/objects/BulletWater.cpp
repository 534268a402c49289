#include "Classes/objects/BulletWater.h"

BulletWater::BulletWater() {
    bulletType_ = BulletType::WATER;
    damage_ = 1;
}
