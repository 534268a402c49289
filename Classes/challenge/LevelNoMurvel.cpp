/*
 * Looks up the kind of an attacked enemy in a list filled by the constructor and schedules a
 * failure when it is there.
 */
#include "Classes/challenge/LevelNoMurvel.h"

#include <algorithm>

#include "Classes/level/LevelMode.h"
#include "Classes/enemies/Enemy.h"

LevelNoMurvel::LevelNoMurvel(const LevelConfig& config)
    : LevelBonus(config), protectedEnemyKinds{Enemy::MURVEL, Enemy::MURVEL_KUNGFU, Enemy::MURVEL_LASER} {}

int LevelNoMurvel::getMode() { return LevelMode::NO_MURVEL; }

void LevelNoMurvel::onEnemyAttacked(Enemy* enemy) {
    // The base handles the attack first, so the hit takes its normal course before the failure is
    // scheduled.
    Level::onEnemyAttacked(enemy);
    const int kind = enemy->getEnemyType();
    if (std::find(protectedEnemyKinds.begin(), protectedEnemyKinds.end(), kind) != protectedEnemyKinds.end()) {
        failLater(TEXT_FAILED, false);
    }
}

void LevelNoMurvel::showRules() {
    LevelBonus::showRules();
    addRuleLine(inLanguage("Love murvels, forbidden to attack them ", "Sayangi murvel, dilarang menyerang mereka"),
                ruleX(), RULES_HEIGHT / 2 - RULE_BELOW_TOP, RULE_WRAP);
}
