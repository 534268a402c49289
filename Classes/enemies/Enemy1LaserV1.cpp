#include "Classes/enemies/Enemy1LaserV1.h"

Enemy1LaserV1::Enemy1LaserV1(PlatformerWorld* world) : Enemy1Laser(world) { enemyType = MURVEL_LASER; }
