// The level's frame loop: phases, slow motion, the stick's dead zone,
// periodic checks and route delivery, then the variant's play step.
//
// Timing: every timer counts down by the slowed frame time and starts at 0,
// so each periodic check runs in the first playing frame. The frame in which
// slow motion runs out is still slowed. Finished route searches are picked
// up only here, on the main thread, once the worker has cleared the busy
// flag (see deliverRouteSearch).
#include <algorithm>
#include <cmath>

#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/Enemy1.h"
#include "Classes/enemies/Enemy3.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/JoyStick.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/AmbientSound.h"
#include "Classes/level/Level.h"
#include "Classes/map/MissionData.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/Door.h"
#include "Classes/objects/Knife.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/ui/ItemCounter2.h"
#include "Classes/ui/O2Indicator.h"
#include "Classes/ui/WaterGunCounter.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

// The world moves at a quarter speed: a frame of 0.016 s counts as 0.004 s.
constexpr float SLOW_MOTION_SCALE = 0.25f;
// In real seconds; only 0.25 s of game time passes during one slow motion.
constexpr float SLOW_MOTION_SECONDS = 1;
constexpr float SLOW_MOTION_MUSIC_FADE = 0.1f;
/// Stick values within this of the centre (inclusive) are no direction.
constexpr float STICK_DEAD_ZONE = 0.1f;
constexpr float NPC_CHECK_PERIOD = 0.5f;
/// Share of a full water gun loaded per second.
constexpr float RELOAD_RATE = 0.33f;
constexpr float FULL_CHARGE = 100;
/// Seconds a full power bank feeds the lamp, and the ghost sensor.
constexpr float LAMP_SECONDS = 60;
constexpr float SENSOR_SECONDS = 240;
constexpr float AIR_OFFSET_X = -20;
constexpr float AIR_OFFSET_Y = 30;
constexpr float BURN_OFFSET_Y = -20;
constexpr float BURN_OFFSET_X = 20;
constexpr float GLUE_OFFSET_Y = -44;
constexpr float RELOAD_BUTTON_PERIOD = 1;
constexpr float DARKNESS_PERIOD = 1;
/// Squared reach (px²) of a dark cell's centre: 64 px.
constexpr float DARK_REACH_SQ = 4096;
// Side of a dark cell in px. With the 64 px reach from its centre, the dark extends 32 px beyond
// the middle of each side.
constexpr float DARK_CELL = 64;
constexpr float CHECK_PERIOD = 0.05f;
// One shake cycle; the camera is raised for half of it (see stepQuake).
constexpr float QUAKE_BLINK = 0.2f;
constexpr float QUAKE_BLINK_ON = 0.1f;
constexpr float MISSION_PULSE_SCALE = 1.2f;
constexpr float MISSION_PULSE_TIME = 0.2f;
// Each repeat grows and shrinks for 0.2 s each, so a whole pulse lasts 1.2 s.
constexpr unsigned int MISSION_PULSE_TIMES = 3;
constexpr float MUSIC_ZONE_PERIOD = 0.5f;
constexpr float CAMERA_EASE_RATE = 2;
/// Pull of the robot on its coins and knives (px/s²) and their top speed
/// (px/s); the speed is capped once its square exceeds the plain top speed.
constexpr float PULL_ACCELERATION = 10000;
constexpr float PULL_SPEED = 500;
/// Kunti knife dodge: a hero faster than this (px/s) against a knife older
/// than 0.2 s that is 100..410 px away.
constexpr float DODGE_HERO_SPEED = 300;
constexpr float DODGE_KNIFE_AGE = 0.2f;
constexpr float DODGE_MIN_DX = 100;
constexpr float DODGE_MAX_DX = 410;
/// A dodging thrower is hit by ordinary blows for this long (s).
constexpr float DODGE_BLOCK_TIME = 1.5f;
/// Murvel slide dodge: feet level within 1 px, 30..100 px away.
constexpr float SLIDE_FEET_GAP = 1;
constexpr float SLIDE_MIN_DX = 30;
constexpr float SLIDE_MAX_DX = 100;

void playSound(const std::string& key, float volume) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, volume, 0);
}

