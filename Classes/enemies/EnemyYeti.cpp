/*
 * Adds one special attack, the snow kick, to the Gendruwo behaviour and hands other ids, events,
 * animations and states to EnemyGend. doSpAttack starts the kick, playStateAnimation plays it, the
 * "kick" event reports it as a message, and the end of the animation returns the yeti to idle.
 */
#include "Classes/enemies/EnemyYeti.h"

#include "Classes/enemies/EnemySkeletonLook.h"

EnemyYeti::EnemyYeti(PlatformerWorld* world, EnemyHandAttack* hand)
    : EnemyGend(world, hand, "gendruwo_yet", RENDER_Y_YETI) {
    setFullHP(FULL_HP_YETI);
    specialAttacks = {ATT_PUNCH, ATT_JUMP, ATT_CRAWL, ATT_SNOW};
    hpBarOffsetY = HP_BAR_OFFSET_YETI;
}

bool EnemyYeti::doSpAttack(int id) {
    if (id == ATT_SNOW) return attackSnow();
    return EnemyGend::doSpAttack(id);
}

bool EnemyYeti::attackSnow() {
    // An airborne yeti refuses, and the false tells the caller that no attack began.
    if (!isOnGround()) return false;
    startSpecial();
    changeState(STATE_GENDRUWO_SNOW_KICK, false);
    attackTimer = ATTACK_WAIT;
    return true;
}

void EnemyYeti::onAnimationEvent(const std::string& value) {
    if (value == "kick")
        sendMessage(MSG_GENDRUWO_SNOW_KICK);
    else
        EnemyGend::onAnimationEvent(value);
}

void EnemyYeti::onAnimationCompleted(const std::string& name) {
    if (name == "snow_kick")
        changeState(STATE_IDLE, true);
    else
        EnemyGend::onAnimationCompleted(name);
}

bool EnemyYeti::isSpecialState(int state) const {
    return state == STATE_GENDRUWO_SNOW_KICK || EnemyGend::isSpecialState(state);
}

bool EnemyYeti::playStateAnimation(int state) {
    if (state != STATE_GENDRUWO_SNOW_KICK) return EnemyGend::playStateAnimation(state);
    EnemySkeletonLook::play(skeleton, "snow_kick", 1, false);
    return true;
}
