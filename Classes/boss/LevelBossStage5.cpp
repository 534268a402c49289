/*
 * Runs a boss stage of launch traps, a magnet puzzle, gang fights and a boss who hides while
 * enemies are dropped in. createOtherObject() builds the traps and boxes and hooks their messages
 * to the onRowLaunched(), onPadLaunched() and onBoxMessage() handlers. Gang starts close gates and
 * fill enemy lists, and onEnemyDied() empties those lists to open the way on. The boss's hide
 * message leads through enemyListener() to dropEnemies(); enemies that become active are collected
 * in a list whose emptying calls the boss back. Two static flags outlive the stage object and
 * decide which launch rows are enabled when it is built again.
 */
#include "Classes/boss/LevelBossStage5.h"

#include <algorithm>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy1Boss.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/Gate.h"
#include "Classes/objects/Parachute.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/objects/Scorpio.h"
#include "engine/base/Random.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

bool LevelBossStage5::trap1_1_Success = false;
bool LevelBossStage5::trap1_2_Success = false;

namespace {
void play(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}
}  // namespace

LevelBossStage5::LevelBossStage5(const LevelConfig& config) : LevelBoss(config) {}

void LevelBossStage5::build() {
    LevelBoss::build();
    disabledItems.push_back(PickableItem::CEMI);
    for (Gate* g : gates) {
        // The first gate found with each id is kept; enemyListener() later takes the arena's
        // limits from these two.
        if (g->getID() == 1 && !gate1) gate1 = g;
        if (g->getID() == 2 && !gate2) gate2 = g;
    }
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::ENEMY) continue;
        if (static_cast<Enemy*>(e)->getEnemyType() == Enemy::MURVEL_BOSS) {
            boss = dynamic_cast<Enemy1Boss*>(e);
            if (boss) break;
        }
    }
    // Gates 3 and 4 start open because the hero must pass them before gangs 2 and 4 shut them in
    // onGangStart().
    openGate(3, true);
    openGate(4, true);
}

// Rows 1 and 2 are never enabled together. With neither flag set, row 2 is off; once row 1 has
// thrown the hero, row 1 is off and row 2 on; once both have, it is row 1 again. Rows with other
// ids are always enabled.
bool LevelBossStage5::isRowEnabled(int id) {
    if (!trap1_1_Success) return id != 2;
    if (!trap1_2_Success) return id != 1;
    return id != 2;
}

void LevelBossStage5::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                        engine::ValueMap& values) {
    if (createBossObject(name, centre, size, values)) return;
    // A missing key counts as 0, so a row without "id" gets tag 0 and sets neither success flag.
    auto intValue = [&values](const char* key) {
        auto found = values.find(key);
        return found == values.end() ? 0 : found->second.asInt();
    };
    const float bottom = centre.y - size.height / 2;
    if (name == "b5_trap1" || name == "b5_trap1_left") {
        // Solid ground fills the whole map rectangle, while the row itself sits along its bottom
        // edge. With centre y 300 and height 128 that edge is at 236.
        auto* ground = new Entity();
        ground->setRect(size.width, size.height);
        ground->setPosition(centre);
        addStatic(ground);
        // The cast drops any fraction, so a width that is not a multiple of BLOCK gives only the
        // whole blocks.
        auto* row = new Trap1(static_cast<int>(size.width / Trap1::BLOCK), name == "b5_trap1");
        row->setPosition(centre.x, bottom + Trap1::HEIGHT / 2);
        const int id = intValue("id");
        row->setTag(id);
        row->setPower(static_cast<float>(intValue("fx")), static_cast<float>(intValue("fy")));
        row->setEnable(isRowEnabled(id));
        addEntity(row);
        row->setCallback([this](Entity* e, int code) {
            if (code == Trap1::MSG_LAUNCHED) onRowLaunched(static_cast<Trap1*>(e));
        });
    } else if (name == "b5_trap2") {
        auto* pad = new Trap2();
        // Aligned with the rectangle's left edge, whatever its width: centre x 1000 and width 200
        // put the pad's left side at 900.
        pad->setPosition(centre.x - size.width / 2 + Trap2::WIDTH / 2, bottom + Trap2::HEIGHT / 2);
        addEntity(pad);
        pad->setCallback([this](Entity* e, int code) {
            if (code == Trap2::MSG_LAUNCHED) onPadLaunched(static_cast<Trap2*>(e));
        });
    } else if (name == "metal_block") {
        auto* box = new MetalBox();
        box->setPosition(centre);
        addStatic(box);
        box->setCallback([this](Entity* e, int code) { onBoxMessage(static_cast<MetalBox*>(e), code); });
    } else if (name == "sc_left") {
        // Only the spot is remembered here; updatePlay() sends scorpions from it once the boss is
        // active.
        scorpionLeft = centre;
    } else if (name == "sc_right") {
        scorpionRight = centre;
    }
}

