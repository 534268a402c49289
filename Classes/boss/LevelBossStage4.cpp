/*
 * Runs a boss stage in which deaths open gates and a hiding boss sends out pooled bats. build()
 * looks up the gates and the Gendruwo; deaths then reach onEnemyDied(), which strikes them off two
 * lists or recognises the boss. The boss's messages arrive in enemyListener(), which launches bats
 * and starts the timer that updatePlay() runs down to bring the boss back. A bat goes from the
 * pool through releaseBat() into the world, and bat1Listener() takes it back when its flight ends.
 */
#include "Classes/boss/LevelBossStage4.h"

#include <algorithm>

#include "Classes/data/GData.h"
#include "Classes/enemies/EnemyGend.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/objects/Gate.h"
#include "engine/base/Random.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/Delayer.h"

LevelBossStage4::LevelBossStage4(const LevelConfig& config)
    : LevelBoss(config), killList1{30, 29, 31, 33, 34}, killList2{79, 77, 70, 76, 73, 76, 71}, batPool(this) {
    // The first hide takes 2 x 15 = 30 of the 60 bats and the second 2 x 7 twice = 28, which
    // leaves room for bursts still in the air.
    batPool.prepare(POOL_SIZE);
}

void LevelBossStage4::build() {
    LevelBoss::build();
    disabledItems.push_back(PickableItem::CEMI);
    for (Entity* s : getStaticList()) {
        if (s->getType() != EntityType::GATE) continue;
        const int id = static_cast<Gate*>(s)->getID();
        // Ids 1 to 3 go to slots 0 to 2; the range test keeps a gate with another id from writing
        // outside the array.
        if (id >= 1 && id <= 3) gateById[id - 1] = static_cast<Gate*>(s);
    }
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::ENEMY) continue;
        auto* enemy = static_cast<Enemy*>(e);
        if (enemy->getEnemyType() == Enemy::GENDRUWO) gendruwo = dynamic_cast<EnemyGend*>(enemy);
    }
}

// True only on the call that removes the last entry. A list that is already empty gives false, so
// later deaths do not open the same gate again. All copies go at once: one death with tid 76
// strikes both of its entries in killList2.
bool LevelBossStage4::strike(std::vector<int>& list, int tid) {
    if (list.empty()) return false;
    list.erase(std::remove(list.begin(), list.end(), tid), list.end());
    return list.empty();
}

void LevelBossStage4::onEnemyDied(Enemy* enemy) {
    LevelBoss::onEnemyDied(enemy);
    if (!enemy) return;
    const int tid = enemy->getTID();
    if (strike(killList1, tid)) {
        openBossGate(1);
        stopMusicBattle();
    }
    if (strike(killList2, tid)) {
        openBossGate(2);
        stopMusicBattle();
    }
    if (gendruwo && enemy == gendruwo) {
        // Cleared at once, so that updatePlay() no longer touches the dead boss.
        gendruwo = nullptr;
        openBossGate(3);
        stopMusicBattle();
    }
}

void LevelBossStage4::onEntityRemoved(Entity* e) {
    if (gendruwo && e == static_cast<Entity*>(gendruwo)) gendruwo = nullptr;
    LevelBoss::onEntityRemoved(e);
}

// Does nothing when the pool yields no bat. The bats of a group share start and path, so the
// scatter of up to 10 px each way is what sets them apart.
void LevelBossStage4::releaseBat(const engine::Vec2& start, const std::vector<float>& path) {
    LevelBossStage4Bat1* bat = batPool.obtain();
    if (!bat) return;
    bat->setPosition(start.x + engine::random(-BAT_SCATTER, BAT_SCATTER),
                     start.y + engine::random(-BAT_SCATTER, BAT_SCATTER));
    bat->setPositions(path);
    bat->setFly();
    addEntity(bat);
    bat->setCallback([this](Entity* e, int code) { bat1Listener(static_cast<LevelBossStage4Bat1*>(e), code); });
}

void LevelBossStage4::bat1Listener(LevelBossStage4Bat1* bat, int code) {
    if (!bat || code != LevelBossStage4Bat1::MSG_FINISHED) return;
    batPool.free(bat);
    removeEntity(bat, false);
}

