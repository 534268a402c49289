/*
 * Chains several fights by opening and shutting numbered gates. Starting a gang shuts gates and
 * begins the battle music, and the death of certain map objects opens gates and ends it. The
 * static death counter outlives each level object, so build() can decide from earlier tries
 * whether the extra object is shown.
 */
#include "Classes/story/LevelStage7Minibos1.h"

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/objects/Gang.h"
#include "Classes/story/StoryKit.h"

int LevelStage7Minibos1::failCount = 0;

LevelStage7Minibos1::LevelStage7Minibos1(const LevelConfig& config) : LevelBoss(config) {}

void LevelStage7Minibos1::build() {
    LevelBoss::build();
    StoryKit::openGate(this, 1, true);
    StoryKit::openGate(this, 2, true);
    // Counts 0, 1 and 2 hide the object; after the third counted death the next build leaves it
    // visible.
    if (failCount <= SHOWN_AFTER) {
        if (Entity* e = getEntityByTID(HIDDEN_TID)) e->setVisible(false);
    }
}

void LevelStage7Minibos1::onGangStart(Gang* gang) {
    Level::onGangStart(gang);
    if (!gang) return;
    if (gang->getTag() == 1) {
        StoryKit::closeGate(this, 1);
        StoryKit::closeGate(this, 2);
        playMusicBattle();
    } else if (gang->getTag() == 2) {
        StoryKit::closeGate(this, 2);
        playMusicBattle();
    }
}

void LevelStage7Minibos1::onEnemyActivated(Enemy* enemy) {
    Level::onEnemyActivated(enemy);
    if (enemy && enemy->getTID() == MINI_BOSS_TID) playMusicBattle();
}

void LevelStage7Minibos1::onEnemyDied(Enemy* enemy) {
    Level::onEnemyDied(enemy);
    if (!enemy) return;
    switch (enemy->getTID()) {
        case 74:
            StoryKit::openGate(this, 1, false);
            StoryKit::openGate(this, 2, false);
            stopMusicBattle();
            break;
        // Object 88 only lets 89 activate itself; gates and music wait until 89 dies too.
        case 88:
            if (auto* next = dynamic_cast<Enemy*>(getEntityByTID(89))) next->setSelfActivation(true);
            break;
        case 89:
            StoryKit::openGate(this, 2, false);
            StoryKit::openGate(this, 3, false);
            stopMusicBattle();
            break;
        case MINI_BOSS_TID:
            StoryKit::openGate(this, 4, false);
            stopMusicBattle();
            break;
        default:
            break;
    }
}

void LevelStage7Minibos1::onHeroDie() {
    // The base counts the death and ends the battle music.
    LevelBoss::onHeroDie();
    // Deaths at x 6800 or less don't count, nor do those without a hero.
    if (hero && hero->getPositionX() > BOSS_AREA_X) ++failCount;
}

void LevelStage7Minibos1::completed() {
    Level::completed();
    GData::getInstance()->setStage7MiniBossCompleted(1);
}
