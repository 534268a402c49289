/*
 * Counts a combo freeze down and calls onEndCombo once, when the time runs out.
 */
#include "Classes/enemies/EnemyColo.h"

void EnemyColo::updateColo(float dt) {
    timeSinceCombo += dt;
    if (freezeTimer <= 0) return;
    freezeTimer -= dt;
    if (freezeTimer > 0) return;
    freezeTimer = 0;
    onEndCombo();
}

void EnemyColo::startFreeze(float seconds) {
    timeSinceCombo = 0;
    freezeTimer = seconds;
}