/// Counts the timer down; true (and the timer back at `period`) when it
/// went below 0.
bool periodElapsed(float& timer, float period, float t) {
    // The overshoot is dropped, so the real period is rounded up to whole frames. With period 0.05
    // and t 0.02 the timer goes 0.03, 0.01, -0.01 and the check runs every 0.06 s. A very long
    // frame still counts as one elapse.
    timer -= t;
    if (timer >= 0) return false;
    timer = period;
    return true;
}

// The root is left out, so the result has to be compared with a squared reach such as
// DARK_REACH_SQ.
float distanceSq(const engine::Vec2& a, const engine::Vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The list is flat, column then row, so k must be even and k + 1 must be inside it. The pair 2, 3
// gives the centre (160, 224).
engine::Vec2 darkCellCentre(const std::vector<int>& cells, size_t k) {
    return engine::Vec2(cells[k] * DARK_CELL + DARK_CELL / 2, cells[k + 1] * DARK_CELL + DARK_CELL / 2);
}

}  // namespace

// --- frame step ------------------------------------------------------------------------------

void Level::update(float dt) {
    float t = dt;
    if (slowMotionTimer > 0) {
        t = dt * SLOW_MOTION_SCALE;
        // Reduced by the real dt, unlike the timers further down, which take the slowed t. With t
        // here, one second of slow motion would last four.
        slowMotionTimer -= dt;
        spine::SkeletonAnimation::timeScale2 = SLOW_MOTION_SCALE;
        if (slowMotionTimer <= 0) {
            // The scale is static and so shared by the skeletons; left at 0.25 it would keep them
            // slow after the world is back at full speed.
            spine::SkeletonAnimation::timeScale2 = 1;
            if (MediaMap* media = MediaMap::getInstance()) {
                // Brings back the track that startSlowMotion paused. The id is stored again
                // because playMusic returns it anew.
                if (!currentMusic.empty() && currentMusic != NO_MUSIC) musicId = media->playMusic(currentMusic, true);
                media->resumeAllSounds();
            }
        }
    }

    switch (phase) {
        case LevelPhase::NEW:
            // Before building starts only the delayed calls run; the world itself does not step.
            getDelayer()->update(t, false);
            break;
        case LevelPhase::PAUSED:
        case LevelPhase::COMPLETED:
        case LevelPhase::FAILED:
            // The world stands still here. A delayed call that must come through in these phases
            // is marked runOnPause by whoever adds it, as hideFailedDialog and retryLevel do.
            getDelayer()->updateOnPause(t);
            break;
        case LevelPhase::BUILDING:
            PlatformerWorld::update(t);
            // Tested after the world's step, so updatePlaying first runs in the frame after the
            // one that finished the build.
            if (buildComplete) phase = LevelPhase::PLAYING;
            break;
        case LevelPhase::PLAYING:
            updatePlaying(t);
            break;
        default:
            break;
    }
}

void Level::updatePlaying(float t) {
    // The world moves first and the hero is tested only afterwards, so the steps below work with
    // this frame's positions and with his state after the move.
    PlatformerWorld::update(t);

    // A dead hero takes no input, does not reload and no longer drags the air gauge, the fire and
    // the glue along.
    if (hero && !hero->isDied()) {
        stepHeroInput(t);
        stepWaterGunReload(t);
        if (airIndicator) {
            airIndicator->setPosition(hero->getPositionX() + AIR_OFFSET_X, hero->getTop() + AIR_OFFSET_Y);
            airIndicator->setValue(hero->getDiveBreath());
        }
        if (burningFire) {
            // The fire trails behind him: 20 px to the left when he faces right (positive scale),
            // 20 px to the right otherwise.
            const float side = hero->getScaleX() > 0 ? -BURN_OFFSET_X : BURN_OFFSET_X;
            burningFire->setPosition(hero->getPositionX() + side, hero->getPositionY() + BURN_OFFSET_Y);
        }
        if (gluePicture) gluePicture->setPosition(hero->getPosition() + engine::Vec2(0, GLUE_OFFSET_Y));
    }
    // These steps run for a dead hero too, for instance while he falls out of the map. They use
    // hero without testing it again, so they have to stay inside this block.
    if (hero) {
        // He is wholly below the map's lower edge, so the camera lets him go; retryFromCP makes it
        // follow him again.
        if (hero->getTop() < 0) getCamera()->followObject(nullptr);
        stepLampDrain(t);
        stepReloadButton(t);
        if (darkLayer) darkLayer->setView(getCamera()->getPosition(), getCamera()->getZoom());
        stepAmbientSounds(t);
        if (periodElapsed(darknessTimer, DARKNESS_PERIOD, t)) checkDarkness();
        // Sets the camera's follow offset in each frame. stepQuake has to come later, or its shake
        // would be overwritten at once.
        checkCameraOffset(hero->getPosition(), true);
    }
    if (periodElapsed(collisionTimer, CHECK_PERIOD, t)) {
        checkLaserCollision();
        checkOtherCollision();
        checkWaterAnimVisibility();
    }
    stepQuake(t);
    stepMissionPulse(t);
    // A negative timer switches the check off. periodElapsed puts the timer back at the period
    // whenever it drops below 0, so a running check does not switch itself off. The sand timer
    // below works the same way.
    if (musicZoneTimer >= 0 && periodElapsed(musicZoneTimer, MUSIC_ZONE_PERIOD, t)) checkOMusicChange();
    deliverRouteSearch();
    stepRobotPull(t);
    if (sandTimer >= 0 && periodElapsed(sandTimer, CHECK_PERIOD, t)) checkSandCollision();
    stepGhostSensor(t);
    updatePlay(t);
}

