/*
 * Ties the map's objects together through contacts and messages. The target post sets off the
 * floor and later opens gate 1; enemy deaths empty two id lists that open gates 2 and 3, and the
 * big skeleton's death opens gate 4. Touching the cannon sets the hero on fire, and a sensor cuts
 * in on the fire time. The objects are made in createOtherObject, while build looks up the gates
 * and the skeleton in the world's lists, so the base build has to fill those first.
 */
#include "Classes/boss/LevelBossStage3.h"

#include <algorithm>

#include "Classes/app/Picture.h"
#include "Classes/boss/CannonFire.h"
#include "Classes/boss/LevelBossStage1Trap1.h"
#include "Classes/boss/LevelBossStage1Trap2Trigger.h"
#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/Enemy5Fire.h"
#include "Classes/enemies/EnemySkel.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/objects/Finish.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/Gate.h"
#include "engine/base/Random.h"
#include "engine/draw/DrawNode.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"
#include "framework/scene/Delayer.h"

namespace {
constexpr int FLOOR_ROWS = 5;
constexpr int FLOOR_COLUMNS = 3;
constexpr float STICK_SPOT_X = 42;
constexpr float STICK_SPOT_DOWN = 8;
constexpr float STICK_SPOT_SIZE = 64;
constexpr int CANNON_Z = 2;
constexpr int FINISH_Z = 2;
constexpr int QUIET_GANG = 3;

void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

// Makes an entity without gravity or static collision, so it stays where it is put and serves for
// contact tests. The caller has to add it to the world.
Entity* sensor(const engine::Vec2& centre, const engine::Size& size) {
    auto* e = new Entity();
    e->setRect(size.width, size.height);
    e->setPosition(centre);
    e->setGravityRatio(0);
    e->setStaticCollision(false);
    return e;
}
}  // namespace

LevelBossStage3::LevelBossStage3(const LevelConfig& config) : LevelBoss(config) {}

// --- build and map objects ----------------------------------------------------------------------------------

void LevelBossStage3::build() {
    LevelBoss::build();
    for (Entity* s : getStaticList()) {
        if (s->getType() != EntityType::GATE) continue;
        auto* gate = static_cast<Gate*>(s);
        const int id = gate->getID();
        // The range check keeps the index within 0 to 3; when two gates share an id, the later one
        // in the list is kept.
        if (id >= 1 && id <= 4) storedGates[id - 1] = gate;
    }
    if (falseFinish) falseFinish->setLocalZOrder(FALSE_FINISH_Z);
    // One flag steers both helps: showTTBoss marks the board, and CEMI stays off the disabled
    // list. Exactly HINT_FAILURES failures are not yet enough.
    hint = getPlayFailedCount() > HINT_FAILURES;
    if (!hint) disabledItems.push_back(PickableItem::CEMI);
    for (Entity* e : getEntityList()) {
        if (e->getType() == EntityType::ENEMY && static_cast<Enemy*>(e)->getEnemyType() == Enemy::SKELETON_BIG) {
            if (auto* skel = dynamic_cast<EnemySkel*>(e)) skeleton = skel;
        }
    }
    if (skeleton) {
        setSkeletonArea(engine::Rect(SKEL_AREA_X, SKEL_AREA_Y, SKEL_AREA_W, SKEL_AREA_H));
        // The hands are entities of their own; onHeroHit recognises them by these pointers.
        skeleton->getHands(leftHand, rightHand);
    }
}

void LevelBossStage3::setSkeletonArea(const engine::Rect& area) {
    if (skeleton) skeleton->setArea(area);
}

