/*
 * Adds a bat attack to the base Gendruwo by overriding its hooks: each override handles the bat
 * id, state or animation and passes the rest on to EnemyGend. A started attack enters the bat
 * state, whose animation sends the message at its "bat" event and leads back to idle when it
 * completes.
 */
#include "Classes/enemies/EnemyGendBat.h"

#include "Classes/enemies/EnemySkeletonLook.h"

EnemyGendBat::EnemyGendBat(PlatformerWorld* world, EnemyHandAttack* hand)
    : EnemyGend(world, hand, "gendruwo_bat", RENDER_Y) {
    setFullHP(FULL_HP_BAT);
    specialAttacks = {ATT_PUNCH, ATT_JUMP, ATT_BAT};
}

bool EnemyGendBat::doSpAttack(int id) {
    if (id == ATT_BAT) return attackSpBat();
    return EnemyGend::doSpAttack(id);
}

bool EnemyGendBat::attackSpBat() {
    // In the air the attempt fails and leaves the state and attackTimer as they were.
    if (!isOnGround()) return false;
    startSpecial();
    changeState(STATE_GENDRUWO_BAT, false);
    attackTimer = ATTACK_WAIT;
    return true;
}

void EnemyGendBat::onAnimationEvent(const std::string& value) {
    if (value == "bat")
        sendMessage(MSG_GENDRUWO_BAT);
    else
        EnemyGend::onAnimationEvent(value);
}

void EnemyGendBat::onAnimationCompleted(const std::string& name) {
    if (name == "attack_bat")
        changeState(STATE_IDLE, true);
    else
        EnemyGend::onAnimationCompleted(name);
}

bool EnemyGendBat::isSpecialState(int state) const {
    return state == STATE_GENDRUWO_BAT || EnemyGend::isSpecialState(state);
}

bool EnemyGendBat::playStateAnimation(int state) {
    if (state != STATE_GENDRUWO_BAT) return EnemyGend::playStateAnimation(state);
    EnemySkeletonLook::play(skeleton, "attack_bat", 1, false);
    return true;
}
