/*
 * Gives the snow ambusher its own picture and tile sequence, and turns clip progress during an
 * attack into the throw message and the return to idle.
 */
#include "Classes/enemies/EnemyMole.h"

EnemyMole::EnemyMole(int aggressivity) : EnemySnow(aggressivity) {
    makeClip("images/enemy_mole.png", 0);
    attackFrames = {0, 1, 1, 1, 2, 3, 4, 4, 1, 1, 0, 0};
    throwTile = MOLE_THROW_TILE;
}

void EnemyMole::onClip(Clip::ClipStateType state, int frame) {
    if (phase != SNOW_ATTACK) return;
    if (state == Clip::CLIP_END) {
        idle();
    } else if (frame == throwTile) {
        sendMessage(MSG_THROW);
    }
}