void LevelBossStage3::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                        engine::ValueMap& values) {
    if (createBossObject(name, centre, size, values)) return;
    if (name == "s3_fire") {
        engine::ParticleSystemQuad* jet = engine::ParticleSystemQuad::create("particles/fire_cannon.plist");
        if (jet) {
            jet->setScale(CANNON_SCALE);
            jet->setPosition(centre.x - size.width / 2 + CANNON_JET_INSET, centre.y);
            addChild(jet);
            jet->setLocalZOrder(CANNON_Z);
        }
        // The jet is a child of the level, not of the cannon, and is null here if it could not be
        // created.
        cannon = new CannonFire(size, jet);
        cannon->setPosition(centre);
        addEntity(cannon);
    } else if (name == "bos1_trap2_trigger") {
        target = new LevelBossStage1Trap2Trigger();
        // Stands the post on the bottom edge of its map area: with a centre at y 300 and a height
        // of 200 that edge is at 200, so the post's centre goes to 250.
        target->setPosition(centre.x, centre.y - size.height / 2 + LevelBossStage1Trap2Trigger::HEIGHT / 2);
        addEntity(target);
        target->setCallback([this](Entity*, int code) {
            if (code == LevelBossStage1Trap2Trigger::MSG_RELEASE && floor) floor->trigger(FLOOR_DELAY);
            if (code == LevelBossStage1Trap2Trigger::MSG_OPEN) openStoredGate(1);
        });
    } else if (name == "boss1_trap1") {
        floor = new LevelBossStage1Trap1();
        floor->setRect(size.width, size.height);
        floor->setPosition(centre);
        addStatic(floor);
        floor->setCallback([this](Entity*, int code) {
            if (code != LevelBossStage1Trap1::MSG_COLLAPSE) return;
            reportEvent("floor collapses");
            breakIntoDebris(floor, FLOOR_ROWS, FLOOR_COLUMNS, "images/bd1a.png", "images/bd2a.png", "images/bd3a.png");
            // The message comes out of the floor's own update, so the removal waits for the
            // delayer: deleting the floor here could destroy it while its code still runs.
            getDelayer()->addDelay(0, [this]() {
                if (!floor) return;
                removeStatic(floor, true);
                floor = nullptr;
                setLayerVisible("trap1_layer", false);
                playSound("abs-rumbling.ogg");
            });
        });
    } else if (name == "bs3_stop_fire") {
        fireStop = sensor(centre, size);
        addEntity(fireStop);
    } else if (name == "f_finish") {
        falseFinish = new Finish(size.width, size.height);
        falseFinish->setPosition(centre);
        addEntity(falseFinish);
        falseFinish->setLocalZOrder(FINISH_Z);
        engine::Sprite* spot =
            Picture::file("images/stick_spot.png", engine::Size(STICK_SPOT_SIZE, STICK_SPOT_SIZE / 2));
        spot->setAnchorPoint(engine::Vec2(0, 0));
        spot->setPosition(centre.x + STICK_SPOT_X, falseFinish->getBottom() - STICK_SPOT_DOWN);
        addChild(spot);
    } else if (name == "f_finish_esc") {
        escape = sensor(centre, size);
        addEntity(escape);
    }
}

// --- contacts --------------------------------------------------------------------------------------------------

bool LevelBossStage3::onHeroHit(Entity* entity) {
    if (!hero || hero->isDied()) return false;
    if (LevelBoss::onHeroHit(entity)) return true;
    // Null has to be ruled out before the comparisons below, since an absent cannon or hand is
    // null too and would match.
    if (!entity) return false;
    if (entity == cannon) {
        // A hero already burning is left alone, so staying in the jet does not restart the fire or
        // the upward push.
        if (hero->isOnFire() || !hero->setOnFire(true, HERO_FIRE_TIME)) return false;
        hero->setVY(HERO_FIRE_RISE);
        reportEvent("hero on fire");
        playMusicBattle();
        return true;
    }
    if (entity == fireStop) {
        if (hero->isOnFire()) {
            hero->setFireTime(FIRE_STOP_TIME);
            // Used up by the first burning crossing; a hero without fire just stops the music and
            // leaves the sensor active.
            fireStop->setCollision(false);
        }
        stopMusicBattle();
        return false;
    }
    if (entity == leftHand || entity == rightHand) {
        if (hero->attackedBy(entity, engine::Vec2(0, 0), HAND_DAMAGE, true)) {
            const engine::Vec2 mid = (entity->getPosition() + hero->getPosition()) * 0.5f;
            addHit(mid.x, mid.y);
            playSound("hit");
        }
        return false;
    }
    if (falseFinish && entity == falseFinish) {
        leaveFalseFinish(true);
        return false;
    }
    if (escape && entity == escape) leaveFalseFinish(false);
    return false;
}

// Settles the false finish once, either by touching it (dance) or by reaching the escape sensor.
// Both ways remove the sensor and clear falseFinish, so the other outcome cannot follow.
void LevelBossStage3::leaveFalseFinish(bool dance) {
    if (escape) {
        removeEntity(escape, true);
        escape = nullptr;
    }
    removeStatic(FALSE_FINISH_WALL, true);
    // Also lifts the limit on the camera's right edge in updatePlay.
    falseFinish = nullptr;
    reportEvent(dance ? "false finish: dance" : "false finish escaped");
    if (dance && hero) hero->dance(DANCE_TIME);
}

void LevelBossStage3::onGangStart(Gang* gang) {
    if (gang && gang->getTag() != QUIET_GANG) playMusicBattle();
}

void LevelBossStage3::onStickHit(Entity* entity) {
    Level::onStickHit(entity);
    if (!entity || entity != target) return;
    target->hit();
    // The hero's position stands in when there is no stick object. The mark goes halfway in x, at
    // the stick's height: a stick at 100 and a target at 140 give 120.
    Entity* stick = heroStick ? static_cast<Entity*>(heroStick) : static_cast<Entity*>(hero);
    if (!stick) return;
    addHit(stick->getPositionX() + (target->getPositionX() - stick->getPositionX()) / 2, stick->getPositionY());
}