// The plain level adds nothing to the frame; a variant's own step takes the place of this one and
// runs last.
void Level::updatePlay(float) {}

// --- playing-frame steps ---------------------------------------------------------------------

void Level::stepHeroInput(float t) {
    bool left = heldLeft;
    bool right = heldRight;
    // With a stick present the held buttons are ignored altogether, even while the stick rests.
    // Left and right cannot both be true then.
    if (joyStick) {
        const float x = joyStick->getValue().x;
        left = x < -STICK_DEAD_ZONE;
        right = x > STICK_DEAD_ZONE;
    }
    hero->setMove(left, right);

    if (periodElapsed(npcCheckTimer, NPC_CHECK_PERIOD, t)) checkMeetNPC();
}

// Fills the gun for as long as the hero reports that he is reloading, and stops him once it is
// full. The fill runs from 0 to 1, so an empty gun takes about 3 s at 0.33 per second.
void Level::stepWaterGunReload(float t) {
    int kind = 0;
    // The call also writes what is being loaded into kind, which the lines below depend on.
    if (!hero->isReloading(kind)) {
        reloadingWater = false;
        return;
    }
    reloadingWater = true;
    if (kind != bulletType) {
        // Different ammunition does not mix: the old fill is lost before the new kind is noted in
        // the level, the counter and the weapon record.
        setWGValue(0);
        bulletType = kind;
        if (waterGunCounter) waterGunCounter->setBulletType(kind);
        if (Weapon* gun = getWeapon(Weapon::WATER_GUN)) gun->setValue2(static_cast<float>(kind));
    }
    addWGValue(t * RELOAD_RATE);
    if (waterGunCounter) waterGunCounter->setValue(getWGValue());
    if (getWGValue() >= 1) {
        // The last step usually overshoots, so the fill is put back to exactly 1 before the reload
        // ends.
        setWGValue(1);
        hero->stopReload();
    }
}

// Takes the lamp's share from the power bank, whose charge runs from 0 to 100. The ghost sensor
// drains the same record in stepGhostSensor, so with both on a full bank lasts 48 s instead of 60.
void Level::stepLampDrain(float t) {
    if (!hero->isUsingLamp()) return;
    Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK);
    if (bank == nullptr) {
        hero->setUseLamp(false);
        return;
    }
    // Worked as a share of a full bank: charge 50 and t 0.06 give 0.5 - 0.001 = 0.499, stored as
    // 49.9.
    const float fraction = bank->value / FULL_CHARGE - t / LAMP_SECONDS;
    bank->value = fraction <= 0 ? 0 : fraction * FULL_CHARGE;
    if (powerBankBar != nullptr) powerBankBar->setValue(std::max(fraction, 0.0f));
    if (fraction <= 0) hero->setUseLamp(false);
}

