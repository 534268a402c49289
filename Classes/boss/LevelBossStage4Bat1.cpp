/*
 * Turns the end of a bat's flight into a message.
 */
#include "Classes/boss/LevelBossStage4Bat1.h"

LevelBossStage4Bat1::LevelBossStage4Bat1(PlatformerWorld* world) : Bat(world, -1, false) {}

void LevelBossStage4Bat1::onFinish() { sendMessage(MSG_FINISHED); }
