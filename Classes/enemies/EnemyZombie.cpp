#include "Classes/enemies/EnemyZombie.h"

EnemyZombie::EnemyZombie(Entity* hand) : hand(hand) { enemyType = ZOMBIE; }

void EnemyZombie::burn(bool on) { burning = on; }
