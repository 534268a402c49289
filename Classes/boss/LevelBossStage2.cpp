/*
 * Runs the stage on enemy deaths and boss messages. Deaths are struck off three id lists in order;
 * the first two lists to empty switch on the next gang zone, and the last one opens a gate. The
 * boss's messages drive the arena: its activation puts up the wall made from the map, its hiding
 * drops a wave by parachute, and its removal clears the enemies still awake. The boss and wave
 * pointers are not owned, so onEntityRemoved has to drop them when an entity leaves the world.
 */
#include "Classes/boss/LevelBossStage2.h"

#include <algorithm>

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/EnemyGend.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/Gate.h"
#include "Classes/objects/Parachute.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/Delayer.h"

int LevelBossStage2::numRetry = 0;

namespace {
constexpr float WEAKER_HP = 0.75f;
constexpr float WEAKEST_HP = 0.5f;
/// The wall's picture is drawn at this size (px) and stretched to the wall.
constexpr float WALL_PICTURE = 64;
}  // namespace

LevelBossStage2::LevelBossStage2(const LevelConfig& config) : LevelBoss(config) {}

LevelBossStage2::~LevelBossStage2() {
    // The creator's reference, kept while the wall stands in or out of the world.
    if (arenaWall) arenaWall->release();
}

// --- build and map objects ----------------------------------------------------------------------------------

void LevelBossStage2::build() {
    LevelBoss::build();
    for (Entity* e : getEntityList()) {
        // These two zones stay off until strikeFallen wins the first and the second fight, so
        // crossing them earlier starts nothing.
        if (e->getType() == EntityType::GANG && (e->getTag() == 2 || e->getTag() == 3)) {
            (e->getTag() == 2 ? gang2 : gang3) = static_cast<Gang*>(e);
            e->setCollision(false);
        }
        if (e->getType() == EntityType::ENEMY && static_cast<Enemy*>(e)->getEnemyType() == Enemy::GENDRUWO)
            boss = dynamic_cast<EnemyGend*>(e);
    }
    for (Entity* s : getStaticList()) {
        if (s->getType() != EntityType::GATE) continue;
        auto* gate = static_cast<Gate*>(s);
        if (gate->getID() == 2 && !gate2) gate2 = gate;
        if (gate->getID() == 1 && !gate1) gate1 = gate;
    }
    killLists[0] = {34, 35, 38};
    killLists[1] = {43, 44, 68};
    killLists[2] = {46, 47};
    if (boss) {
        const float full = static_cast<float>(Settings::bossStage2FullHP);
        // The higher threshold is tested first, since 11 deaths also pass the test for 6. With a
        // full HP of 1000, 5 deaths leave 1000, 6 give 750 and 11 give 500. The count is static,
        // so it outlives the level object and takes effect at the next build.
        boss->setFullHP(numRetry >= RETRY_WEAKEST  ? full * WEAKEST_HP
                        : numRetry >= RETRY_WEAKER ? full * WEAKER_HP
                                                   : full);
    }
}

void LevelBossStage2::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                        engine::ValueMap& values) {
    if (createBossObject(name, centre, size, values)) return;
    // Just the first such object makes a wall, and it is not added to the world here: the boss's
    // activation does that.
    if (name != "v_gate" || arenaWall) return;
    arenaWall = new Entity();
    arenaWall->setRect(size.width, size.height);
    arenaWall->setPosition(centre);
    engine::Sprite* look = Picture::frame("v_gate.png", engine::Size(WALL_PICTURE, WALL_PICTURE));
    // Scales each axis on its own: a wall of 64 by 320 gets factors 1 and 5.
    look->setScale(size.width / WALL_PICTURE, size.height / WALL_PICTURE);
    arenaWall->addChild(look);
}

// --- hero -----------------------------------------------------------------------------------------------------

bool LevelBossStage2::onHeroHit(Entity* entity) {
    if (!hero || hero->isDied()) return false;
    // The floor-switch press of the base does not apply on this map.
    return Level::onHeroHit(entity);
}

void LevelBossStage2::onGangStart(Gang*) { playMusicBattle(); }

void LevelBossStage2::onHeroDie() {
    // The battle music goes on through a death on this map.
    Level::onHeroDie();
    // Takes the wall out without giving up the creator's reference, so the same object can be put
    // up again at the boss's next activation.
    if (arenaWall && arenaWallUp) {
        removeStatic(arenaWall, false);
        arenaWallUp = false;
        reportEvent("arena opens");
    }
    if (hero && hero->getPositionX() > ARENA_LEFT) ++numRetry;
}

void LevelBossStage2::completed() {
    Level::completed();
    addMissionCompleted(MISSION_WON, true);
    // The level saved before this was written.
    GData::getInstance()->flush();
}

void LevelBossStage2::onEntityRemoved(Entity* e) {
    LevelBoss::onEntityRemoved(e);
    // Cleared here so that updatePlay and a delayed bossEndHide find null instead of a removed
    // boss.
    if (e == boss) boss = nullptr;
    waveEnemies.erase(std::remove(waveEnemies.begin(), waveEnemies.end(), e), waveEnemies.end());
}

// --- fights ---------------------------------------------------------------------------------------------------

