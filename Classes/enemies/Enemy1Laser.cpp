#include "Classes/enemies/Enemy1Laser.h"

Enemy1Laser::Enemy1Laser(PlatformerWorld* world) : Enemy1(world) { enemyType = MURVEL_LASER; }
