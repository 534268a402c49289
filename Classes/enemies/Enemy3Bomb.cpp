#include "Classes/enemies/Enemy3Bomb.h"

// The same skeleton and cache as the white Kunti, in its black skin.
Enemy3Bomb::Enemy3Bomb(PlatformerWorld* world) : Enemy3(world, "enemy3", "black", spinejsonData) {}

void Enemy3Bomb::throwKnifeEvt() { sendMessage(MSG_KUNTI_KNIFE_BOMB); }
