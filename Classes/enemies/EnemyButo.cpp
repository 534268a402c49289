#include "Classes/enemies/EnemyButo.h"

EnemyButo::EnemyButo(PlatformerWorld* world) : world(world) { enemyType = BUTO;
    setSkeleton("buto", 3); }

void EnemyButo::burn(bool on) { burning = on; }
