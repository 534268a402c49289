/*
 * Ties the zombie fight to a talk, a saved flag and the zombie's own messages. The build finds the
 * zombie and a second enemy and applies what the save holds; otherwise the end of the talk wakes
 * the zombie. Its activation starts the battle music, and its death stops the music and opens boss
 * gate 1. During the fight its messages wake the second enemy or ask for a shot to dodge or a glue
 * count. Both enemy pointers are cleared when their entities are removed.
 */
#include "Classes/boss/LevelBossStage7.h"

#include <cmath>

#include "Classes/data/GData.h"
#include "Classes/enemies/EnemyZombie.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/objects/Bullet.h"
#include "Classes/objects/GatePWD.h"
#include "Classes/objects/GatePWDSensor.h"
#include "Classes/ui/NPC.h"
#include "framework/physics/EntityType.h"

LevelBossStage7::LevelBossStage7(const LevelConfig& config) : LevelBoss(config) {
    disabledItems.push_back(PickableItem::CEMI);
}

void LevelBossStage7::build() {
    LevelBoss::build();
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::ENEMY) continue;
        auto* enemy = static_cast<Enemy*>(e);
        if (enemy->getEnemyType() == Enemy::ZOMBIE) {
            zombie = dynamic_cast<EnemyZombie*>(enemy);
            if (zombie) break;
        }
    }
    GData* data = GData::getInstance();
    if (data->isGatePWDHasOpened()) {
        for (Entity* e : getEntityList()) {
            if (e->getType() != EntityType::GATE_PWD_SENSOR) continue;
            if (GatePWD* gate = static_cast<GatePWDSensor*>(e)->getOwner()) gate->open(true);
        }
    }
    // Repeats the outcome of onAfterTalking for a talk already saved, except that nothing is
    // stored or reported.
    if (data->getQuickInt(TALK_KEY) == TALK_DONE) {
        removeNPC(TALKER);
        if (zombie) zombie->setSelfActivation(true);
    }
    secondEnemy = dynamic_cast<Enemy*>(getEnemyByTiledId(SECOND_ENEMY));
    // Stays asleep until the zombie's hit message wakes it in enemyListener.
    if (secondEnemy) secondEnemy->setSelfActivation(false);
}

void LevelBossStage7::onAfterTalking(NPC* npc) {
    LevelBoss::onAfterTalking(npc);
    // Talks with other characters must neither wake the zombie nor set the saved flag.
    if (!npc || npc->getName() != TALKER) return;
    GData::getInstance()->setQuickInt(TALK_KEY, TALK_DONE);
    if (zombie) zombie->setSelfActivation(true);
    removeNPC(TALKER);
    reportEvent("the zombie wakes");
}

void LevelBossStage7::onEnemyDied(Enemy* enemy) {
    LevelBoss::onEnemyDied(enemy);
    if (!enemy || enemy != zombie) return;
    stopMusicBattle();
    openBossGate(1);
}

void LevelBossStage7::onEnemyActivated(Enemy* enemy) {
    LevelBoss::onEnemyActivated(enemy);
    // The null test matters: once the zombie is removed its pointer is null too, and a null enemy
    // would match it.
    if (enemy && enemy == zombie) playMusicBattle();
}

void LevelBossStage7::onEntityRemoved(Entity* e) {
    if (zombie && e == static_cast<Entity*>(zombie)) zombie = nullptr;
    if (secondEnemy && e == static_cast<Entity*>(secondEnemy)) secondEnemy = nullptr;
    LevelBoss::onEntityRemoved(e);
}

Entity* LevelBossStage7::findShotToDodge() const {
    if (!zombie) return nullptr;
    const bool facesLeft = zombie->getScaleX() < 0;
    Entity* nearest = nullptr;
    float nearestGap = 0;
    for (Entity* e : getEntityList()) {
        // The entity type is tested first, since the cast to Bullet is valid just for bullets.
        const bool toxic =
            e->getType() == EntityType::BULLET && static_cast<Bullet*>(e)->getBulletType() == BulletType::TOXIC;
        if (!toxic && e->getType() != EntityType::KAME) continue;
        const float vx = e->getV().x;
        // Keeps shots that fly against the facing: rightwards at a zombie facing left, or the
        // reverse. A shot with no horizontal speed fails both tests.
        if (!((vx > 0 && facesLeft) || (vx < 0 && !facesLeft))) continue;
        const float gap = std::fabs(e->getPositionX() - zombie->getPositionX());
        if (!nearest || gap < nearestGap) {
            nearest = e;
            nearestGap = gap;
        }
    }
    // Testing the nearest is enough, as the others are no closer. Gaps of 200 and 120 return the
    // second shot; a lone gap of exactly 150 returns null.
    return nearest && nearestGap < DODGE_RANGE ? nearest : nullptr;
}

int LevelBossStage7::countGlue() const {
    int glue = 0;
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::GLUE) continue;
        // Stops at the cap, so the result is 0, 1 or 2, with 2 meaning two or more.
        if (++glue >= GLUE_COUNT_CAP) break;
    }
    return glue;
}

void LevelBossStage7::enemyListener(Enemy* enemy, int code) {
    LevelBoss::enemyListener(enemy, code);
    if (!enemy || enemy != zombie) return;
    if (code == MSG_ZOMBIE_HIT) {
        if (secondEnemy) secondEnemy->setSelfActivation(true);
    } else if (code == MSG_ZOMBIE_CHECK) {
        if (Entity* shot = findShotToDodge()) zombie->avoidBullet(shot);
    } else if (code == MSG_ZOMBIE_GLUE_SOON) {
        zombie->getGlueCount(countGlue());
    }
}
