#include "Classes/enemies/EnemyZombie.h"

EnemyZombie::EnemyZombie(Entity* hand) : hand(hand) { enemyType = ZOMBIE;
    setSkeleton("zombie", 0, ZOMBIE_SCALE); }

void EnemyZombie::burn(bool on) { burning = on; }