void LevelBossStage2::onEnemyDied(Enemy* enemy) {
    Level::onEnemyDied(enemy);
    if (!enemy) return;
    const int t = enemy->getTID();
    if (stagePhase >= 1 && stagePhase <= 3) {
        fallen.push_back(t);
        strikeFallen();
    }
    waveEnemies.erase(std::remove(waveEnemies.begin(), waveEnemies.end(), enemy), waveEnemies.end());
    // Stands outside the fight check: enemy 54 is on none of the three lists and opens gate 2 in
    // whatever phase it dies.
    if (t == GATE2_ENEMY) getDelayer()->addDelay(GATE2_DELAY, [this]() { openBossGate(2); });
}

void LevelBossStage2::strikeFallen() {
    // An enemy of a later fight that died before its turn (a thrown weapon
    // reaches far) counts when that fight comes; a fight already won by
    // then ends at once.
    while (stagePhase >= 1 && stagePhase <= 3) {
        std::vector<int>& list = killLists[stagePhase - 1];
        // If 43 dies during the first fight, it strikes nothing yet; once 34, 35 and 38 are gone,
        // the loop moves on and finds 43 in the second list, leaving 44 and 68 to beat.
        for (int t : fallen) list.erase(std::remove(list.begin(), list.end(), t), list.end());
        if (!list.empty()) return;
        if (stagePhase == 1 && gang2) gang2->setCollision(true);
        if (stagePhase == 2 && gang3) gang3->setCollision(true);
        if (stagePhase == 3) openBossGate(1);
        // After the third win this reaches 4, which ends the loop and stops onEnemyDied from
        // recording further deaths.
        ++stagePhase;
        reportEvent("phase " + std::to_string(stagePhase));
        stopMusicBattle();
    }
}

void LevelBossStage2::enemyListener(Enemy* enemy, int code) {
    LevelBoss::enemyListener(enemy, code);
    if (!enemy || enemy->getEnemyType() != Enemy::GENDRUWO) return;
    switch (code) {
        case Enemy::MSG_ACTIVATED:
            playMusicBattle();
            // The flag keeps a repeated activation from adding the wall twice.
            if (arenaWall && !arenaWallUp) {
                addStatic(arenaWall);
                arenaWallUp = true;
                reportEvent("arena closes");
            }
            break;
        case Enemy::MSG_REMOVE:
            clearActiveEnemies();
            stopMusicBattle();
            break;
        case MSG_GENDRUWO_UNHIDE:
            enemy->setGravityRatio(1);
            // Uses the hero's place at this moment: with the hero at y 900 the boss appears at
            // 1300, and the restored gravity brings it down.
            if (hero) enemy->setPosition(hero->getPositionX(), hero->getPositionY() + RETURN_ABOVE);
            enemy->setVisible(true);
            reportEvent("boss returns");
            break;
        case MSG_GENDRUWO_HIDDEN:
            reportEvent("boss hides");
            dropEnemies();
            break;
        default:
            break;
    }
}

void LevelBossStage2::clearActiveEnemies() {
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::ENEMY) continue;
        auto* other = static_cast<Enemy*>(e);
        if (other->hasDied() || !other->isActivated()) continue;
        // The removal waits out the fade, which also keeps this loop from changing the entity list
        // it is walking.
        other->runAction(engine::FadeOut::create(CLEAR_FADE));
        // Held by the step itself, so a stage that ends first lets it go.
        getDelayer()->addDelay(CLEAR_FADE, [this, held = engine::retainShared(other)]() {
            held->deactivate();
            removeEntity(held.get(), true);
        });
    }
}

// --- waves ---------------------------------------------------------------------------------------------------

void LevelBossStage2::dropEnemies() {
    waveEnemies.clear();
    std::vector<DropItemData> loads;
    // The first wave has its own loads; the second and each later one share the other set.
    if (waveCount == 0) {
        loads = {{0, Enemy::MURVEL, 2, "1,2"},
                 {0, Enemy::MURVEL, 2, "1,2"},
                 {0, Enemy::KUNTI, 2, ""},
                 {PickableItem::FOOD, 0, 0, ""}};
    } else {
        loads = {{0, Enemy::SUSTER_SKATE, 2, "1"},
                 {0, Enemy::MURVEL_LASER, 2, "1,2"},
                 {0, Enemy::KUNTI, 2, ""},
                 {PickableItem::FOOD, 0, 0, ""}};
    }
    for (Parachute* parachute : placeParachutes(loads, DROP_MIN_X, DROP_MAX_X, DROP_MIN_Y, DROP_MAX_Y)) {
        parachute->setCallback([this](Entity* e, int code) {
            // An enemy joins the wave when its parachute's callback hands it over, not while this
            // method runs.
            if (Enemy* enemy = onParachuteMessage(static_cast<Parachute*>(e), code, false, ARENA_LEFT, ARENA_RIGHT))
                waveEnemies.push_back(enemy);
        });
    }
    ++waveCount;
}

// --- per frame -----------------------------------------------------------------------------------------------

void LevelBossStage2::updatePlay(float dt) {
    LevelBoss::updatePlay(dt);
    if (!boss || waveEnemies.empty()) return;
    for (Enemy* enemy : waveEnemies)
        if (!enemy->hasDied()) return;
    waveEnemies.clear();
    reportEvent("wave defeated");
    if (!bossHiding()) return;
    getDelayer()->addDelay(RETURN_DELAY, [this]() { bossEndHide(); });
}

bool LevelBossStage2::bossHiding() const { return boss && boss->isHiding(); }

void LevelBossStage2::bossEndHide() {
    if (boss) boss->endHide();
}