void Level::stepReloadButton(float t) {
    // While one of these fails, neither the timer nor the button's visibility changes, so hiding
    // the button on a weapon change is not done here.
    if (reloadButton == nullptr || hero->getWeaponType() != Weapon::WATER_GUN || !hero->isOnGround() || hero->isDied())
        return;
    if (periodElapsed(reloadButtonTimer, RELOAD_BUTTON_PERIOD, t))
        reloadButton->setVisible(isHeroAbleToReloadWater() || isHeroAbleToReloadLava());
}

void Level::stepAmbientSounds(float t) {
    for (AmbientSound* sound : ambientSounds) {
        // A countdown of exactly 0 means not started yet. The first wait is drawn from 0 to max,
        // without the lower limit min, so sounds with equal settings do not begin together.
        if (sound->countdown == 0) {
            sound->countdown = sound->max * engine::rand_0_1();
            continue;
        }
        sound->countdown -= t;
        // Plays once per wait, at a random volume between vmin and vmax, after the next wait has
        // been drawn from min to max.
        if (sound->countdown < 0) {
            sound->countdown = sound->min + (sound->max - sound->min) * engine::rand_0_1();
            playSound(sound->file, sound->vmin + (sound->vmax - sound->vmin) * engine::rand_0_1());
        }
    }
}

// Looks for the hero and for the active enemies in view near dark cells, then shows or hides the
// lantern button. Needs a hero; updatePlaying calls it once per second inside its hero test.
void Level::checkDarkness() {
    bool heroInDark = false;
    if (!darkPlaces.empty()) {
        const engine::Vec2 at = hero->getPosition();
        for (size_t k = 0; k + 1 < darkPlaces.size(); k += 2) {
            if (distanceSq(darkCellCentre(darkPlaces, k), at) < DARK_REACH_SQ) {
                heroInDark = true;
                break;
            }
        }
        for (Enemy* enemy : enemies) {
            if (!enemy->isActivated() || !enemy->isInView()) continue;
            for (size_t k = 0; k + 1 < darkPlaces.size(); k += 2) {
                if (distanceSq(darkCellCentre(darkPlaces, k), enemy->getPosition()) < DARK_REACH_SQ) {
                    enemy->setInDark();
                    break;
                }
            }
        }
    }
    // A map set to dark but without listed cells counts as dark everywhere. Once cells are listed,
    // only they decide.
    if (heroInDark || (darkPlaces.empty() && darkConfig)) {
        showLanternButton();
    } else if (!hero->isUsingLamp()) {
        hideLanternButton();
    }
}

// Shakes the camera by switching its vertical offset between quakeAmplitude and 0. Runs after
// checkCameraOffset and replaces its offset for the frame; when the quake is over, the next
// frame's check sets the zone offset again.
void Level::stepQuake(float t) {
    if (quakeRemaining <= 0) return;
    quakeRemaining -= t;
    quakeClock += t;
    if (quakeRemaining <= 0) {
        getCamera()->setFollowOffset(0, 0);
        return;
    }
    // With 0.45 s left the remainder is 0.05 and the camera is up; with 0.35 s left it is 0.15 and
    // the camera is down.
    const bool up = std::fmod(quakeRemaining, QUAKE_BLINK) < QUAKE_BLINK_ON;
    getCamera()->setFollowOffset(0, up ? quakeAmplitude : 0);
}

void Level::stepMissionPulse(float t) {
    if (!missionHilite) return;
    MissionData* missions = MissionData::getInstance();
    if (missions == nullptr || missions->getEntries().empty()) return;
    // Tested last, so the timer stands still while the highlight is off or no mission is open.
    if (!periodElapsed(missionHiliteTimer, missionHilitePeriod, t)) return;
    if (missionButton) {
        auto* pulse = engine::Sequence::create(engine::ScaleTo::create(MISSION_PULSE_TIME, MISSION_PULSE_SCALE),
                                               engine::ScaleTo::create(MISSION_PULSE_TIME, 1.0f));
        missionButton->runAction(engine::Repeat::create(pulse, MISSION_PULSE_TIMES));
    }
    playSound("item_full", 1);
}

