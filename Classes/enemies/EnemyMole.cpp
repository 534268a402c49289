#include "Classes/enemies/EnemyMole.h"

EnemyMole::EnemyMole(int aggressivity) : EnemySnow(aggressivity) {}
