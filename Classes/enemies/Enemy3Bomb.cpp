#include "Classes/enemies/Enemy3Bomb.h"

Enemy3Bomb::Enemy3Bomb(PlatformerWorld* world) : Enemy3(world) { enemyType = KUNTI; }
