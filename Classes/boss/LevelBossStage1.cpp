/*
 * Runs the first boss map as a chain of triggers. createOtherObject turns named map objects into
 * traps, a lift, a target and portals, and keeps them in fields that are null until the object
 * turns up; floor and lift fields become null again after a collapse. Contacts and a standing test
 * on every frame set the traps off, and the traps answer through message callbacks. Enemy deaths
 * shorten two kill lists, and emptying a list opens a gate. Collapsed parts are removed later
 * through the delayer, so the delayed code looks at the fields again before using them.
 */
#include "Classes/boss/LevelBossStage1.h"

#include <algorithm>

#include "Classes/app/Picture.h"
#include "Classes/boss/LevelBossStage1Ele.h"
#include "Classes/boss/LevelBossStage1Trap1.h"
#include "Classes/boss/LevelBossStage1Trap2.h"
#include "Classes/boss/LevelBossStage1Trap2Trigger.h"
#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/Portal.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"
#include "framework/scene/Delayer.h"

// Static, so it outlives the level object. The constructor reads it, which means a death changes
// the arming of floor 1b for the next level object, not for the running one.
int LevelBossStage1::failedCount = 0;

namespace {
// Serves both as the size of a lift piece and as the grid step between pieces, so the pieces meet
// without gaps.
constexpr float LIFT_PIECE = 32;
constexpr int FLOOR_ROWS = 10;
constexpr int FLOOR_COLUMNS = 2;

void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

/// A falling piece: no collision, a picture, a random spin.
}  // namespace

LevelBossStage1::LevelBossStage1(const LevelConfig& config)
    : LevelBoss(config), floor1bArmed(failedCount >= FLOOR_1B_DEATHS) {}

// Any index other than 0 and 1 gives floor 1c. The result is null when the map has no such floor
// or it has already collapsed.
LevelBossStage1Trap1* LevelBossStage1::getFloor(int index) const {
    return index == 0 ? floor1 : index == 1 ? floor1b : floor1c;
}

// --- build and map objects ----------------------------------------------------------------------------------

void LevelBossStage1::build() {
    // The base goes first because the easing below looks entities up by map id and needs them in
    // place.
    LevelBoss::build();
    // This count is separate from failedCount: it drives the easing of enemies and items, while
    // failedCount arms floor 1b.
    const int n = getPlayFailedCount();
    auto removeItem = [this](int tid) { removeFromWorld(findEntity(tid, EntityType::PICKABLE)); };
    auto removeEasedEnemy = [this]() {
        Entity* enemy = getEntityByTID(EASED_ENEMY);
        if (enemy && enemy->getType() == EntityType::ENEMY) removeFromWorld(enemy);
        // The id has to leave the kill list together with the enemy. An enemy that is gone never
        // reports its death, so the list would never empty and gate 1 would stay shut.
        killList1.erase(std::remove(killList1.begin(), killList1.end(), EASED_ENEMY), killList1.end());
    };
    auto weaken = [this](int tid) {
        Entity* e = getEntityByTID(tid);
        if (e && e->getType() == EntityType::ENEMY) static_cast<Enemy*>(e)->setFullHP(1);
    };
    // Up to 4 failures both items go; at 5 item A stays; from 6 to 9 enemy 302 goes as well; from
    // 10 both items stay and 288 is weakened, and from 13 also 291. With n = 7, for example, the
    // hero meets no 302 and finds item A but not B.
    if (n <= 4) {
        removeItem(EASED_ITEM_A);
        removeItem(EASED_ITEM_B);
    } else if (n == 5) {
        removeItem(EASED_ITEM_B);
    } else if (n <= 9) {
        removeEasedEnemy();
        removeItem(EASED_ITEM_B);
    } else {
        removeEasedEnemy();
        weaken(WEAKENED_A);
        if (n >= 13) weaken(WEAKENED_B);
    }
}

