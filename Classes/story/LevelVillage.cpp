#include "Classes/story/LevelVillage.h"

int LevelVillage::step = 0;
bool LevelVillage::toiletCompleted = false;
