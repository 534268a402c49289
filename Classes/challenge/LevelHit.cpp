/*
 * Gives the hero a sliver of full health, and sends hero callbacks and item use straight to Level,
 * past LevelBonus.
 */
#include "Classes/challenge/LevelHit.h"

#include "Classes/level/LevelMode.h"
#include "Classes/hero/Hero.h"

LevelHit::LevelHit(const LevelConfig& config) : LevelBonus(config) {}

int LevelHit::getMode() { return LevelMode::HIT; }

void LevelHit::build() {
    LevelBonus::build();
    // Set after the base build, so this value is the one that stands.
    if (hero != nullptr) hero->setFullHP(FULL_HP);
}

void LevelHit::heroCallback(int code) { Level::heroCallback(code); }

void LevelHit::onAfterItemUse(int type) { Level::onAfterItemUse(type); }

void LevelHit::showRules() {
    LevelBonus::showRules();
    addRuleLine(inLanguage("- Die in one hit", "- Sekali pukul mati"), ruleX(), ruleY());
}