void LevelBossStage1::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                        engine::ValueMap& values) {
    if (createBossObject(name, centre, size, values)) return;
    // The three floors share one handler, which tells them apart by comparing pointers with these
    // fields. Each name should therefore occur once per map, as a second object would take over
    // the field of the first.
    if (name == "boss1_trap1" || name == "boss1_trap1b" || name == "boss1_trap1c") {
        auto* floor = new LevelBossStage1Trap1();
        floor->setRect(size.width, size.height);
        floor->setPosition(centre);
        addStatic(floor);
        floor->setCallback(
            [this](Entity* e, int code) { onFloorMessage(static_cast<LevelBossStage1Trap1*>(e), code); });
        (name == "boss1_trap1" ? floor1 : name == "boss1_trap1b" ? floor1b : floor1c) = floor;
    } else if (name == "elev1") {
        lift = new LevelBossStage1Ele();
        lift->setRect(size.width, size.height);
        lift->setPosition(centre);
        addStatic(lift);
        lift->initE();
        lift->setCallback([this](Entity*, int code) { onLiftMessage(code); });
    } else if (name == "trap_fall") {
        // Without gravity or static collision the sensor stays where it is and does not block the
        // hero; onHeroHit reacts to the touch.
        fallSensor = new Entity();
        fallSensor->setRect(size.width, size.height);
        fallSensor->setPosition(centre);
        fallSensor->setGravityRatio(0);
        fallSensor->setStaticCollision(false);
        addEntity(fallSensor);
    } else if (name == "bos1_trap2") {
        spring = new LevelBossStage1Trap2(size.width, size.height);
        spring->setPosition(centre);
        addEntity(spring);
    } else if (name == "bos1_trap2_trigger") {
        target = new LevelBossStage1Trap2Trigger();
        // Puts the target on the lower edge of the map rectangle, whatever its height. With centre
        // y 100 and height 60 that edge is at 70, and half of HEIGHT is added to get the target's
        // own centre.
        target->setPosition(centre.x, centre.y - size.height / 2 + LevelBossStage1Trap2Trigger::HEIGHT / 2);
        addEntity(target);
        target->setCallback([this](Entity*, int code) { onTargetMessage(code); });
    } else if (name == "portal_1" || name == "portal_2") {
        auto* portal = new Portal();
        portal->setPosition(centre);
        addEntity(portal);
        portal->setOpacity(0);
        Portal*& self = name == "portal_1" ? portal1 : portal2;
        // The portal created first finds no partner; the second one links both ways, so the order
        // of the two in the map does not matter.
        Portal* other = name == "portal_1" ? portal2 : portal1;
        self = portal;
        if (other) {
            portal->setPair(other);
            other->setPair(portal);
        }
        // The entry portal cannot be touched until onEnemyDied empties the second kill list and
        // switches its collision on.
        if (name == "portal_1") portal->setCollision(false);
    }
}

// --- contacts -----------------------------------------------------------------------------------------------

bool LevelBossStage1::onHeroHit(Entity* entity) {
    // The floor-switch press of the base does not apply on this map.
    const bool handled = Level::onHeroHit(entity);
    if (handled || !entity || !hero) return handled;
    // The entity is not null here, so a missing sensor, spring or portal can never match. The
    // sensor works once: it starts the armed floors and then switches its own collision off.
    if (entity == fallSensor) {
        if (floor1Armed && floor1) floor1->trigger(FLOOR_DELAY);
        if (floor1bArmed && floor1b) floor1b->trigger(FLOOR_DELAY);
        fallSensor->setCollision(false);
    } else if (entity == spring && hero->isAttackable()) {
        hero->setV(0, 0);
        // The push is to the left and grows with the hero's offset to the right. At dx = -96 it is
        // -(-40 + 940) = -900, at 0 it is -940 and at 96 it is -980; the clamp keeps it within
        // these limits.
        const float dx = std::clamp(hero->getPositionX() - spring->getPositionX(), -SPRING_REACH, SPRING_REACH);
        hero->attackedBy(spring, engine::Vec2(-(dx * SPRING_SPREAD / SPRING_REACH + SPRING_BASE_X), SPRING_PUSH_Y), 0,
                         true);
    } else if (entity == portal1) {
        heroPortalStart(portal1);
    }
    return handled;
}

void LevelBossStage1::onStickHit(Entity* entity) {
    Level::onStickHit(entity);
    if (!entity || entity != target) return;
    target->hit();
    // The hero stands in when there is no stick object. The hit mark goes halfway between striker
    // and target in x, at the striker's height: 100 and 140 give 120.
    Entity* stick = heroStick ? static_cast<Entity*>(heroStick) : static_cast<Entity*>(hero);
    if (!stick) return;
    addHit(stick->getPositionX() + (target->getPositionX() - stick->getPositionX()) / 2, stick->getPositionY());
}

// --- fights ---------------------------------------------------------------------------------------------------

