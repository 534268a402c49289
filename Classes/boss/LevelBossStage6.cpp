/*
 * Drives the stage's ice gates, battle music and boss reactions from events. Gang starts shut
 * gates by tag, and deaths open them again by tiled id, by an emptied kill list or by the boss
 * pointer. For instance, tag 2 shuts gates 3 and 4, and the deaths of 60, 61 and 62 reopen both.
 * Messages from a Gendruwo lead to food drops, waking helpers and snowballs. The boss pointer is
 * found at build and dropped on death or removal, and the update uses it to hold the boss left of
 * a map marker.
 */
#include "Classes/boss/LevelBossStage6.h"

#include <algorithm>

#include "Classes/enemies/EnemyGend.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/objects/BulletSnow.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/IcePilar.h"
#include "Classes/objects/Parachute.h"
#include "Classes/objects/TrapFloor.h"
#include "engine/base/Random.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/Delayer.h"

LevelBossStage6::LevelBossStage6(const LevelConfig& config)
    : LevelBoss(config), killList1{49, 50, 51, 52}, killList2{60, 61, 62} {}

void LevelBossStage6::build() {
    LevelBoss::build();
    disabledItems.push_back(PickableItem::CEMI);
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::ENEMY) continue;
        if (static_cast<Enemy*>(e)->getEnemyType() == Enemy::GENDRUWO) {
            // The type value alone does not prove the class; if the cast fails, the search goes on
            // to the next enemy.
            gendruwo = dynamic_cast<EnemyGend*>(e);
            if (gendruwo) break;
        }
    }
}

void LevelBossStage6::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                        engine::ValueMap& values) {
    // Names the shared boss code has handled stop here, so they never reach the branches below.
    if (createBossObject(name, centre, size, values)) return;
    if (name == "trap_floor") {
        // The cast drops a partial block: a width of 200 px gives 3 blocks.
        auto* floor = new TrapFloor(0, static_cast<int>(size.width / BLOCK));
        floor->setPosition(centre);
        addEntity(floor);
        floor->setCallback([this](Entity* e, int code) {
            // The tilt hurts just a hero who overlaps the floor at the moment of the message.
            if (code != TrapFloor::MSG_TILTED || !hero || !isCollided(hero, e)) return;
            hero->attackedBy(e, engine::Vec2(0, 0), 1, true);
            reportEvent("trap floor hurts the hero");
        });
        getDelayer()->addDelay(
            TRAP_FLOOR_AFTER, [floor]() { floor->run(); }, -1);
    } else if (name == "boss_max_right") {
        rightBound = centre.x;
        // A separate flag, because a bound of 0 could not be told from a map without the marker.
        hasRightBound = true;
    }
}

void LevelBossStage6::openIceGate(int id) {
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::ICE_PILLAR) continue;
        auto* pillar = static_cast<IcePilar*>(e);
        // Acts on the first pillar with this id and stops; an unknown id changes nothing and
        // reports nothing.
        if (pillar->getId() != id) continue;
        pillar->open(false);
        reportEvent("ice gate " + std::to_string(id) + " opens");
        return;
    }
}

void LevelBossStage6::closeIceGate(int id) {
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::ICE_PILLAR) continue;
        auto* pillar = static_cast<IcePilar*>(e);
        if (pillar->getId() != id) continue;
        pillar->close(false);
        reportEvent("ice gate " + std::to_string(id) + " closes");
        return;
    }
}

void LevelBossStage6::onGangStart(Gang* gang) {
    LevelBoss::onGangStart(gang);
    if (!gang) return;
    switch (gang->getTag()) {
        case 1:
            closeIceGate(1);
            closeIceGate(2);
            break;
        case 2:
            closeIceGate(3);
            closeIceGate(4);
            break;
        case 3:
            closeIceGate(4);
            break;
        case 4:
            closeIceGate(6);
            break;
        case 5:
            closeIceGate(6);
            closeIceGate(7);
            break;
        default:
            // Gangs with other tags shut no gate and leave the music alone.
            return;
    }
    playMusicBattle();
}

bool LevelBossStage6::strike(std::vector<int>& list, int tid) {
    // An already empty list answers false, so a list reports its completion once. With 49 to 52,
    // the first three deaths give false and the fourth true; without this line every later death
    // would work the gates again.
    if (list.empty()) return false;
    list.erase(std::remove(list.begin(), list.end(), tid), list.end());
    return list.empty();
}

void LevelBossStage6::wake(int tid) {
    // The cast also covers an id with no enemy behind it: null in, null out, and nothing is woken.
    if (auto* enemy = dynamic_cast<Enemy*>(getEnemyByTiledId(tid))) enemy->setSelfActivation(true);
}