void LevelBossStage4::addBatGroup(int count, const engine::Vec2& position, int pathId) {
    std::vector<float> path;
    auto found = batPaths.find(pathId);
    // The path is flattened to x, y, x, y, the form releaseBat() hands to the bat.
    if (found != batPaths.end()) {
        for (const engine::Vec2& p : found->second) {
            path.push_back(p.x);
            path.push_back(p.y);
        }
    }
    for (int i = 0; i < count; ++i) releaseBat(position, path);
    if (count > 0) reportEvent("bats " + std::to_string(count) + " on path " + std::to_string(pathId));
}

void LevelBossStage4::enemyListener(Enemy* enemy, int code) {
    LevelBoss::enemyListener(enemy, code);
    if (!enemy || enemy->getEnemyType() != Enemy::GENDRUWO) return;
    if (code == MSG_GENDRUWO_BAT) {
        const float x = enemy->getPositionX();
        const float y = enemy->getPositionY();
        const float s = enemy->getScaleX() > 0 ? 1.f : -1.f;
        std::vector<float> path;
        // Six points ahead of the boss, mirrored by s. At (10000, 500) with s = 1 the bats start
        // near x = 10050 and head for (10114, 500), then (10370, 628).
        for (int k = 0; k < 6; ++k) {
            path.push_back(x + s * (BURST_FIRST + BURST_STEP * static_cast<float>(k)));
            path.push_back(y + BURST_RISE[k]);
        }
        for (int i = 0; i < BURST_BATS; ++i) releaseBat(engine::Vec2(x + BURST_START * s, y), path);
        reportEvent("bat burst");
    } else if (code == MSG_GENDRUWO_HIDDEN) {
        ++hideCount;
        reportEvent("Gendruwo hides " + std::to_string(hideCount));
        // Only the first two hides set the timer and send swarms. A later hide leaves the timer as
        // it stands, so if it is already below zero the boss returns in the first update that
        // finds it hidden.
        if (hideCount == 1) {
            returnTimer = RETURN_TIME;
            addBatGroup(FIRST_SWARM, engine::Vec2(SWARM_RIGHT_X, SWARM_Y), PATH_RIGHT);
            addBatGroup(FIRST_SWARM, engine::Vec2(SWARM_LEFT_X, SWARM_Y), PATH_LEFT);
        } else if (hideCount == 2) {
            returnTimer = RETURN_TIME;
            addBatGroup(SECOND_SWARM, engine::Vec2(SWARM_RIGHT_X, SWARM_Y), PATH_RIGHT);
            addBatGroup(SECOND_SWARM, engine::Vec2(SWARM_LEFT_X, SWARM_Y), PATH_LEFT);
            getDelayer()->addDelay(SECOND_WAVE_AFTER, [this]() {
                addBatGroup(SECOND_SWARM, engine::Vec2(SWARM_RIGHT_X, SWARM_Y), PATH_RIGHT);
                addBatGroup(SECOND_SWARM, engine::Vec2(SWARM_LEFT_X, SWARM_Y), PATH_LEFT);
            });
        }
    } else if (code == MSG_GENDRUWO_ACTIVATED) {
        playMusicBattle();
    }
}

void LevelBossStage4::updatePlay(float dt) {
    LevelBoss::updatePlay(dt);
    if (!gendruwo || gendruwo->isVisible() || !gendruwo->isHiding()) return;
    // Runs only while the boss is both invisible and hiding, so the time it takes to vanish does
    // not count.
    returnTimer -= dt;
    if (returnTimer >= 0) return;
    const float x = hero ? hero->getPositionX() : gendruwo->getPositionX();
    // The boss comes back at the hero's x but inside the arena: a hero at 9000 gives 9344.
    gendruwo->setPositionX(std::clamp(x, ARENA_LEFT, ARENA_RIGHT));
    gendruwo->endHide();
    reportEvent("Gendruwo returns");
}

void LevelBossStage4::completed() {
    LevelBoss::completed();
    addMissionCompleted(MISSION_WON, true);
    // The level saved before this was written.
    GData::getInstance()->flush();
}

void LevelBossStage4::onGangStart(Gang* gang) {
    LevelBoss::onGangStart(gang);
    playMusicBattle();
}