// Feeds the battery gauge and draws the entities in pulledCoins toward the robot, by changing
// their speed rather than their position.
void Level::stepRobotPull(float t) {
    if (robot == nullptr) return;
    if (auto* gauge = dynamic_cast<RobotMagneta::Indicator*>(robotIndicator))
        gauge->setValue(robot->getBatteryValue() / Robot::BATTERY_FULL);
    const engine::Vec2 target = robot->getPosition();
    for (Entity* e : pulledCoins) {
        // The pull is added to the current speed, so an entity moving sideways curves in. A frame
        // of 0.01 s adds 100 px/s toward the robot.
        engine::Vec2 v = e->getV() + (target - e->getPosition()).getNormalized() * (PULL_ACCELERATION * t);
        if (v.lengthSquared() > PULL_SPEED) v = v.getNormalized() * PULL_SPEED;
        e->setV(v);
    }
}

void Level::stepGhostSensor(float t) {
    if (!sensorActive || sensorNode == nullptr) return;
    sensorRingTimer -= t;
    if (sensorRingTimer < 0) ghostSensorRing();

    Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK);
    // Without a power bank or its bar the sensor counts as drained and is switched off in this
    // same frame.
    bool drained = true;
    if (bank != nullptr && powerBankBar != nullptr) {
        const float fraction = bank->value / FULL_CHARGE - t / SENSOR_SECONDS;
        bank->value = fraction <= 0 ? 0 : fraction * FULL_CHARGE;
        powerBankBar->setValue(std::max(fraction, 0.0f));
        drained = fraction <= 0;
    }
    if (!drained) return;
    sensorActive = false;
    Equipment::setSensorAcrive(false);
    removeLater(sensorNode);
    // The node is only removed later, so the pointer is dropped now; together with the cleared
    // flag it ends the next call at the first line.
    sensorNode = nullptr;
}

// --- periodic checks -------------------------------------------------------------------------

void Level::checkOtherCollision() {
    if (hero == nullptr) return;
    // A touch handler may add entities (thrown coins) to the live list.
    const std::vector<Entity*> contacts = heroContactList;
    for (Entity* e : contacts) {
        if (!e->isVisible()) continue;
        switch (e->getType()) {
            case EntityType::COIN:
                if (!static_cast<Coin*>(e)->isEnablePick()) continue;
                break;
            case EntityType::PICKABLE:
                if (!static_cast<PickableItem*>(e)->isEnablePick()) continue;
                break;
            case EntityType::DOOR:
                if (!static_cast<Door*>(e)->isOpened()) continue;
                break;
            default:
                break;
        }
        if (PlatformerWorld::isCollided(hero, e)) onHeroHit(e);
        // A coin the hero has just taken is marked so, and the robot's touch passes it by.
        if (robot && (e->getType() == EntityType::COIN || e->getType() == EntityType::KNIFE) &&
            PlatformerWorld::isCollided(robot, e))
            onCollided(robot, e);
    }
}

void Level::checkWaterAnimVisibility() {
    const CamController* camera = getCamera();
    for (engine::Node* anim : waterAnims) {
        anim->setVisible(false);
        const float left = anim->getPositionX();
        const float bottom = anim->getPositionY();
        const engine::Size& size = anim->getContentSize();
        // The position is the lower left corner. Touching edges count as visible, so an animation
        // is not hidden while its border lies on the screen's edge.
        if (left <= camera->getRight() && left + size.width >= camera->getLeft() && bottom <= camera->getTop() &&
            bottom + size.height >= camera->getBottom())
            anim->setVisible(true);
    }
}

// Starts slow motion for a narrow escape: first from a thrown knife, otherwise from a sliding
// Murvel at the hero's level. A second match does no harm, since startSlowMotion ignores calls
// while it is running.
void Level::checkSlowMotion() {
    if (hero == nullptr) return;
    if (checkKnifeDodge()) return;
    const float facing = hero->getScaleX();
    for (Enemy* enemy : enemies) {
        if (enemy->getEnemyType() != Enemy::MURVEL) continue;
        auto* slider = dynamic_cast<Enemy1*>(enemy);
        if (slider == nullptr || !slider->isSliding()) continue;
        const float feet = enemy->getBottom() - hero->getBottom();
        if (!(feet > -SLIDE_FEET_GAP && feet < SLIDE_FEET_GAP)) continue;
        const float dx = std::fabs(enemy->getPositionX() - hero->getPositionX());
        if (!(dx > SLIDE_MIN_DX && dx < SLIDE_MAX_DX)) continue;
        const float vx = enemy->getV().x;
        // The slide has to run against the direction the hero faces; an enemy sliding the way he
        // looks does not count.
        if ((vx < 0 && facing > 0) || (vx > 0 && facing < 0)) startSlowMotion(SLOW_MOTION_SECONDS);
    }
}