void LevelBossStage6::onEnemyDied(Enemy* enemy) {
    LevelBoss::onEnemyDied(enemy);
    if (!enemy) return;
    const int tid = enemy->getTID();
    if (tid == 83) {
        openIceGate(6);
        stopMusicBattle();
    } else if (tid == 21) {
        openIceGate(1);
        openIceGate(2);
        stopMusicBattle();
    } else if (tid == 20) {
        // Enemies 20 and 21 fight in turn: the first one's death wakes the second, whose own death
        // opens gates 1 and 2.
        wake(21);
    }
    // Both lists see each death, whatever the branches above did; an id that is not listed removes
    // nothing.
    if (strike(killList1, tid)) {
        openIceGate(4);
        closeIceGate(5);
        stopMusicBattle();
    }
    if (strike(killList2, tid)) {
        openIceGate(3);
        openIceGate(4);
        openIceGate(5);
        stopMusicBattle();
    }
    if (gendruwo && enemy == gendruwo) {
        gendruwo = nullptr;
        openIceGate(7);
        stopMusicBattle();
    }
}

void LevelBossStage6::onEntityRemoved(Entity* e) {
    // Covers a boss that leaves the world without a death event, so that updatePlay and
    // onEnemyDied do not work with a stale pointer.
    if (gendruwo && e == static_cast<Entity*>(gendruwo)) gendruwo = nullptr;
    LevelBoss::onEntityRemoved(e);
}

void LevelBossStage6::dropFood() {
    auto* parachute = new Parachute();
    // x falls between 9600 and 10560.
    parachute->setPosition(engine::random(FOOD_LEFT, FOOD_LEFT + FOOD_SPAN), FOOD_Y);
    parachute->setPickable(PickableItem::FOOD);
    addEntity(parachute);
    parachute->setCallback([this](Entity* e, int code) {
        auto* chute = static_cast<Parachute*>(e);
        if (code == Parachute::MSG_HEIGHT) {
            answerParachuteHeight(chute);
        } else if (code == Parachute::MSG_LANDED) {
            int kind = 0;
            int agr = 0;
            int pickable = 0;
            std::string special;
            chute->getData(kind, agr, pickable, special);
            // The item appears where the parachute landed, and just for kind 0 with a non-zero
            // pickable.
            if (kind == 0 && pickable != 0)
                createPickable(pickable, chute->getPositionX(), chute->getPositionY(), 0, -1);
        }
    });
    reportEvent("food parachute");
}

void LevelBossStage6::enemyListener(Enemy* enemy, int code) {
    LevelBoss::enemyListener(enemy, code);
    if (!enemy || enemy->getEnemyType() != Enemy::GENDRUWO) return;
    if (code == MSG_GENDRUWO_UNHIDE) {
        dropFood();
    } else if (code == MSG_GENDRUWO_HIDDEN) {
        ++hideCount;
        // Ends the hiding at once, while the count still advances. The first hide wakes 86, the
        // second wakes 87 and 88, and later ones wake nobody.
        if (auto* gend = dynamic_cast<EnemyGend*>(enemy)) gend->endHide();
        if (hideCount == 1) wake(86);
        if (hideCount == 2) {
            wake(87);
            wake(88);
        }
    } else if (code == MSG_GENDRUWO_SNOW_KICK) {
        if (!hero) return;
        // A yeti facing away from the hero does not throw.
        const bool heroRight = hero->getPositionX() > enemy->getPositionX();
        const bool heroLeft = hero->getPositionX() < enemy->getPositionX();
        // A positive x scale means facing right. With the yeti at 1000 and the hero at 900, a
        // scale of -1 passes and the ball flies at -600; a scale of 1 returns here. At equal x
        // neither test applies, and the ball goes right.
        if ((heroRight && enemy->getScaleX() < 0) || (heroLeft && enemy->getScaleX() > 0)) return;
        auto* ball = new BulletSnow(BulletSnow::LOOK_SNOW);
        const engine::Vec2 start(enemy->getPositionX(), enemy->getPositionY() - SNOWBALL_DROP);
        ball->setPosition(start);
        const bool right = hero->getPositionX() >= start.x;
        ball->setV(right ? SNOWBALL_VX : -SNOWBALL_VX, SNOWBALL_VY);
        ball->setAngularSpeed(right ? SNOWBALL_SPIN : -SNOWBALL_SPIN);
        addEntity(ball);
        ball->setScale(SNOWBALL_SCALE);
        reportEvent("snowball");
    }
}

void LevelBossStage6::updatePlay(float dt) {
    LevelBoss::updatePlay(dt);
    // Without a marker, or once the boss is dead or gone, there is nothing to clamp.
    if (!gendruwo || gendruwo->hasDied() || !hasRightBound) return;
    // Runs after the base update, so the boss's position from that step is corrected within the
    // same frame.
    if (gendruwo->getPositionX() > rightBound) gendruwo->setPositionX(rightBound);
}
