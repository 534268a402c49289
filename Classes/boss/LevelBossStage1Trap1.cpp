/*
 * Counts a triggered block down by frame time and reports at most once, since a spent countdown
 * ends the update early.
 */
#include "Classes/boss/LevelBossStage1Trap1.h"

void LevelBossStage1Trap1::trigger(float seconds) {
    if (triggered_) return;
    triggered_ = true;
    countdown_ = seconds;
}

void LevelBossStage1Trap1::update(float dt) {
    Entity::update(dt);
    if (!triggered_ || countdown_ <= 0) return;
    countdown_ -= dt;
    if (countdown_ <= 0) sendMessage(MSG_COLLAPSE);
}