// Goes through all knives even after a match, so each thrower whose knife qualifies gets its block
// time. The result tells checkSlowMotion to leave out the slide test.
bool Level::checkKnifeDodge() {
    const float heroVX = hero->getV().x;
    if (!(std::fabs(heroVX) > DODGE_HERO_SPEED)) return false;
    bool matched = false;
    // Copied: slow motion plays sounds, and nothing here may add to the list.
    const std::vector<Entity*> entities = getEntityList();
    for (Entity* e : entities) {
        if (e->getType() != EntityType::KNIFE) continue;
        auto* knife = dynamic_cast<Knife*>(e);
        if (knife == nullptr || !(knife->getAge() > DODGE_KNIFE_AGE)) continue;
        // The thrower may have left the world: only a listed enemy is read.
        const auto listed = std::find(enemies.begin(), enemies.end(), knife->getOwner());
        if (listed == enemies.end() || (*listed)->getEnemyType() != Enemy::KUNTI) continue;
        auto* thrower = dynamic_cast<Enemy3*>(*listed);
        if (thrower == nullptr) continue;
        // Opposite directions give a negative product: a hero at 350 and a knife at -400 qualify,
        // two positive speeds do not.
        if (!(knife->getV().x * heroVX < 0)) continue;
        const float dx = std::fabs(knife->getPositionX() - hero->getPositionX());
        if (!(dx > DODGE_MIN_DX && dx < DODGE_MAX_DX)) continue;
        thrower->setDodgeBlockTime(DODGE_BLOCK_TIME);
        startSlowMotion(SLOW_MOTION_SECONDS);
        matched = true;
    }
    return matched;
}

// Shifts the camera's view while the hero is in a camera zone. The shift is the position of the
// cameraTarget node: an action moves the node, and each call hands its current position to the
// camera, which makes the shift smooth.
void Level::checkCameraOffset(const engine::Vec2& heroPosition, bool animate) {
    if (cameraTarget == nullptr) return;
    engine::Vec2 offset;
    float time = 0;
    if (!cameraZones.check(heroPosition, offset, time)) offset = engine::Vec2(0, 0);
    const bool home = offset == engine::Vec2(0, 0);

    // Only a change starts a move; restarting it in each frame would keep the easing from ever
    // getting on.
    if (offset != cameraOffset) {
        cameraOffset = offset;
        // The way home keeps the time of the zone just left, so returning takes as long as the
        // last move out.
        if (!home) cameraOffsetTime = time;
        cameraTarget->stopAllActions();
        // Zones give their offset in cells, the camera takes px.
        const engine::Vec2 target = offset * static_cast<float>(CELL_SIZE);
        if (animate) {
            cameraTarget->runAction(
                engine::EaseInOut::create(engine::MoveTo::create(cameraOffsetTime, target), CAMERA_EASE_RATE));
        } else {
            cameraTarget->setPosition(target);
            // Without animation the view jumps at once instead of drifting to the new offset.
            getCamera()->lookAt(heroPosition.x + target.x, heroPosition.y + target.y);
        }
    }
    getCamera()->setFollowOffset(cameraTarget->getPositionX(), cameraTarget->getPositionY());
    if (home) cameraZones.cleanUp();
}

void Level::startSlowMotion(float seconds) {
    // A running slow motion is neither extended nor restarted, so the music and the sounds are
    // paused only once.
    if (slowMotionTimer > 0) return;
    slowMotionTimer = seconds;
    if (MediaMap* media = MediaMap::getInstance()) {
        if (!currentMusic.empty()) media->pauseMusic(currentMusic, SLOW_MOTION_MUSIC_FADE);
        media->pauseAllSounds();
    }
    // Played after pauseAllSounds; started earlier it would be silenced along with the rest.
    playSound("abs-slomo", 1);
}