void LevelBossStage1::onEnemyDied(Enemy* enemy) {
    if (!enemy) return;
    const int t = enemy->getTID();
    // The test for a non-empty list makes the gate open once; without it every later death would
    // find the list empty and open the gate again. Ids that are not in the list change nothing.
    if (!killList1.empty()) {
        killList1.erase(std::remove(killList1.begin(), killList1.end(), t), killList1.end());
        if (killList1.empty()) {
            openBossGate(1);
            stopMusicBattle();
        }
    }
    if (!killList2.empty()) {
        killList2.erase(std::remove(killList2.begin(), killList2.end(), t), killList2.end());
        if (killList2.empty()) {
            if (portal1) {
                portal1->runAction(engine::FadeIn::create(PORTAL_FADE));
                portal1->setCollision(true);
            }
            playSound("abs-portal_show.ogg");
            reportEvent("portal shows");
            // The gate is opened even on a map without portal 1, since this stands outside the
            // null check above.
            getDelayer()->addDelay(PORTAL_GATE_DELAY, [this]() { openBossGate(3); });
            stopMusicBattle();
        }
    }
}

void LevelBossStage1::onGangStart(Gang* gang) {
    if (!gang) return;
    // Gang 1 shuts the gate that the target's open message had opened; gang 2 leaves the gates
    // alone. The music started here stops when either kill list empties.
    if (gang->getTag() == 1) {
        closeBossGate(2);
        playMusicBattle();
    } else if (gang->getTag() == 2) {
        playMusicBattle();
    }
}

void LevelBossStage1::onHeroDie() {
    LevelBoss::onHeroDie();
    ++failedCount;
}

void LevelBossStage1::completed() {
    Level::completed();
    addMissionCompleted(MISSION_WON, true);
    addNewMission(MISSION_NEXT, 1, true, true);
    // The level saved before these were written.
    GData::getInstance()->flush();
}

// --- per frame ------------------------------------------------------------------------------------------------

bool LevelBossStage1::standsOn(Entity* platform) const {
    // The hero's x position counts, not his full width, so he may overhang an edge. With a top at
    // 200, a bottom from 200 to 202 passes and 199 fails.
    if (!platform || !hero) return false;
    const float x = hero->getPositionX();
    const float bottom = hero->getBottom();
    return x >= platform->getLeft() && x <= platform->getRight() && bottom >= platform->getTop() &&
           bottom <= platform->getTop() + STAND_TOLERANCE;
}

void LevelBossStage1::checkTrapLand(LevelBossStage1Trap1* floor, float seconds) {
    // Called on every frame while the hero stands there, so the floor's trigger must cope with
    // repeated calls. A null floor fails the standing test and is never dereferenced.
    if (standsOn(floor)) floor->trigger(seconds);
}

void LevelBossStage1::checkElev(LevelBossStage1Ele* platform) {
    if (!platform->isTriggered() && standsOn(platform)) platform->trigger();
}

void LevelBossStage1::updatePlay(float dt) {
    LevelBoss::updatePlay(dt);
    if (floor1Armed && floor1) checkTrapLand(floor1, FLOOR_DELAY);
    if (floor1bArmed && floor1b) checkTrapLand(floor1b, FLOOR_DELAY);
    if (floor1c) checkTrapLand(floor1c, FLOOR_C_DELAY);
    if (lift) checkElev(lift);
    // Pieces from the floors and the lift gather in debris and are cleared by this call, which
    // therefore has to run on every frame.
    stepDebris();
}

// --- traps ------------------------------------------------------------------------------------------------------

void LevelBossStage1::collapseFloor(LevelBossStage1Trap1*& floor, const char* layer, bool withSound) {
    breakIntoDebris(floor, FLOOR_ROWS, FLOOR_COLUMNS, "images/bd1.png", "images/bd2.png", "images/bd3.png");
    // The address of the field is kept for the delayed call, so the argument must be a member of
    // the level and not a local variable. If two removals are queued for one floor, the second
    // finds null and stops.
    LevelBossStage1Trap1** slot = &floor;
    const std::string layerName = layer;
    // The request comes from the floor's own callback. Waiting for the delayer keeps the floor
    // from being removed while its code is still running.
    getDelayer()->addDelay(0, [this, slot, layerName, withSound]() {
        if (!*slot) return;
        removeStatic(*slot, true);
        *slot = nullptr;
        setLayerVisible(layerName, false);
        if (withSound) playSound("abs-rumbling.ogg");
    });
}

void LevelBossStage1::onFloorMessage(LevelBossStage1Trap1* floor, int code) {
    if (code != LevelBossStage1Trap1::MSG_COLLAPSE) return;
    reportEvent("floor collapses");
    if (floor == floor1) {
        collapseFloor(floor1, "trap1_layer", true);
    } else if (floor == floor1b) {
        collapseFloor(floor1b, "trap1b_layer", true);
        // Floor 1 falls together with 1b, without sound, so that the rumble is played once.
        if (floor1) collapseFloor(floor1, "trap1_layer", false);
    } else if (floor == floor1c) {
        collapseFloor(floor1c, "trap1c_layer", true);
    }
}