void LevelBossStage3::completed() {
    Level::completed();
    addMissionCompleted(MISSION_WON, true);
    // The level saved before this was written.
    GData::getInstance()->flush();
}

void LevelBossStage3::showTTBoss() {
    LevelBoss::showTTBoss();
    if (!hint || !ttBoard) return;
    engine::DrawNode* line = engine::DrawNode::create(HINT_WIDTH);
    line->drawLine(engine::Vec2(0, 0), engine::Vec2(HINT_LENGTH, 0), engine::Color4F(220 / 255.0f, 0, 0, 1));
    line->setPosition(HINT_X, ttBoard->getContentSize().height - HINT_DOWN);
    line->setName("hint");
    ttBoard->addChild(line);
}

void LevelBossStage3::onEntityRemoved(Entity* e) {
    LevelBoss::onEntityRemoved(e);
    // These pointers are compared with contacts and dying enemies, so none may outlive its entity.
    if (e == skeleton) skeleton = nullptr;
    if (e == leftHand) leftHand = nullptr;
    if (e == rightHand) rightHand = nullptr;
    if (e == cannon) cannon = nullptr;
    debris.erase(std::remove(debris.begin(), debris.end(), e), debris.end());
}

// --- per frame -------------------------------------------------------------------------------------------------

void LevelBossStage3::updatePlay(float dt) {
    LevelBoss::updatePlay(dt);
    // Without a false finish on the map the camera is never held back.
    if (falseFinish && getCamera()->getRight() > falseFinish->getRight())
        getCamera()->setRight(falseFinish->getRight());
    // Between the two edges the fire is renewed once its time falls below 1, so a burning hero
    // does not go out halfway.
    if (hero && hero->isOnFire() && hero->getPositionX() > FIRE_ZONE_LEFT && hero->getPositionX() < FIRE_ZONE_RIGHT &&
        hero->getFireTime() < 1)
        hero->setFireTime(HERO_FIRE_TIME);
    stepDebris();
}

// --- fights ------------------------------------------------------------------------------------------------------

void LevelBossStage3::openStoredGate(int index) {
    // Opened by id, so a map that lacks the gate opens nothing.
    if (storedGates[index - 1]) openBossGate(index);
}

void LevelBossStage3::onEnemyDied(Enemy* enemy) {
    Level::onEnemyDied(enemy);
    if (!enemy) return;
    const int t = enemy->getTID();
    // Gives true just for the death that empties the list. For a list of 5 and 6, the death of 5
    // gives false, that of 6 true, and later deaths false again, so each list opens its gate once.
    auto strike = [t](std::vector<int>& list) {
        if (list.empty()) return false;
        list.erase(std::remove(list.begin(), list.end(), t), list.end());
        return list.empty();
    };
    if (strike(killList1)) {
        openStoredGate(2);
        stopMusicBattle();
    }
    if (strike(killList2)) {
        openStoredGate(3);
        stopMusicBattle();
    }
    if (enemy == skeleton) {
        openStoredGate(4);
        stopMusicBattle();
        for (Entity* e : getEntityList()) {
            if (e->getType() != EntityType::ENEMY) continue;
            auto* other = static_cast<Enemy*>(e);
            // Fire skeletons still asleep are passed over; those awake are hit at their own
            // position.
            if (other->getEnemyType() == Enemy::SKELETON_FIRE && other->isActivated() && !other->hasDied())
                other->attackedBy(hero, engine::Vec2(0, 0), BURN_OUT_DAMAGE, other->getPosition());
        }
    }
}

void LevelBossStage3::enemyListener(Enemy* enemy, int code) {
    LevelBoss::enemyListener(enemy, code);
    if (!enemy || enemy != skeleton) return;
    if (code == Enemy::MSG_ACTIVATED) {
        playMusicBattle();
        return;
    }
    if (code != MSG_SKELETON_BIG_ARRIVED) return;
    // Counts each activated enemy in the list, the big skeleton itself included if it is awake.
    int awake = 0;
    for (Entity* e : getEntityList())
        if (e->getType() == EntityType::ENEMY && static_cast<Enemy*>(e)->isActivated()) ++awake;
    // The pair comes whole or not at all: one enemy short of the limit still calls two.
    if (awake >= HELPERS_BELOW) return;
    for (float x : {HELPER_LEFT_X, HELPER_RIGHT_X}) {
        Enemy5Fire* helper = createEnemy5_1(x, HELPER_Y);
        createEnemy(x, HELPER_Y, helper, engine::ValueMap{});
        helper->setHaveCoin(false);
    }
    reportEvent("burning skeletons called");
}
