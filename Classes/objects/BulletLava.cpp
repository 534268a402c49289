#include "Classes/objects/BulletLava.h"

BulletLava::BulletLava() {
    bulletType_ = BulletType::LAVA;
    damage_ = 3;
}