void LevelBossStage1::onLiftMessage(int code) {
    if (code != LevelBossStage1Ele::MSG_COLLAPSE || !lift) return;
    reportEvent("lift collapses");
    const engine::Vec2 at = lift->getPosition();
    // Four pieces form a 2 x 2 block around the lift's position. For a lift at (100, 200) their
    // centres are at x 84 and 116 and y 216 and 184.
    for (float dy : {0.0f, -LIFT_PIECE}) {
        for (float dx : {0.0f, LIFT_PIECE}) {
            Entity* piece = debrisPiece("images/b_ele_d.png", LIFT_PIECE);
            piece->setPosition(at.x + dx - LIFT_PIECE / 2, at.y + dy + LIFT_PIECE / 2);
            addEntity(piece);
            // The y range is negative throughout, so each piece starts downwards while drifting to
            // either side.
            piece->setV(engine::random(-LIFT_DEBRIS_SPEED_X, LIFT_DEBRIS_SPEED_X),
                        engine::random(LIFT_DEBRIS_MIN_Y, LIFT_DEBRIS_MAX_Y));
            debris.push_back(piece);
        }
    }
    // Delayed for the same reason as a floor's removal; the null test covers a second message that
    // arrives before the first removal has run.
    getDelayer()->addDelay(0, [this]() {
        if (!lift) return;
        removeStatic(lift, true);
        lift = nullptr;
        playSound("abs-rumbling.ogg");
    });
}

void LevelBossStage1::onTargetMessage(int code) {
    if (code == LevelBossStage1Trap2Trigger::MSG_RELEASE && spring) {
        spring->attack();
    } else if (code == LevelBossStage1Trap2Trigger::MSG_OPEN) {
        openBossGate(2);
    }
}

// --- portals -----------------------------------------------------------------------------------------------------

void LevelBossStage1::heroPortalStart(Portal* portal) {
    if (!portal || !hero) return;
    // A portal with nowhere to lead (a map without its pair) is not entered:
    // the hero would wait inside it for ever.
    if (!portal->getPair()) {
        engine::logOnce("boss stage 1: %s has no portal_1/portal_2 pair; the portal is not entered", getTMX().c_str());
        return;
    }
    reportEvent("portal entered");
    // Stops the contact from starting the journey again while the hero is inside; collision
    // returns once he has been moved to the other portal.
    portal->setCollision(false);
    hero->setGravityRatio(0);
    hero->setV(0, 0);
    hero->setUncontrollable(true);
    hero->setInvincible(HERO_INVINCIBLE);
    hero->runAction(engine::MoveTo::create(PORTAL_MOVE, portal->getPosition()));
    // Scaling from the current values keeps the sign of x and with it the facing: -1 becomes -0.3,
    // which heroPortalStop reads later.
    hero->runAction(
        engine::ScaleTo::create(PORTAL_MOVE, hero->getScaleX() * PORTAL_SHRINK, hero->getScaleY() * PORTAL_SHRINK));
    hero->runAction(engine::FadeOut::create(PORTAL_MOVE));
    playSound("abs-portal.ogg");
    // One second is longer than the 0.2 of shrinking and fading, so the hero is invisible when he
    // jumps to the pair.
    getDelayer()->addDelay(1, [this, portal]() {
        heroPortalStop(portal->getPair());
        portal->setCollision(true);
    });
}

void LevelBossStage1::heroPortalStop(Portal* portal) {
    if (!portal || !hero) return;
    hero->setPosition(portal->getPosition());
    getCamera()->lookAt(hero->getPositionX(), hero->getPositionY());
    // Both delays count from the arrival: the exit portal starts to appear after one second and
    // the hero after two, about three seconds after he entered.
    getDelayer()->addDelay(1, [this]() {
        if (!portal2) return;
        portal2->runAction(engine::FadeIn::create(PORTAL_FADE));
        playSound("abs-portal_show.ogg");
    });
    getDelayer()->addDelay(2, [this]() {
        if (!hero) return;
        // Restores full size without turning the hero round: an x scale of -0.3 goes back to -1.
        const float facing = hero->getScaleX() < 0 ? -1.0f : 1.0f;
        hero->runAction(engine::ScaleTo::create(PORTAL_MOVE, facing, 1));
        hero->runAction(engine::FadeIn::create(PORTAL_MOVE));
        // Control and gravity were taken away in heroPortalStart and come back here; leaving out
        // either line would keep the hero stuck or floating.
        hero->setUncontrollable(false);
        hero->setGravityRatio(1);
        playSound("abs-portal.ogg");
        reportEvent("portal left");
    });
}