void LevelBossStage5::onRowLaunched(Trap1* row) {
    // Contact is tested again at the moment of launch, so a hero who has left the row in time is
    // not thrown, and the success flag below stays unset.
    if (!hero || !hero->isAttackable() || !isCollided(hero, row)) return;
    hero->attackedBy(nullptr, row->getPower(), 0, false);
    play("abs-spring");
    reportEvent("launch row " + std::to_string(row->getTag()) + " throws the hero");
    if (row->getTag() == 1) trap1_1_Success = true;
    if (row->getTag() == 2) trap1_2_Success = true;
}

void LevelBossStage5::onPadLaunched(Trap2* pad) {
    if (!hero || !hero->isAttackable() || !isCollided(hero, pad)) return;
    hero->attackedBy(nullptr, engine::Vec2(SPRING_PUSH, SPRING_PUSH), 0, false);
    play("abs-spring");
    reportEvent("spring throws the hero");
}

void LevelBossStage5::onBoxMessage(MetalBox* box, int code) {
    if (code == MetalBox::MSG_MOVED) {
        // The message comes after the slide has ended, so left and bottom are the new ones. The 4
        // by 4 cells begin one cell left of and below the box's corner, so path finding sees the
        // change around it.
        refreshAStar(static_cast<int>(box->getLeft() / CELL_SIZE - 1),
                     static_cast<int>(box->getBottom() / CELL_SIZE - 1), 4, 4);
        return;
    }
    if (code != MetalBox::MSG_CHECK || !robot || !hero) return;
    const float d = box->getPositionX() - robot->getPositionX();
    // The box must be 160 to 280 px right of the robot and over 185 px right of the hero, since it
    // slides left. With the robot at 1000 and the box at 1200, a hero at 1010 lets it move (190),
    // one at 1020 does not (180), nor does one to the right of the box.
    if (d > PULL_MIN && d < PULL_MAX && box->getPositionX() - hero->getPositionX() > PULL_HERO_AWAY) {
        box->move();
        robot->pullCoins();
        play("abs-robot2.ogg");
        reportEvent("metal box pulled");
    }
}

bool LevelBossStage5::onHeroHit(Entity* entity) {
    if (LevelBoss::onHeroHit(entity)) return true;
    if (!entity) return false;
    if (entity->getType() == EntityType::LEVEL_SPECIAL) {
        // The touch is only passed on to the row; the throw follows in onRowLaunched() when the
        // row reports its launch.
        if (auto* row = dynamic_cast<Trap1*>(entity)) row->hitHero(hero);
        return true;
    }
    if (entity->getType() == EntityType::LEVEL_SPECIAL_2) {
        if (auto* pad = dynamic_cast<Trap2*>(entity)) pad->hitHero(hero);
        return true;
    }
    return false;
}

void LevelBossStage5::onGangStart(Gang* gang) {
    LevelBoss::onGangStart(gang);
    if (!gang) return;
    switch (gang->getTag()) {
        case 2:
            closeBossGate(3);
            // A copy of the gang's list, so striking the dead from it leaves the gang's own list
            // alone.
            gangList1 = gang->getEnemies();
            break;
        case 3:
            // Gang 3 fills no list: the gate it closes is not reopened by its deaths.
            closeBossGate(1);
            break;
        case 4:
            closeBossGate(4);
            gangList2 = gang->getEnemies();
            break;
        default:
            // Other gangs return here, before the battle music.
            return;
    }
    playMusicBattle();
}

// An empty list gives false, so deaths before a gang has started, or after its list was emptied,
// open nothing.
bool LevelBossStage5::strike(std::vector<Enemy*>& list, Enemy* enemy) {
    if (list.empty()) return false;
    list.erase(std::remove(list.begin(), list.end(), enemy), list.end());
    return list.empty();
}

void LevelBossStage5::onEnemyDied(Enemy* enemy) {
    if (enemy) {
        if (strike(gangList1, enemy)) {
            openBossGate(1);
            stopMusicBattle();
        }
        if (strike(gangList2, enemy)) {
            openBossGate(5);
            stopMusicBattle();
        }
        // The test for a living boss comes after strike(), so the dead enemy leaves the list even
        // when there is no boss to call back.
        if (strike(dropped, enemy) && boss && !boss->hasDied()) boss->unhide();
        if (boss && enemy == boss) {
            boss = nullptr;
            openBossGate(2);
            stopMusicBattle();
        }
    }
    // Called last, once the lists and the boss pointer have let go of the dead enemy.
    LevelBoss::onEnemyDied(enemy);
}

