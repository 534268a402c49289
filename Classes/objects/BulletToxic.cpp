#include "Classes/objects/BulletToxic.h"

BulletToxic::BulletToxic() {
    bulletType_ = BulletType::TOXIC;
    damage_ = 2;
}
