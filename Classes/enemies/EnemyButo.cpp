#include "Classes/enemies/EnemyButo.h"

EnemyButo::EnemyButo(PlatformerWorld* world) : world(world) { enemyType = BUTO; }

void EnemyButo::burn(bool on) { burning = on; }