void LevelBossStage5::onEntityRemoved(Entity* e) {
    // Keeps updatePlay() from using a boss that leaves the world without a reported death.
    if (boss && e == static_cast<Entity*>(boss)) boss = nullptr;
    LevelBoss::onEntityRemoved(e);
}

void LevelBossStage5::enemyListener(Enemy* enemy, int code) {
    LevelBoss::enemyListener(enemy, code);
    if (!enemy || enemy->getEnemyType() != Enemy::MURVEL_BOSS) return;
    // The arena ends 100 px inside each gate: gates at 9000 and 12000 give 9100 to 11900. A
    // missing gate 1 makes left 0, and a missing gate 2 makes right equal to left.
    const float left = gate1 ? gate1->getPositionX() + GATE_MARGIN : 0;
    const float right = gate2 ? gate2->getPositionX() - GATE_MARGIN : left;
    if (code == MSG_MURVEL_BOSS_RETURN) {
        float x = hero ? hero->getPositionX() : enemy->getPositionX();
        // Each limit applies only if its gate exists, because the fallback values above are not
        // real borders.
        if (gate1 && x < left) x = left;
        if (gate2 && x > right) x = right;
        enemy->setPosition(x, BOSS_RETURN_Y);
    } else if (code == MSG_MURVEL_BOSS_HIDE) {
        const int a = enemy->getAggressivity();
        std::vector<DropItemData> list;
        // At aggressivity 2 the wave has a MURVEL_LASER in place of the plain MURVEL.
        if (a == 2) {
            list = {{0, Enemy::MURVEL_KUNGFU, 2, ""},
                    {0, Enemy::MURVEL_LASER, 2, ""},
                    {0, Enemy::KUNTI, 2, ""},
                    {PickableItem::FOOD, 0, 0, ""}};
        } else {
            list = {{0, Enemy::MURVEL_KUNGFU, 2, ""},
                    {0, Enemy::MURVEL, 2, "1,2"},
                    {0, Enemy::KUNTI, 2, ""},
                    {PickableItem::FOOD, 0, 0, ""}};
        }
        dropEnemies(list, a, left, right, DROP_MIN_Y, DROP_MAX_Y);
    }
}

std::vector<Parachute*> LevelBossStage5::dropEnemies(std::vector<DropItemData>& items, int tag, float minX, float maxX,
                                                     float minY, float maxY) {
    std::vector<Parachute*> placed = LevelBoss::dropEnemies(items, tag, minX, maxX, minY, maxY);
    // A range that lies wholly inside the barred span would never give a
    // good draw: the parachute then stays where the wave put it.
    const bool canLeave = minX <= NO_DROP_LEFT || maxX > NO_DROP_RIGHT;
    for (Parachute* p : placed) {
        for (int attempt = 0; canLeave && attempt < 100; ++attempt) {
            const float x = p->getPositionX();
            // Both ends are open, so a parachute at exactly 10592 stays. For a range of 9100 to
            // 11900 the barred span is 519 of 2800 px, so a few draws are normally enough; the
            // limit of 100 bounds the loop.
            if (!(x > NO_DROP_LEFT && x < NO_DROP_RIGHT)) break;
            p->setPositionX(engine::random(minX, maxX));
        }
    }
    return placed;
}

void LevelBossStage5::onDroppedEnemyActivated(int, Enemy* enemy) {
    if (enemy) dropped.push_back(enemy);
}

void LevelBossStage5::sendScorpion(const engine::Vec2& from, bool right) {
    auto* scorpion = new Scorpio(false);
    scorpion->setPosition(from);
    createScorpio2(scorpion);
    scorpion->forceMove(right);
}

void LevelBossStage5::updatePlay(float dt) {
    LevelBoss::updatePlay(dt);
    if (!boss || !boss->isActivated()) return;
    scorpionTimer -= dt;
    if (scorpionTimer >= 0) return;
    // The clamp keeps the index inside the table: aggressivity 0 waits 10 s, 1 waits 7 s, and 2 or
    // more waits 5 s. The first pair comes after SCORPION_FIRST, counted only while the boss is
    // active.
    scorpionTimer = SCORPION_EVERY[std::clamp(boss->getAggressivity(), 0, 2)];
    sendScorpion(scorpionLeft, true);
    sendScorpion(scorpionRight, false);
    reportEvent("scorpions");
}

void LevelBossStage5::completed() {
    LevelBoss::completed();
    addMissionCompleted(MISSION_WON, true);
    // The level saved before this was written.
    GData::getInstance()->flush();
}
