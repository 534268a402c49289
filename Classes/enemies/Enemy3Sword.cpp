#include "Classes/enemies/Enemy3Sword.h"

Enemy3Sword::Enemy3Sword(PlatformerWorld* world, Enemy3SwordObj* sword) : Enemy3(world), sword(sword) {
    enemyType = KUNTI;
    setSkeleton("enemy3_sword", -17);
}
