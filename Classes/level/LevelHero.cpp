// The hero in the level: its creation, its reports (shots, fireballs, deaths,
// vanishing, lamp and fire lights) and the damage hazards, enemies and
// projectiles do to it.
//
// The hero only reports by message codes; everything here runs inside the
// world's step (from the hero's own step or from the pair tests), so nothing
// is removed at once: effects leave through the level's delayed calls or the
// world's removal queue.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/Enemy1.h"
#include "Classes/enemies/Enemy2HeadBomb.h"
#include "Classes/enemies/Enemy3Sword.h"
#include "Classes/enemies/Enemy3SwordObj.h"
#include "Classes/enemies/Enemy5Fire.h"
#include "Classes/enemies/Enemy5Shield.h"
#include "Classes/enemies/Enemy5ShieldSword.h"
#include "Classes/enemies/Enemy5Weapon.h"
#include "Classes/enemies/EnemyButo.h"
#include "Classes/enemies/EnemyGend.h"
#include "Classes/enemies/EnemyHandAttack.h"
#include "Classes/enemies/EnemySkel.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroBomb.h"
#include "Classes/hero/HeroMessage.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/objects/Bat.h"
#include "Classes/objects/Bubble.h"
#include "Classes/objects/Bullet.h"
#include "Classes/objects/BulletLava.h"
#include "Classes/objects/BulletSnow.h"
#include "Classes/objects/BulletToxic.h"
#include "Classes/objects/BulletToxicSplash.h"
#include "Classes/objects/BulletWater.h"
#include "Classes/objects/BulletWaterSplash.h"
#include "Classes/objects/CPReward.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/CheckPointAcc.h"
#include "Classes/objects/Clam.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/CoinSack.h"
#include "Classes/objects/CoinSackSplash.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/Debris.h"
#include "Classes/objects/Door.h"
#include "Classes/objects/Dust.h"
#include "Classes/objects/FartBullet.h"
#include "Classes/objects/FireBullet.h"
#include "Classes/objects/FrozenBullet.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/GatePWD.h"
#include "Classes/objects/GatePWDSensor.h"
#include "Classes/objects/Glue.h"
#include "Classes/objects/GluePart.h"
#include "Classes/objects/GreenFist.h"
#include "Classes/objects/Hoe.h"
#include "Classes/objects/IceFloor.h"
#include "Classes/objects/Kame.h"
#include "Classes/objects/Knife.h"
#include "Classes/objects/KnifeBomb.h"
#include "Classes/objects/MurvelFly.h"
#include "Classes/objects/QuickSand.h"
#include "Classes/objects/Robot.h"
#include "Classes/objects/Spider.h"
#include "Classes/objects/WaterDeep.h"
#include "Classes/ui/AntiFlameCounter.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/ItemCounterContainer.h"
#include "Classes/ui/LiveIcon.h"
#include "Classes/ui/O2Indicator.h"
#include "Classes/ui/Sign.h"
#include "Classes/ui/Thinker.h"
#include "Classes/ui/WaterGunCounter.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"
#include "framework/scene/Delayer.h"

using namespace HeroMessage;

namespace {

/// Health in hit points for a report line: "4.5", "3".
std::string healthText(float hp) {
    // %g prints at most six significant digits and drops trailing zeros, so 32 bytes hold any
    // float.
    char text[32];
    std::snprintf(text, sizeof text, "%g", hp);
    return text;
}

// --- creation ---
constexpr int HERO_Z = 2;
// Height of the stick object above the middle of the hero at the moment of creation.
constexpr float STICK_OFFSET_Y = 60;
constexpr float GROUND_STEP = 1;
constexpr float GROUND_REACH = 64;
constexpr float GROUND_PRECISION = 0.04f;
constexpr const char* CHAR_LIGHT = "images/char_light.png";
constexpr float CHAR_LIGHT_SCALE = 3;
constexpr const char* BURN_LIGHT = "images/burn.png";
constexpr float BURN_LIGHT_SCALE = 4;

// --- deaths ---
constexpr float FAIL_DELAY_FALLEN = 0.5f;
// Seconds before the failure dialog. heroCallback tests for a fall first, so FAIL_DELAY_FALLEN
// wins over the other two, whichever death code came.
constexpr float FAIL_DELAY_DIED = 2;
constexpr float FAIL_DELAY_INSTANT = 0;

// --- reports ---
constexpr float RELOAD_WATER_DY = 2;
// The lava probe lies ahead of the hero and below the feet. The x offset is mirrored with the
// facing, the y offset is added to the hero's bottom edge.
constexpr float RELOAD_LAVA_DX = 18;
constexpr float RELOAD_LAVA_DY = -30;
constexpr float DEBRIS_LIFE_MIN = 0.3f;
constexpr float DEBRIS_LIFE_MAX = 0.7f;
constexpr float ICE_SPIN = 400;
constexpr float FIRE_FADE_TIME = 0.3f;
constexpr float CHARGE_OFFSET = 20;
constexpr float CHARGE_SCALE = 0.5f;
constexpr float CHARGE_TIME = 1;
constexpr float CHARGE_FADE = 1;
constexpr int GLUE_Z = 3;
constexpr int GLUE_PARTS = 5;
constexpr int GLUE_PART_SPEED_MIN = 100;
constexpr int GLUE_PART_SPEED_MAX = 200;
constexpr float GLUE_ORIGIN_DY = -40;
// Seconds after a quake during which a landing still counts as being caught by it.
constexpr float QUAKE_HIT_WINDOW = 0.3f;
constexpr float SMOKE_RATE = 20;
constexpr float SMOKE_STOP = 2;
// Counted from the moment the smoke stops, not from its start: with SMOKE_STOP at 2 the node
// leaves after 3 seconds.
constexpr float SMOKE_REMOVE = 1;

// --- water gun ---
constexpr float SHOT_SPEED = 500;
constexpr float MUZZLE_X = 40;
constexpr float MUZZLE_Y = -5;
// Taken from the gun's value per shot. heroShoot only asks for a value above zero, so from 1 there
// are 17 shots down to 0.014 and that remainder still pays for an 18th.
constexpr float SHOT_COST = 0.058f;
// Twice the cost of a water or toxic shot.
constexpr float LAVA_SHOT_COST = 0.116f;
constexpr float SPLASH_SPEED = 300;
constexpr float SPLASH_JITTER = 4;
constexpr float SPLASH_ANGLE = 45;
// These codes select the pool in heroShoot. A type with no branch of its own, such as 2, is shot
// as water.
constexpr int BULLET_WATER = 0;
constexpr int BULLET_LAVA = 1;
constexpr int BULLET_TOXIC = 3;

// --- pushing out of statics ---
constexpr float AVOID_STEP = 0.1f;
/// Stops a search that would never leave a huge static.
constexpr int AVOID_MAX_STEPS = 100000;

// --- damage ---
constexpr float LAVA_DAMAGE = 100;
constexpr float LAVA_PUSH_X = 200;
constexpr float PUSH_UP = 400;
constexpr float BULLET_PUSH = 400;
/// A clod bursting on the hero: puffs, their spread (px) and speed (px/s).
constexpr int CLOD_HIT_DUST = 12;
constexpr float CLOD_HIT_DUST_THIN = 3;
constexpr float CLOD_HIT_DUST_WIDE = 50;
constexpr float CLOD_HIT_DUST_SPEED = 200;
constexpr float FIST_PUSH = 600;
constexpr float HAND_PUSH = 500;
constexpr float GEND_PUSH = 600;
constexpr float SWORD_PUSH = 600;
constexpr float PENDULUM_PUSH = 600;
constexpr float SPIKE_SIDE_PUSH = 500;
constexpr float SPIKE_SIDE_UP = 100;
constexpr float SPIKE_TOP_PUSH = -100;
constexpr float SPIKE_UP = 700;
constexpr float SWORD_DAMAGE = 4;
constexpr float HEAVY_DAMAGE = 2;
constexpr float ARMOR_DAMAGE = 2.5f;
constexpr float FIRE_TIME = 5;
constexpr float DIVE_BUBBLE_AHEAD = 60;
constexpr float DIVE_BUBBLE_VX_MIN = 10;
constexpr float DIVE_BUBBLE_VX_MAX = 50;
constexpr float DROWN_BUBBLE_VX = 20;
constexpr float DROWN_BUBBLE_VY = 50;
constexpr float KAME_AHEAD = 50;
constexpr float KAME_BLAST_SCALE = 0.6f;
constexpr const char* KAME_LIGHT = "images/circ_light.png";
constexpr float KAME_LIGHT_SCALE = 6;
// Enemy projectiles touching the hero.
constexpr float HEAD_BOMB_DAMAGE = 2;
constexpr float BONE_DAMAGE = 1;
constexpr float BONE_FIRE_DAMAGE = 2;
// Knives slower than this (px/s) nudge the hero by KNIFE_SLOW_PUSH; at this speed or above they
// give no push at all.
constexpr float KNIFE_SLOW = 300;
constexpr float KNIFE_SLOW_PUSH = 100;
constexpr float FREEZE_PUSH_X = 100;
constexpr float FREEZE_PUSH_Y = 250;
constexpr float GLUE_BULLET_TIME = 5;

/// A working shield on the side the shot comes from.
bool isShieldFacing(const Hero& hero, const Entity& shot) {
    // The shield covers only the side the hero faces. A hero at x 100 facing right stops a shot at
    // 150 but not one at 50. A shot at exactly the hero's x counts as coming from the left.
    if (!hero.isShieldWorks()) return false;
    return (shot.getPositionX() > hero.getPositionX()) == (hero.getScaleX() > 0);
}

constexpr float DIZZY_TIME = 5;
// Lies below y 0, the height heroCallback compares the hero's top with to tell a fall from other
// deaths.
constexpr float PIT_DROP_Y = -100;
constexpr float CP_ACC_Y = 135;
constexpr float SACK_SPLASH_Y = 80;
constexpr float EXIT_FADE = 0.5f;
constexpr float EXIT_MUSIC_FADE = 1;
constexpr int EXIT_LAYER_Z = 10;
constexpr float BAT_VIEW_MARGIN = 64;

// --- stomps and enemy touches ---
constexpr float STOMP_REACH_Y = -50;
// A hero coming down beside the enemy still stomps it if their middles are less than this apart.
// STOMP_REACH_Y likewise lets the feet sink up to 50 below the enemy's top.
constexpr float STOMP_REACH_X = 100;
constexpr float STOMP_PROBE = 2;
constexpr float STOMP_BOUNCE = 500;
constexpr float FIRE_STOMP_BOUNCE = 100;
constexpr float SUPER_PUSH_Y = 700;
constexpr float SUPER_DAMAGE = 100;
constexpr float SLIDE_PUSH_X = 600;
constexpr float SLIDE_PUSH_Y = 500;
constexpr float SKATE_PUSH = 600;
constexpr float SKATE_FAST = 300;
constexpr float DIVE_PUSH = 200;
constexpr float FIRE_PUFF_SCALE = 3;
constexpr float FIRE_PUFF_STOP = 0.2f;
constexpr float FIRE_PUFF_REMOVE = 1;

// --- effects ---
constexpr float HIT_FLASH_TIME = 0.1f;
constexpr float LAVA_BURN_SCALE = 2;
constexpr float LAVA_BURN_RATE = 30;
constexpr float LAVA_BURN_STOP = 0.2f;
constexpr float LAVA_BURN_REMOVE = 1;
constexpr int EFFECT_Z = 2;
constexpr float SHIELD_WEAR = 1.5f;
constexpr float SHIELD_DEBRIS_GRAVITY = 0.5f;
constexpr int SHIELD_DEBRIS_SPEED_MIN = 400;
constexpr int SHIELD_DEBRIS_SPEED_MAX = 700;
constexpr float SHIELD_DEBRIS_UP = 200;
constexpr int SHIELD_DEBRIS_TURN = 60;
constexpr int SHIELD_DEBRIS_SPIN = 400;
constexpr float SHIELD_DEBRIS_LIFE_MIN = 0.3f;
constexpr float SHIELD_DEBRIS_LIFE_MAX = 0.6f;
constexpr float QUAKE_PUSH_X = 400;
constexpr float QUAKE_PUSH_Y = 600;
/// Angles turn into radians with pi taken as 3.14 throughout the game.
constexpr float PI_314 = 3.14f;

// Stays silent when there is no media map, so callers need no test of their own.
void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

// Falls back to an empty sprite when the image cannot be loaded, so the dark layer is still given
// a sprite to work with.
engine::Sprite* lightSprite(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite != nullptr ? sprite : engine::Sprite::create();
}

/// A sprite frame of the sheet, or an empty sprite when the sheet lacks it.
engine::Sprite* frameSprite(const char* frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    return sprite != nullptr ? sprite : engine::Sprite::create();
}

// Turns counterclockwise for positive degrees with y pointing up. (300, 0) turned by 45 gives
// about (212, 212).
engine::Vec2 rotated(const engine::Vec2& v, float degrees) {
    float r = degrees * PI_314 / 180;
    return engine::Vec2(v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r));
}

// Only the sign of v matters. Zero counts as positive, so a bullet that stands still pushes to the
// right: signOf(0, 400) is 400.
float signOf(float v, float magnitude) { return v < 0 ? -magnitude : magnitude; }

}  // namespace

// --- creation ------------------------------------------------------------------------------

void Level::createHero(float x, float y, bool faceLeft) {
    // 1. and 2.
    hero = new Hero(this);
    // The y passed in is the height of the feet while the hero's position is the middle of the
    // body, so half the height is added.
    float half = (hero->getTop() - hero->getBottom()) / 2;
    hero->setPosition(x, y + half);
    hero->onSwitchLevel();
    hero->setLocalZOrder(HERO_Z);
    // The sign of scaleX is the facing. Shots, probes, bubbles and the shield test in this code
    // all read it from there.
    if (faceLeft) hero->setScaleX(-1);
    getCamera()->lookAt(x, y + half);
    getCamera()->followObject(hero);

    // 3. The stick object lives as long as the level.
    if (heroStick == nullptr) {
        heroStick = new HeroStickObj(hero);
        heroStick->setPosition(hero->getPositionX(), hero->getPositionY() + STICK_OFFSET_Y);
        addEntity(heroStick);
    }
    // Done on each creation, also when the stick object already existed and was not built above.
    hero->setStickObj(heroStick);

    // 4. and 5.
    hero->setCallback([this](Entity*, int code) { heroCallback(code); });
    // The callback is in place by now, so a report made while the hero is being added already
    // reaches heroCallback.
    addEntity(hero);

    // 6. Onto the ground.
    float drop = calculateDistanceToGround(engine::Vec2(hero->getPositionX(), hero->getBottom()), GROUND_STEP,
                                           GROUND_REACH, GROUND_PRECISION, false);
    // Only a positive distance moves the hero, and only downwards. With a result of zero or less
    // he stays at the given height.
    if (drop > 0) hero->setPositionY(hero->getPositionY() - drop);

    // 7. and 8.
    GData* data = GData::getInstance();
    // The null test keeps a second creation from making another robot beside one that is already
    // there.
    if (data->getActiveRobotID() == Equipment::TYPE_ROBOT_MAGNETA && robot == nullptr)
        createMagneta(hero->getPosition());
    int weapon = data->getActiveWeapon();
    hero->setWeapon(weapon);
    onHeroChangeWeapon(weapon);

    // 9. and 10.
    if (darkLayer != nullptr) darkLayer->addEntity(hero, CHAR_LIGHT_SCALE, lightSprite(CHAR_LIGHT), false, nullptr);
    checkCameraOffset(hero->getPosition(), false);
}

// --- hero reports ----------------------------------------------------------------------------------

void Level::heroCallback(int code) {
    // The cases below use the hero without further tests, so this guard covers them all.
    if (hero == nullptr) return;
    switch (code) {
        case HERO_MSG_SHOOT:
            heroShoot();
            break;
        case HERO_MSG_RELOAD_CHECK:
            // Water is probed first, just above the feet, and lava only when that fails, so water
            // wins where both are in reach.
            if (isPointInWater(engine::Vec2(hero->getPositionX(), hero->getBottom() + RELOAD_WATER_DY))) {
                hero->reload(0);
                onHeroStartReloadWater();
            } else {
                // With the hero at x 200 facing left and his bottom at 100, the lava probe is at
                // (182, 70).
                float dx = hero->getScaleX() > 0 ? RELOAD_LAVA_DX : -RELOAD_LAVA_DX;
                if (isPointInLava(engine::Vec2(hero->getPositionX() + dx, hero->getBottom() + RELOAD_LAVA_DY))) {
                    // 0 and 1 are the same numbers as BULLET_WATER and BULLET_LAVA.
                    hero->reload(1);
                    onHeroStartReloadWater();
                }
            }
            break;
        case HERO_MSG_WEAPON_SET:
            if (hero->getWeaponType() == Weapon::WATER_GUN) {
                // The report may come again for the same weapon, and an existing counter is then
                // left alone. A new one takes over the current bullet type and value at once
                // instead of waiting for the next shot.
                if (waterGunCounter == nullptr) {
                    waterGunCounter = WaterGunCounter::create();
                    waterGunCounter->setBulletType(bulletType);
                    waterGunCounter->setValue(getWGValue());
                    addOverlayChild(waterGunCounter);
                    if (itemCounters != nullptr) itemCounters->addItem(waterGunCounter);
                    onWatergunIndicatorAdded(waterGunCounter);
                }
            } else if (waterGunCounter != nullptr) {
                // Taken off the item list before it leaves its parent, so the list does not hold
                // on to a counter the scene has already let go.
                if (itemCounters != nullptr) itemCounters->removeItem(waterGunCounter);
                waterGunCounter->removeFromParent();
                waterGunCounter = nullptr;
            }
            break;
        case HERO_MSG_HP_CHANGED:
            if (liveIcon != nullptr) liveIcon->setValue(hero->getHPValue());
            break;
        case HERO_MSG_DIVE_START:
            // A repeated dive report must not stack a second indicator over the first, as only one
            // pointer is kept for the removal.
            if (airIndicator == nullptr) {
                airIndicator = O2Indicator::create();
                getStage()->addChild(airIndicator);
            }
            break;
        case HERO_MSG_DIVE_END:
            if (airIndicator != nullptr) {
                airIndicator->removeFromParent();
                airIndicator = nullptr;
            }
            break;
        case HERO_MSG_DIED:
        case HERO_MSG_INSTANT_DEATH: {
            reportEvent(code == HERO_MSG_DIED ? "hero died" : "hero died at once");
            if (liveIcon != nullptr) liveIcon->setLives(hero->getLives());
            // Stored before onHeroDie and the delayed dialog, while the hero is still at the place
            // of death.
            heroDeathPosition = hero->getPosition();
            // A hero who dies under water may send no dive end, so the indicator is cleared here
            // as well.
            if (airIndicator != nullptr) {
                airIndicator->removeFromParent();
                airIndicator = nullptr;
            }
            onHeroDie();
            // Fallen means that the whole body, top edge included, is below y 0.
            bool fallen = hero->getTop() < 0;
            // An instant death outside the level still waits 0.5 seconds. Elsewhere an ordinary
            // death waits 2 seconds and an instant one opens the dialog with no delay.
            float delay = fallen                      ? FAIL_DELAY_FALLEN
                          : code == HERO_MSG_DIED ? FAIL_DELAY_DIED
                                                  : FAIL_DELAY_INSTANT;
            // The failure dialog must open even when the level was paused meanwhile.
            DelayerCallbackEntry* entry = getDelayer()->addDelay(delay, [this]() { showFailedDialog(); }, -1);
            entry->runOnPause = true;
            // The camera lets go of a falling hero, otherwise it would go down with him until the
            // dialog opens.
            if (fallen) getCamera()->followObject(nullptr);
            break;
        }
        case HERO_MSG_LAMP_ON:
            if (darkLayer != nullptr) {
                // Removing comes before adding, so the hero has one light at a time: the wide one
                // replaces the small one given in createHero.
                darkLayer->removeEntity(hero);
                darkLayer->addEntity(hero, BURN_LIGHT_SCALE, lightSprite(BURN_LIGHT), true, nullptr);
            }
            // The button and the level's hook do not depend on the dark layer and run in lit
            // levels too.
            showLanternButton();
            onHeroSwitchLamp(true);
            break;
        case HERO_MSG_LAMP_OFF:
            // A burning hero keeps the wide light although the lamp went out. The small one comes
            // back with HERO_MSG_FIRE_END, which checks the lamp in turn.
            if (!hero->isOnFire()) {
                if (darkLayer != nullptr) {
                    darkLayer->removeEntity(hero);
                    darkLayer->addEntity(hero, CHAR_LIGHT_SCALE, lightSprite(CHAR_LIGHT), false, nullptr);
                }
                onHeroSwitchLamp(false);
            }
            break;
        case HERO_MSG_FROZEN_END: {
            // Copied once, so that the three pieces start from the same point.
            const engine::Vec2 p = hero->getPosition();
            struct Piece {
                const char* frame;
                engine::Vec2 offset;
                engine::Vec2 velocity;
            };
            // One piece flies straight up and two go off to opposite sides, lower and with the
            // same picture.
            const Piece pieces[] = {{"hero_ice_d1.png", {0, 30}, {0, 300}},
                                    {"hero_ice_d2.png", {20, 0}, {100, 200}},
                                    {"hero_ice_d2.png", {20, 0}, {-100, 200}}};
            for (const Piece& piece : pieces) {
                auto* debris = new Debris(frameSprite(piece.frame), DEBRIS_LIFE_MIN, DEBRIS_LIFE_MAX);
                debris->setStaticCollision(false);
                debris->setGravityRatio(1);
                debris->setPosition(p + piece.offset);
                addEntity(debris);
                // The spin is drawn anew for each piece and may go either way.
                debris->throwIt(piece.velocity, engine::random(-ICE_SPIN, ICE_SPIN));
            }
            break;
        }
        case HERO_MSG_ON_FIRE:
            // Being set alight again while burning keeps the running fire and its light, but the
            // enemies below are told each time.
            if (burningFire == nullptr) {
                engine::ParticleSystemQuad* fire = engine::ParticleSystemQuad::create("particles/fire.plist");
                if (fire != nullptr) {
                    // The fire is a child of the stage, not of the hero, and starts at his
                    // position. burningFire keeps it within reach for the later steps.
                    fire->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
                    fire->setPosition(hero->getPosition());
                    getStage()->addChild(fire);
                    burningFire = fire;
                }
                if (darkLayer != nullptr) {
                    darkLayer->removeEntity(hero);
                    darkLayer->addEntity(hero, BURN_LIGHT_SCALE, lightSprite(BURN_LIGHT), true, nullptr);
                }
            }
            sendHeroEvent(HERO_MSG_ON_FIRE);
            break;
        case HERO_MSG_FIRE_END:
            if (burningFire != nullptr) {
                engine::Node* fading = burningFire;
                // Stopping ends the emission only. Flames already in the air live on until the
                // node is removed 0.3 seconds later.
                if (auto* system = dynamic_cast<engine::ParticleSystem*>(fading)) system->stopSystem();
                // Cleared at once and not in the delayed call, so a hero set alight again during
                // the fade gets a new fire, and the delayed call removes only the old one.
                burningFire = nullptr;
                // The lambda carries a reference of its own, so the node is still valid when the
                // call comes, even if the stage has dropped it by then.
                getDelayer()->addDelay(
                    FIRE_FADE_TIME, [fading, held = engine::retainShared(fading)]() { fading->removeFromParent(); }, -1);
                // A lit lamp needs the same wide light as the fire, so the light is made small
                // only when the lamp is off.
                if (!hero->isUsingLamp() && darkLayer != nullptr) {
                    darkLayer->removeEntity(hero);
                    darkLayer->addEntity(hero, CHAR_LIGHT_SCALE, lightSprite(CHAR_LIGHT), false, nullptr);
                }
            }
            break;
        case HERO_MSG_THROW:
            launchFireball();
            break;
        case HERO_MSG_THROW_LOAD: {
            engine::ParticleSystemQuad* charge = engine::ParticleSystemQuad::create("particles/kame_start.plist");
            if (charge != nullptr) {
                // A new load replaces a charge that is still running. The old one goes at once,
                // without a fade.
                if (fireballCharge != nullptr) fireballCharge->removeFromParent();
                charge->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
                // The glow sits behind and below the middle of the hero: for one facing right, 20
                // to the left and 20 down.
                float dx = hero->getScaleX() > 0 ? -CHARGE_OFFSET : CHARGE_OFFSET;
                charge->setPosition(hero->getPositionX() + dx, hero->getPositionY() - CHARGE_OFFSET);
                // Cancels whatever gravity the particle file brings, so that the glow does not
                // drift away from its place.
                charge->setGravity(engine::Vec2());
                charge->setScale(CHARGE_SCALE);
                getStage()->addChild(charge, hero->getLocalZOrder());
                fireballCharge = charge;
                // Ends the charge by itself after a second if no throw came first.
                getDelayer()->addDelay(
                    CHARGE_TIME,
                    [this, charge, held = engine::retainShared(charge)]() {
                        // By now the charge may have been stopped by a throw or replaced by a
                        // newer one, which must be left alone. The held reference keeps the old
                        // object alive, so a newer charge cannot have the same address.
                        if (fireballCharge == charge) stopFireballCharge();
                    },
                    -1);
            }
            playSound("hero_launch_fireball1");
            break;
        }
        case HERO_MSG_GLUED: {
            playSound("hero_glue");
            // One picture is enough however often the hero is glued. HERO_MSG_GLUE_END removes it.
            if (gluePicture == nullptr) {
                gluePicture = frameSprite("glue2.png");
                getStage()->addChild(gluePicture, GLUE_Z);
                gluePicture->setPosition(hero->getPosition());
            }
            // The drops burst out from a point 40 below the middle of the hero.
            engine::Vec2 origin = hero->getPosition() + engine::Vec2(0, GLUE_ORIGIN_DY);
            for (int i = 0; i < GLUE_PARTS; ++i) {
                // Each drop starts up to 20 to the side and 0 to 20 above the origin. As it flies
                // away from the origin, none starts downwards.
                engine::Vec2 at = origin + engine::Vec2(static_cast<float>(engine::random(-20, 20)),
                                                        static_cast<float>(engine::random(0, 20)));
                engine::Vec2 dir = at - origin;
                float length = dir.length();
                // Both offsets can be zero, which would divide by zero, and such a drop goes
                // straight up. An offset of (12, 16) has length 20 and gives (0.6, 0.8), at speed
                // 150 a velocity of (90, 120).
                engine::Vec2 unit = length > 0 ? dir * (1 / length) : engine::Vec2(0, 1);
                auto* part = new GluePart();
                part->setPosition(at);
                addEntity(part);
                part->setV(unit * static_cast<float>(engine::random(GLUE_PART_SPEED_MIN, GLUE_PART_SPEED_MAX)));
            }
            break;
        }
        case HERO_MSG_GLUE_END:
            // The sound may still be playing when the glue lets go, so it is cut off here.
            if (MediaMap* media = MediaMap::getInstance()) media->stopSound("hero_glue");
            if (gluePicture != nullptr) {
                gluePicture->removeFromParent();
                gluePicture = nullptr;
            }
            break;
        case HERO_MSG_VANISH_START:
            playSound("abs-vanish.ogg");
            break;
        case HERO_MSG_VANISH_END:
            if (vanishEffect != nullptr) {
                vanishEffect->removeFromParent();
                vanishEffect = nullptr;
            }
            break;
        case HERO_MSG_LANDED:
            // heroHitQuake spares a hero in the air, so the quake catches him here if he lands
            // within 0.3 seconds of it. There is no source then, and the push goes straight up.
            // The hit takes precedence over a jump button still held down.
            if (quakeClock < QUAKE_HIT_WINDOW)
                heroHitQuake(nullptr);
            else if (jumpHeld)
                heroJump();
            break;
        case HERO_MSG_FIRE_QUENCHED:
            addSmoke(hero->getPosition(), "particles/lava_smoke.plist", 1, SMOKE_RATE, SMOKE_STOP, SMOKE_REMOVE);
            break;
        case HERO_MSG_ATTACK:
            sendHeroEvent(HERO_MSG_ATTACK);
            break;
        case HERO_MSG_THROW_BOMB:
            heroThrowBomb2();
            break;
        case HERO_MSG_SHIELD_BLOCK:
            shieldWorks();
            break;
        case HERO_MSG_JUMPED:
            checkSlowMotion();
            break;
        case HERO_MSG_ANTI_FLAME:
            addAntiFlameIndicator();
            break;
        case HERO_MSG_DIVE_BODY:
            // Asks for sideways freeing only. avoidStatic picks left or right itself from the
            // corner that is stuck.
            avoidStatic(hero, engine::Vec2(1, 0));
            break;
        case HERO_MSG_HIT:
            reportEvent("hurt, health " + healthText(hero->getHP()));
            break;
        case HERO_MSG_DIVE_BUBBLE: {
            // The hero may have left the water by the time the report arrives, and then no bubble
            // is wanted.
            if (!hero->diving || hero->getDeepWater() == nullptr) break;
            const bool right = hero->getScaleX() > 0;
            // The bubble starts ahead of the hero and drifts the way he faces at 10 to 50 px/s.
            const float vx = engine::random(DIVE_BUBBLE_VX_MIN, DIVE_BUBBLE_VX_MAX);
            addBubble(hero->getPosition() + engine::Vec2(right ? DIVE_BUBBLE_AHEAD : -DIVE_BUBBLE_AHEAD, 0),
                      engine::Vec2(right ? vx : -vx, 0));
            break;
        }
        case HERO_MSG_DROWN_BUBBLE:
            // A drowning hero's bubbles rise steadily at 50 with a small random drift to either
            // side.
            addBubble(hero->getPosition(),
                      engine::Vec2(engine::random(-DROWN_BUBBLE_VX, DROWN_BUBBLE_VX), DROWN_BUBBLE_VY));
            break;
        default:
            // 3, 28 and unknown codes: nothing here.
            break;
    }
}

// Answers HERO_MSG_THROW. The particle shell is handed to the blast object, which does the flying
// and hitting. The charge is then stopped, and the hero is told of the success before his
// remaining count is read for the button.
void Level::launchFireball() {
    bool right = hero->getScaleX() > 0;
    engine::ParticleSystemQuad* shell = engine::ParticleSystemQuad::create("particles/kame.plist");
    if (shell != nullptr) {
        shell->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
        shell->setGravity(engine::Vec2());
        shell->setPosition(hero->getPosition());
        // The particle file serves for a throw to the right. A negative speed turns the stream
        // round for one to the left.
        if (!right) shell->setSpeed(-shell->getSpeed());
        getStage()->addChild(shell);
    }
    // The blast itself: it hits enemies, stops on statics and carries a light.
    auto* kame = new Kame(shell);
    // The blast starts 50 ahead of the hero while the shell was placed at his middle.
    kame->setPosition(hero->getPosition() + engine::Vec2(right ? KAME_AHEAD : -KAME_AHEAD, 0));
    addEntity(kame);
    kame->launch(right);
    kame->setCallback([this](Entity* e, int code) {
        // Only a blast stopped by an obstacle ends in an explosion here; its other messages are
        // passed over.
        if (code == Kame::MSG_BLOCKED) addExplosion(e->getPositionX(), e->getPositionY(), KAME_BLAST_SCALE);
    });
    if (darkLayer != nullptr)
        darkLayer->addEntity(kame, KAME_LIGHT_SCALE, engine::Sprite::create(KAME_LIGHT), false, nullptr);
    // A throw may come before the charge has run its second, so the glow is ended here. The timer
    // set with it then finds another pointer or null and does nothing.
    stopFireballCharge();
    playSound("hero_launch_fireball2");
    hero->throwFireballSuccess();
    if (fireballButton != nullptr) {
        // Read after throwFireballSuccess, so the label shows the count as it stands after this
        // throw.
        int left = hero->getFireballCount();
        if (auto* label = dynamic_cast<engine::Label*>(fireballCountLabel)) label->setString(std::to_string(left));
        // With nothing left to throw the button disappears.
        if (left == 0) fireballButton->setVisible(false);
    }
}

void Level::stopFireballCharge() {
    if (fireballCharge == nullptr) return;
    engine::Node* charge = fireballCharge;
    // Cleared before anything else happens, so a second call returns at the test above and no
    // second removal is queued.
    fireballCharge = nullptr;
    if (auto* system = dynamic_cast<engine::ParticleSystem*>(charge)) system->stopSystem();
    getDelayer()->addDelay(CHARGE_FADE, [charge, held = engine::retainShared(charge)]() { charge->removeFromParent(); }, -1);
}

// A particle effect that cleans up after itself. It emits for stopAfter seconds, then its last
// particles have removeAfter seconds to die out, so the node lives for the sum of the two.
void Level::addSmoke(const engine::Vec2& position, const char* file, float scale, float rate, float stopAfter,
                     float removeAfter) {
    engine::ParticleSystemQuad* smoke = engine::ParticleSystemQuad::create(file);
    // A particle file that fails to load costs only the effect; nothing is queued.
    if (smoke == nullptr) return;
    smoke->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
    smoke->setPosition(position);
    smoke->setScale(scale);
    // A rate of 0 leaves the emission rate of the particle file as it is. addFirePuff uses that.
    if (rate > 0) smoke->setEmissionRate(rate);
    getStage()->addChild(smoke, hero != nullptr ? hero->getLocalZOrder() : EFFECT_Z);
    // Each of the two delayed calls holds its own reference, so neither depends on the stage or on
    // the other to keep the node alive.
    getDelayer()->addDelay(stopAfter, [smoke, held = engine::retainShared(smoke)]() { smoke->stopSystem(); }, -1);
    getDelayer()->addDelay(
        stopAfter + removeAfter, [smoke, held = engine::retainShared(smoke)]() { smoke->removeFromParent(); }, -1);
}

// Fires one shot from the pool that fits the bullet type, or clicks when the gun is empty, and
// then sprays a few drops at the muzzle. The drops come in both cases, except for lava.
void Level::heroShoot() {
    if (phase != LevelPhase::PLAYING || hero == nullptr) return;
    bool right = hero->getScaleX() >= 0;
    engine::Vec2 velocity(right ? SHOT_SPEED : -SHOT_SPEED, 0);
    // The muzzle is 40 ahead of the middle of the hero and 5 below it.
    engine::Vec2 muzzle = hero->getPosition() + engine::Vec2(right ? MUZZLE_X : -MUZZLE_X, MUZZLE_Y);

    // Anything above zero is enough for a shot, even less than its cost, so the last remainder is
    // not lost to the player.
    if (getWGValue() > 0) {
        Bullet* shot = nullptr;
        if (bulletType == BULLET_LAVA) {
            shot = bulletLavaPool.obtain();
            addWGValue(-LAVA_SHOT_COST);
        } else if (bulletType == BULLET_TOXIC) {
            shot = bulletToxicPool.obtain();
            addWGValue(-SHOT_COST);
        } else {
            shot = bulletWaterPool.obtain();
            addWGValue(-SHOT_COST);
        }
        // Read again after the cost was taken, so the counter shows the new value.
        if (waterGunCounter != nullptr) waterGunCounter->setValue(getWGValue());
        shot->setPosition(muzzle);
        shot->setV(velocity);
        shot->setScaleX(right ? 1.0f : -1.0f);
        addEntity(shot);
        playSound("hero_shoot_water");
    } else {
        // An empty lava or toxic gun falls back to water. The type, the gun's stored second value
        // and the counter change together, otherwise a saved game or the display would still show
        // the old filling.
        if (bulletType != BULLET_WATER) {
            bulletType = BULLET_WATER;
            if (Weapon* gun = getWeapon(Weapon::WATER_GUN)) gun->setValue2(0);
            saveWeapons();
            if (waterGunCounter != nullptr) waterGunCounter->setBulletType(BULLET_WATER);
        }
        playSound("hero_shoot_water_empty");
    }

    // Tested after the switch above: a lava gun that has just run dry counts as water here and
    // does spray drops.
    if (bulletType == BULLET_LAVA) return;
    int splashes = engine::random(3, 4);
    for (int i = 0; i < splashes; ++i) {
        // The two pools give different classes, so both sides are cast to their common base for
        // the conditional.
        Entity* splash = bulletType == BULLET_TOXIC ? static_cast<Entity*>(toxicSplashPool.obtain())
                                                    : static_cast<Entity*>(waterSplashPool.obtain());
        splash->setPosition(muzzle + engine::Vec2(engine::random(-SPLASH_JITTER, SPLASH_JITTER),
                                                  engine::random(-SPLASH_JITTER, SPLASH_JITTER)));
        // Turned by up to 45 degrees up or down, the drops still fly forwards: at most about (212,
        // 212) for a hero facing right.
        splash->setV(rotated(engine::Vec2(right ? SPLASH_SPEED : -SPLASH_SPEED, 0),
                             engine::random(-SPLASH_ANGLE, SPLASH_ANGLE)));
        addEntity(splash);
    }
}

// Tells the enemies in the world about something the hero did. The list is a snapshot: an enemy
// removed by an earlier handler still gets the event, one added by a handler does not.
void Level::sendHeroEvent(int event) {
    // A copy with a reference on each: handlers may remove or add enemies.
    std::vector<Entity*> list = getEntityList();
    // All references are taken before the first handler runs, since that handler may already
    // remove entities further down the list.
    for (Entity* e : list) e->retain();
    for (Entity* e : list) {
        // The type check is what makes the static cast valid.
        if (e->getType() == EntityType::ENEMY) static_cast<Enemy*>(e)->onHeroEvent(hero, event);
    }
    for (Entity* e : list) e->release();
}

void Level::avoidStatic(Entity* entity, const engine::Vec2& direction) {
    if (entity == nullptr) return;
    if (direction.y > 0) {
        // Only the middle of the lower edge is tested. The point climbs in steps of 0.1 until no
        // static holds it, and the entity is then moved once by the whole distance. The step limit
        // caps the climb at about 10000 px.
        engine::Vec2 p(entity->getPositionX(), entity->getBottom());
        float climbed = 0;
        for (int i = 0; i < AVOID_MAX_STEPS && isInLand2(p) != nullptr; ++i) {
            p.y += AVOID_STEP;
            climbed += AVOID_STEP;
        }
        entity->setPositionY(entity->getPositionY() + climbed);
    }
    if (direction.x == 0) return;
    // The order counts: the first two are the left corners and the last two the right ones, which
    // the loop tells apart by k < 2. They are read after the lift above.
    const engine::Vec2 corners[] = {{entity->getLeft(), entity->getBottom()},
                                    {entity->getLeft(), entity->getTop()},
                                    {entity->getRight(), entity->getBottom()},
                                    {entity->getRight(), entity->getTop()}};
    for (int k = 0; k < 4; ++k) {
        // This finds which static holds the corner. The loop below then tests against that one
        // alone.
        Entity* land = isInLand2(corners[k]);
        if (land == nullptr) continue;
        // A stuck left corner moves the entity right, a stuck right corner moves it left. If the
        // left edge is 3 px inside a static, about 30 steps free it.
        float step = k < 2 ? AVOID_STEP : -AVOID_STEP;
        engine::Vec2 p = corners[k];
        float moved = 0;
        for (int i = 0; i < AVOID_MAX_STEPS && isInLand(p, land); ++i) {
            p.x += step;
            moved += step;
        }
        entity->setPositionX(entity->getPositionX() + moved);
        // One correction per call. Going on would use corners that no longer match the moved
        // entity.
        return;
    }
}

// Bubbles exist only in deep water: the position must lie strictly inside such an area, and the
// bubble is registered with that water as well as with the world.
void Level::addBubble(const engine::Vec2& position, const engine::Vec2& velocity, float scale) {
    WaterDeep* water = nullptr;
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::WATER_DEEP) continue;
        if (position.x > e->getLeft() && position.x < e->getRight() && position.y > e->getBottom() &&
            position.y < e->getTop()) {
            water = dynamic_cast<WaterDeep*>(e);
            if (water != nullptr) break;
        }
    }
    // Outside deep water the request is dropped without a trace, so callers may ask anywhere.
    if (water == nullptr) return;
    Bubble* bubble = Bubble::create();
    bubble->setPosition(position);
    bubble->setV(velocity);
    bubble->setScale(scale);
    water->addBubble(bubble);
    addEntity(bubble);
    bubble->setCallback([this](Entity* e, int code) {
        // When the bubble asks for a check and sits inside a static, it requests its own removal
        // instead of being deleted inside its own callback.
        if (code == Bubble::MSG_CHECK && isInLand2(e->getPosition()) != nullptr) static_cast<Bubble*>(e)->reqRemove();
    });
}

// --- damage ----------------------------------------------------------------------------------------------

bool Level::onHeroHit(Entity* entity) {
    // The pair tests end up here. Coins and the finish are settled first, everything else goes by
    // entity type. Some kinds return false although they were dealt with, such as the exit and the
    // ice floor, so false does not mean that nothing happened.
    if (hero == nullptr || entity == nullptr) return false;
    int kind = entity->getType();
    // A dead hero touches nothing any more, except that quicksand may still take him in.
    if (hero->isDied() && kind != EntityType::QUICKSAND) return false;
    if (kind == EntityType::COIN) {
        heroGetCoin(static_cast<Coin*>(entity));
        return true;
    }
    if (entity == finish) {
        // Switched off at once, so the finish cannot be touched a second time before completed()
        // runs.
        finish->setCollision(false);
        hero->onFinish();
        getDelayer()->addDelay(0, [this]() { completed(); }, -1);
        return true;
    }

    // Taken once before any case acts. Most harmful kinds look at it, but lava, head bombs and
    // enemy weapons go straight to attackedBy.
    bool hittable = hero->isAttackable();
    // Halfway between the two, used as the spot for the hit flash.
    engine::Vec2 mid = (entity->getPosition() + hero->getPosition()) * 0.5f;
    // The last argument goes to attackedBy unchanged. It is false for rolling stones, trap spikes,
    // spikes above and below, and quakes.
    auto hit = [this, entity](const engine::Vec2& push, float damage, bool shield) {
        return hero->attackedBy(entity, push, damage, shield);
    };

    switch (kind) {
        case EntityType::ROBOT:
            // Touched on its way back, it goes into the bag.
            if (static_cast<Robot*>(entity)->isToBag()) {
                // A robot that is not on its way to the bag is merely touched, with no effect.
                playSound("abs-robot3.ogg");
                destroyMagneta();
            }
            return true;
        case EntityType::DOOR:
            doorInFront = static_cast<Door*>(entity);
            doorInFront->heroPresent();
            return true;
        case EntityType::ENEMY:
            heroTouchEnemy(static_cast<Enemy*>(entity));
            return true;
        case EntityType::BULLET: {
            auto* bullet = static_cast<Bullet*>(entity);
            // The hero's own shots pass him, and one who cannot be hurt just now does not use up
            // the bullet.
            if (!hittable || bullet->isHeroSide()) return true;
            // The push follows the flight of the bullet, so its velocity is read before explode()
            // is called.
            hit(engine::Vec2(signOf(bullet->getV().x, BULLET_PUSH), PUSH_UP), 1, true);
            bullet->explode();
            playSound("hit");
            if (bullet->getBulletType() == BulletType::CLOD) {
                // The clod bursts on the hero: dust away from its flight and a flash.
                const auto* clod = dynamic_cast<const BulletSnow*>(bullet);
                // A clod that is not a BulletSnow gets the snow look as well, since the cast then
                // gives null.
                const int look =
                    clod && clod->getSnowType() == BulletSnow::LOOK_SOIL ? Dust::LOOK_DUST : Dust::LOOK_SNOW;
                // Opposite to the flight: a clod flying right pushes the hero right by 400 and
                // throws its dust left at 200.
                const float back = bullet->getLastV().x < 0 ? CLOD_HIT_DUST_SPEED : -CLOD_HIT_DUST_SPEED;
                throwDust(look, bullet->getPosition(), CLOD_HIT_DUST_THIN, CLOD_HIT_DUST_WIDE, engine::Vec2(back, 0),
                          CLOD_HIT_DUST);
                addHit(bullet->getPositionX(), bullet->getPositionY());
            }
            return true;
        }
        case EntityType::SIGN:
            static_cast<Sign*>(entity)->meetHero();
            return true;
        case EntityType::LAVA: {
            // Lava has no direction of its own, so the hero is thrown on along his last movement,
            // and to the right if he had none.
            float vx = hero->getLastV().x < 0 ? -LAVA_PUSH_X : LAVA_PUSH_X;
            hit(engine::Vec2(vx, PUSH_UP), LAVA_DAMAGE, true);
            // Burning and the effect follow whatever attackedBy returned.
            hero->burn();
            addLavaBurn(hero->getPositionX(), hero->getPositionY());
            return true;
        }
        case EntityType::PICKABLE: {
            auto* item = static_cast<PickableItem*>(entity);
            if (item->isEnablePick()) heroPick(item);
            return true;
        }
        case EntityType::GANG: {
            auto* gang = static_cast<Gang*>(entity);
            onGangStart(gang);
            gang->spawnEnemies(hero);
            // The gang is released once only; with collision off it cannot be triggered again.
            gang->setCollision(false);
            return true;
        }
        case EntityType::HOE: {
            if (!hittable) return true;
            auto* hoe = static_cast<Hoe*>(entity);
            // The touch itself sets the hoe off. It hurts only if it is armed after that, and then
            // pushes right when it is mirrored, left otherwise.
            hoe->activate();
            if (hoe->isArmed()) {
                hit(engine::Vec2(hoe->getScaleX() < 0 ? BULLET_PUSH : -BULLET_PUSH, PUSH_UP), 1, true);
                addHit(mid.x, mid.y);
                playSound("hit");
            }
            return true;
        }
        case EntityType::CHECKPOINT: {
            auto* cp = static_cast<CheckPoint*>(entity);
            // Sign, sound and report belong to a touch the checkpoint accepts as new. The lines
            // after this block run on every touch, so going back to an old checkpoint makes it the
            // last one again.
            if (cp->hitHero()) {
                auto* acc = new CheckPointAcc();
                acc->setPosition(cp->getPositionX(), cp->getBottom() + CP_ACC_Y);
                addEntity(acc);
                cp->playSound();
                reportEvent("checkpoint " + std::to_string(cp->getTID()) + " reached");
            }
            lastCheckPoint = cp;
            hero->hitCheckPoint(mapFile, cp->getTID(), cp->getCPType());
            return true;
        }
        case EntityType::THINKER:
            static_cast<Thinker*>(entity)->meetHero(hero);
            return true;
        case EntityType::FIST_SENSOR:
            if (!hittable) return true;
            // The sign of the sensor's tag gives the direction of the blow. Flash and sound depend
            // on attackedBy having accepted it.
            if (hit(engine::Vec2(entity->getTag() < 0 ? -FIST_PUSH : FIST_PUSH, PUSH_UP), 1, true)) {
                addHit(mid.x, mid.y);
                if (!hero->isUsingShield()) playSound("hit");
            }
            return true;
        case EntityType::GLUE:
            // The glue is left lying when it would have no effect, and can still catch the hero
            // later.
            if (hero->isGlued() || hero->isCrawling()) return true;
            // The entity must outlive this call, because the next line still reads the glue time
            // from it.
            removeEntity(entity, true);
            hero->setGlue(static_cast<Glue*>(entity)->getTime());
            return true;
        case EntityType::HAND_ATTACK: {
            if (!hittable) return true;
            Enemy* owner = static_cast<EnemyHandAttack*>(entity)->getOwner();
            engine::Vec2 push;
            // Without an owner the push stays zero, but the damage is still dealt. Otherwise the
            // hero is thrown away from the owner and upwards with equal strength.
            if (owner != nullptr) {
                bool gend = owner->getEnemyType() == Enemy::GENDRUWO;
                float px = gend ? GEND_PUSH : HAND_PUSH;
                float py = gend ? GEND_PUSH : HAND_PUSH;
                push = engine::Vec2(owner->getPositionX() < hero->getPositionX() ? px : -px, py);
            }
            hit(push, 1, true);
            addHit(mid.x, mid.y);
            playSound("hit");
            return true;
        }
        case EntityType::CP_REWARD:
            static_cast<CPReward*>(entity)->heroPresent();
            return true;
        case EntityType::CRAWL: {
            // A low passage can only be entered from the ground, and not while burning or glued.
            if (!hero->isOnGround() || hero->isOnFire() || hero->isGlued()) return false;
            bool right = hero->getScaleX() > 0;
            // Crawling starts only if some of the passage lies ahead. Facing right with the left
            // edge at 100, a passage that ends at 90 is already behind the hero and is ignored.
            if ((right && entity->getRight() > hero->getLeft()) || (!right && entity->getLeft() < hero->getRight()))
                hero->hitCrawl();
            return true;
        }
        case EntityType::ROLLING_STONE:
            if (hittable) {
                hit(engine::Vec2(), 1, false);
                playSound("hit");
            }
            return true;
        case EntityType::BAT:
            // A hanging bat is harmless.
            if (hittable && static_cast<Bat*>(entity)->isFlying()) {
                hit(engine::Vec2(), 1, true);
                playSound("hit");
                playSound("bat_start");
                addHit(mid.x, mid.y);
            }
            return true;
        case EntityType::BATS_TRIGGER: {
            // The trigger wakes all bats whose ID equals its tag.
            entity->setVisible(false);
            bool started = false;
            bool seen = false;
            for (Entity* e : getEntityList()) {
                if (e->getType() != EntityType::BAT) continue;
                auto* bat = static_cast<Bat*>(e);
                if (bat->getID() != entity->getTag()) continue;
                bat->setFly();
                started = true;
                // Bats far outside the view start without a sound. One bat near the view is enough
                // to have it played, once for the whole group.
                seen = seen || isInView(bat, BAT_VIEW_MARGIN);
            }
            if (started && seen) playSound("bat_start");
            return true;
        }
        case EntityType::EXIT:
            heroTouchExit(entity);
            return false;
        case EntityType::ENEMY_SHIELD:
            if (hittable) {
                // The blow is credited to the bearer of the shield, and to the shield itself when
                // it has none.
                Entity* owner = static_cast<Enemy5ShieldSword*>(entity)->getOwner();
                hero->attackedBy(owner != nullptr ? static_cast<Entity*>(owner) : entity, engine::Vec2(), 1, true);
                playSound("hit");
                addHit(mid.x, mid.y);
            }
            return true;
        case EntityType::SCORPIO:
            if (hittable) {
                hit(engine::Vec2(), 1, true);
                playSound("hit");
                addHit(mid.x, mid.y);
            }
            return true;
        case EntityType::QUICKSAND: {
            auto* sand = static_cast<QuickSand*>(entity);
            // The hero is marked as sinking only if the sand took him in.
            if (sand->addEntity(hero)) hero->setSanded(sand);
            return true;
        }
        case EntityType::COIN_SACK: {
            auto* sack = static_cast<CoinSack*>(entity);
            // The number is read before the sack is removed and serves for both the splash and the
            // purse.
            int n = sack->getNumCoins();
            auto* splash = new CoinSackSplash(n);
            splash->setPosition(sack->getPositionX(), sack->getPositionY() + SACK_SPLASH_Y);
            addEntity(splash);
            removeEntity(sack, true);
            playSound("abs-double_coins");
            addCoins(n);
            updateCoinCounter();
            return true;
        }
        case EntityType::SPIKE:
            heroTouchSpike(entity, hittable);
            return true;
        case EntityType::ICE_FLOOR:
            static_cast<IceFloor*>(entity)->addEntity(hero);
            return false;
        case EntityType::ENEMY_SWORD: {
            if (!hittable) return true;
            Entity* owner = static_cast<Enemy3SwordObj*>(entity)->getOwner();
            // The blow follows the movement of the owner. One who stands still, or a sword without
            // an owner, strikes to the right.
            bool right = owner == nullptr || owner->getV().x >= 0;
            engine::Vec2 push(right ? SWORD_PUSH : -SWORD_PUSH, PUSH_UP);
            // The flash goes to the side the blow comes from: the hero's left edge when he is
            // thrown right.
            addHit(right ? hero->getLeft() : hero->getRight(), hero->getPositionY());
            hit(push, SWORD_DAMAGE, true);
            playSound("hit");
            return true;
        }
        case EntityType::PIT:
            // The camera is released first, so it does not jump down with the hero when he is put
            // below the level.
            getCamera()->followObject(nullptr);
            hero->setPositionY(PIT_DROP_Y);
            return true;
        case EntityType::PENDULUM:
            if (hittable) {
                // A nonzero tag throws the hero to the right, zero to the left.
                hit(engine::Vec2(entity->getTag() != 0 ? PENDULUM_PUSH : -PENDULUM_PUSH, PUSH_UP), HEAVY_DAMAGE, true);
                addHit(mid.x, mid.y);
                playSound("hit");
            }
            return true;
        case EntityType::GREEN_FIST:
            if (hittable) static_cast<GreenFist*>(entity)->attack(hero);
            return true;
        case EntityType::TRAP_SPIKE:
            if (hittable) {
                // The flash comes with every touch, the sound only if the attack was accepted.
                addHit(hero->getPositionX(), hero->getBottom());
                if (hit(engine::Vec2(0, SPIKE_UP), HEAVY_DAMAGE, false)) playSound("hit");
            }
            return true;
        case EntityType::SPIDER:
            if (hittable) {
                static_cast<Spider*>(entity)->hitHero();
                hit(engine::Vec2(), 1, true);
                playSound("hit");
                addHit(mid.x, mid.y);
            }
            return true;
        case EntityType::WATER_DEEP:
            // With the diving gear the hero may swim here. Without it he drowns, but only once
            // isInDeepWater confirms that he is really in.
            if (getEquipment(Equipment::TYPE_DIVE_TOOL) != nullptr)
                hero->setInDeepWater(entity);
            else if (hero->isInDeepWater(entity))
                hero->drown();
            return true;
        case EntityType::PLUPUK:
            hero->onDiveBreath();
            return true;
        case EntityType::CLAM:
            if (static_cast<Clam*>(entity)->isBubbling()) hero->onDiveBreath();
            return true;
        case EntityType::GATE_PWD_SENSOR:
            if (GatePWD* gate = static_cast<GatePWDSensor*>(entity)->getOwner()) gate->hitHero();
            return false;
        case EntityType::HEAD_BOMB: {
            auto* bomb = static_cast<Enemy2HeadBomb*>(entity);
            // An exploded bomb may still be touched while it lasts and must not hurt twice.
            if (bomb->isExploded()) return true;
            hit(engine::Vec2(), HEAD_BOMB_DAMAGE, true);
            bomb->explode();
            return true;
        }
        case EntityType::MURVEL_FLY:
            static_cast<MurvelFly*>(entity)->explode();
            return true;
        case EntityType::KNIFE:
            heroTouchKnife(static_cast<Knife*>(entity), hittable);
            return true;
        case EntityType::FROZEN_BULLET: {
            auto* shot = static_cast<FrozenBullet*>(entity);
            if (!hittable || shot->isOut()) return true;
            // A shield on the right side ends the shot as if it had met a wall, and the hero does
            // not freeze.
            if (isShieldFacing(*hero, *shot)) {
                shot->onHitWall(nullptr);
                return true;
            }
            shot->onHitHero();
            hero->setFrozen();
            // Thrown away from the shot: one from the left sends him right at 100 and up at 250.
            hero->setV(shot->getPositionX() < hero->getPositionX() ? FREEZE_PUSH_X : -FREEZE_PUSH_X, FREEZE_PUSH_Y);
            return true;
        }
        case EntityType::FIRE_BULLET: {
            auto* ball = static_cast<FireBullet*>(entity);
            if (!hittable || ball->isOut()) return true;
            // The shield sends the ball back by reversing its horizontal speed. Unblockable balls
            // pass this test and burn him in any case.
            if (!ball->isUnblockable() && isShieldFacing(*hero, *ball)) {
                ball->setVX(-ball->getV().x);
                return true;
            }
            ball->onHitHero();
            // A crawling hero does not catch fire, yet the ball is spent. The first argument says
            // whether the fire came from the left.
            if (!hero->isCrawling()) hero->setOnFire(ball->getPositionX() < hero->getPositionX(), FIRE_TIME);
            return true;
        }
        case EntityType::ENEMY_WEAPON: {
            auto* bone = static_cast<Enemy5Weapon*>(entity);
            // Read before hit() changes the bone. A burning one does 2 damage, a plain one 1.
            const float damage = bone->getFire() != nullptr ? BONE_FIRE_DAMAGE : BONE_DAMAGE;
            bone->hit();
            hit(engine::Vec2(), damage, true);
            return true;
        }
        case EntityType::HERO_BOMB: {
            auto* bomb = static_cast<HeroBomb*>(entity);
            // The hero's own bombs do not go off when he touches them.
            if (bomb->isEnemySide() && !bomb->isExploded()) bomb->explode();
            return true;
        }
        case EntityType::ICE_KNIFE:
            if (!hittable) return true;
            entity->onHitWall(nullptr);
            hit(engine::Vec2(), 1, true);
            return true;
        case EntityType::FART_BULLET: {
            auto* cloud = static_cast<FartBullet*>(entity);
            if (!hittable || cloud->isOut()) return true;
            cloud->onHitHero();
            hero->setDizzy(DIZZY_TIME);
            return true;
        }
        case EntityType::GLUE_BULLET:
            if (hero->isGlued()) return true;
            removeEntity(entity, true);
            hero->setGlue(GLUE_BULLET_TIME);
            return true;
        default:
            return false;
    }
}

// The tag says which way the spikes point. Those at the side ignore a hero who is behind them, and
// the flash is shown even if attackedBy refuses the hit; only the sound waits for its answer.
void Level::heroTouchSpike(Entity* spike, bool hittable) {
    if (!hittable) return;
    bool landed = false;
    switch (spike->getTag()) {
        case 1:  // spike_left
            if (hero->getPositionX() > spike->getPositionX()) return;
            // His own speed is cleared first, so the running start does not work against the push.
            hero->setV(0, 0);
            addHit(hero->getRight(), hero->getPositionY());
            landed = hero->attackedBy(spike, engine::Vec2(-SPIKE_SIDE_PUSH, SPIKE_SIDE_UP), 1, true);
            break;
        case 2:  // spike_right
            if (hero->getPositionX() < spike->getPositionX()) return;
            hero->setV(0, 0);
            addHit(hero->getLeft(), hero->getPositionY());
            landed = hero->attackedBy(spike, engine::Vec2(SPIKE_SIDE_PUSH, SPIKE_SIDE_UP), 1, true);
            break;
        case 3:  // spike_top
            // Spikes above him press the hero down and flash at his head.
            addHit(hero->getPositionX(), hero->getTop());
            landed = hero->attackedBy(spike, engine::Vec2(0, SPIKE_TOP_PUSH), 1, false);
            break;
        default:
            // Any other tag counts as spikes on the floor: twice the damage and a high throw
            // upwards.
            addHit(hero->getPositionX(), hero->getBottom());
            landed = hero->attackedBy(spike, engine::Vec2(0, SPIKE_UP), HEAVY_DAMAGE, false);
            break;
    }
    if (landed) playSound("hit");
}

void Level::heroTouchKnife(Knife* knife, bool hittable) {
    // A knife stuck in something or flying back to its thrower does no harm.
    if (knife->isStuck() || knife->isOnWayBack()) return;
    // Tested before hittable, so an exploding knife goes off even on a hero who cannot be hurt
    // just now.
    if (knife->getKnifeType() == Knife::TYPE_EXPLODING) {
        static_cast<KnifeBomb*>(knife)->explode();
        return;
    }
    if (!hittable) return;
    const engine::Vec2 v = knife->getV();
    // The full speed counts, not just its horizontal part. (-120, 160) has speed 200 and pushes by
    // (-100, 0), while (-180, 240) has speed 300 and does not push.
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    const engine::Vec2 push =
        speed < KNIFE_SLOW ? engine::Vec2(v.x < 0 ? -KNIFE_SLOW_PUSH : KNIFE_SLOW_PUSH, 0) : engine::Vec2();
    if (!hero->attackedBy(knife, push, 1, true)) return;
    const engine::Vec2 mid = (knife->getPosition() + hero->getPosition()) * 0.5f;
    addHit(mid.x, mid.y);
    // With a working shield the knife bounces off, and the sound of a wound is left out.
    if (hero->isShieldWorks()) {
        knife->bounce();
    } else {
        playSound("hit");
    }
}

void Level::heroTouchExit(Entity* exit) {
    // One touch is enough. A second one during the fade would start another layer and save and
    // leave again.
    exit->setCollision(false);
    auto* black = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
    // The layer starts fully transparent, otherwise the screen would be black before the fade
    // begins.
    black->setOpacity(0);
    black->runAction(engine::FadeIn::create(EXIT_FADE));
    black->setLocalZOrder(EXIT_LAYER_Z);
    addOverlayChild(black);
    // The delay is as long as the fade, so the level is left when the screen has turned black.
    getDelayer()->addDelay(
        EXIT_FADE,
        [this]() {
            if (!musicFile.empty() && musicFile != NO_MUSIC) {
                if (MediaMap* media = MediaMap::getInstance()) media->stopMusicFade(musicFile, EXIT_MUSIC_FADE);
            }
            // Everything is saved before LEAVE is reported, as the receiver may move on to another
            // level.
            saveItemData();
            saveEquipments(-1);
            saveWeapons();
            call(LevelEvent::LEAVE, 1);
        },
        -1);
}

// The order decides: a stomp comes first, then the super mode, and only then may the enemy hurt
// the hero. Each stage that applies ends the method.
void Level::heroTouchEnemy(Enemy* enemy) {
    float heroH = hero->getTop() - hero->getBottom();
    // 1. Stomp.
    bool stomp = hero->getBottom() - enemy->getTop() > STOMP_REACH_Y && hero->getV().y < 0 &&
                 std::abs(enemy->getPositionX() - hero->getPositionX()) < STOMP_REACH_X && enemy->isAttackable() &&
                 !hero->isAttacked() && !hero->diving &&
                 isInLand2(engine::Vec2(hero->getLeft() - STOMP_PROBE, enemy->getTop() + heroH + STOMP_PROBE)) ==
                     nullptr &&
                 isInLand2(engine::Vec2(hero->getRight() + STOMP_PROBE, enemy->getTop() + heroH + STOMP_PROBE)) ==
                     nullptr;
    // Feet at 90 over an enemy's top at 130 give -40, which is above -50 and still a stomp if the
    // hero is falling. The two probes at head height make sure that he would not be set into a
    // ceiling or wall when he is lifted onto the enemy.
    if (stomp) {
        if (enemy->stompedBy(hero)) {
            // Puts his feet exactly on the enemy's top, so that he does not bounce from inside it.
            hero->setPositionY(enemy->getTop() + heroH / 2);
            hero->setVY(STOMP_BOUNCE);
            addHit(hero->getPositionX(), hero->getBottom());
            playSound("hero_stomp");
        } else if (enemy->getEnemyType() == Enemy::SKELETON_FIRE && hero->isAttackable()) {
            auto* fire = dynamic_cast<Enemy5Fire*>(enemy);
            // A burning skeleton that refuses the stomp sets the hero on fire and lets him bounce
            // only a little.
            if (fire != nullptr && fire->isFireActive()) {
                hero->setPositionY(enemy->getTop() + heroH / 2);
                hero->setOnFire(hero->getPositionX() > enemy->getPositionX(), FIRE_TIME);
                hero->setVY(FIRE_STOMP_BOUNCE);
                addFirePuff();
            }
        }
        // Also reached when the stomp was refused, so landing on an enemy does not cost health
        // through the touch damage below.
        return;
    }
    // 2. The developer's super mode.
    if (hero->isSuper()) {
        enemy->attackedBy(hero, engine::Vec2(0, SUPER_PUSH_Y), SUPER_DAMAGE, engine::Vec2());
        return;
    }
    // 3. The enemy hurts the hero.
    if (!hero->isAttackable() || !enemy->canAttack()) return;
    // Enemies without a case of their own do 1 damage and do not push.
    engine::Vec2 push;
    float damage = 1;
    const float vx = enemy->getV().x;
    bool enemyLeft = enemy->getPositionX() < hero->getPositionX();
    switch (enemy->getEnemyType()) {
        case Enemy::MURVEL:
            // A slide carries the hero along in its own direction. Without one the touch only
            // hurts.
            if (auto* murvel = dynamic_cast<Enemy1*>(enemy); murvel != nullptr && murvel->isSliding())
                push = engine::Vec2(vx < 0 ? -SLIDE_PUSH_X : SLIDE_PUSH_X, SLIDE_PUSH_Y);
            break;
        case Enemy::SUSTER_SKATE:
            // The skater pushes only above 300 in either direction, and the push goes the way it
            // is moving.
            if (vx > SKATE_FAST)
                push = engine::Vec2(SKATE_PUSH, PUSH_UP);
            else if (vx < -SKATE_FAST)
                push = engine::Vec2(-SKATE_PUSH, PUSH_UP);
            break;
        case Enemy::GENDRUWO: {
            push = engine::Vec2(enemyLeft ? GEND_PUSH : -GEND_PUSH, GEND_PUSH);
            // While it crawls, the throw goes straight up.
            if (auto* gend = dynamic_cast<EnemyGend*>(enemy); gend != nullptr && gend->isCrawling()) push.x = 0;
            break;
        }
        case Enemy::SKELETON_BIG: {
            auto* skel = dynamic_cast<EnemySkel*>(enemy);
            // The big skeleton's touch does no damage at all: it can only set the hero on fire
            // while it is firing, and not if he burns already.
            if (!hero->isOnFire() && skel != nullptr && skel->isFiring()) {
                hero->setOnFire(hero->getPositionX() > enemy->getPositionX(), FIRE_TIME);
                addFirePuff();
            }
            return;
        }
        case Enemy::ARMOR:
            damage = ARMOR_DAMAGE;
            break;
        case Enemy::BUTO:
            // The heavier damage is for the dash only; otherwise its touch costs 1.
            if (auto* buto = dynamic_cast<EnemyButo*>(enemy); buto != nullptr && buto->isAttackDash())
                damage = ARMOR_DAMAGE;
            break;
        default:
            break;
    }
    // Under water this replaces whatever push was chosen above with a gentle one to the side, away
    // from the enemy. The damage stays.
    if (hero->diving) push = engine::Vec2(enemyLeft ? DIVE_PUSH : -DIVE_PUSH, 0);
    hero->attackedBy(enemy, push, damage, true);
    enemy->closeAttack(hero);
    playSound("hit");
    engine::Vec2 mid = (enemy->getPosition() + hero->getPosition()) * 0.5f;
    addHit(mid.x, mid.y);
}

// The rate of 0 keeps that of the particle file. The puff emits for 0.2 seconds and is gone after
// 1.2.
void Level::addFirePuff() {
    addSmoke(hero->getPosition(), "particles/fire.plist", FIRE_PUFF_SCALE, 0, FIRE_PUFF_STOP, FIRE_PUFF_REMOVE);
}

void Level::addHit(float x, float y) {
    engine::Sprite* flash = frameSprite("hit.png");
    flash->setPosition(x, y);
    // One layer above the hero, so that the flash is not hidden by him.
    getStage()->addChild(flash, hero != nullptr ? hero->getLocalZOrder() + 1 : EFFECT_Z);
    getDelayer()->addDelay(HIT_FLASH_TIME, [flash, held = engine::retainShared(flash)]() { flash->removeFromParent(); }, -1);
}

void Level::addLavaBurn(float x, float y) {
    addSmoke(engine::Vec2(x, y), "particles/fire.plist", LAVA_BURN_SCALE, LAVA_BURN_RATE, LAVA_BURN_STOP,
             LAVA_BURN_REMOVE);
    playSound("lava_burn");
}

// Differs from addLavaBurn in showing smoke at normal size instead of fire at double size, and
// with a lower rate.
void Level::addLavaBurn2(float x, float y) {
    addSmoke(engine::Vec2(x, y), "particles/lava_smoke.plist", 1, SMOKE_RATE, LAVA_BURN_STOP, LAVA_BURN_REMOVE);
    playSound("lava_burn");
}

// Runs for each blow the shield stops. A shield with value 4 goes to 2.5, then 1, and breaks at
// the third blow.
void Level::shieldWorks() {
    Equipment* shield = getEquipment(Equipment::TYPE_SHIELD);
    if (shield == nullptr) return;
    shield->value -= SHIELD_WEAR;
    if (shield->value > 0) return;
    shield->value = 0;
    // The hero puts the shield down before the equipment is removed. The pointer taken above is
    // not used after the removal.
    if (hero != nullptr) hero->setUseShield(false, 0);
    removeEquipment(Equipment::TYPE_SHIELD);
    if (hero != nullptr) addShieldDebris(hero->getPositionX(), hero->getPositionY(), hero->getScaleX() < 0);
}

void Level::addShieldDebris(float x, float y, bool faceLeft) {
    struct Piece {
        const char* frame;
        engine::Vec2 offset;
    };
    const Piece pieces[] = {{"shield_d1.png", {-8.5f, -4}}, {"shield_d2.png", {0, 7}}, {"shield_d3.png", {9, -6}}};
    for (const Piece& piece : pieces) {
        float s = static_cast<float>(engine::random(SHIELD_DEBRIS_SPEED_MIN, SHIELD_DEBRIS_SPEED_MAX));
        // The pieces fly backwards, away from the blow: to the left for a hero facing right.
        if (!faceLeft) s = -s;
        // Starts at 400 to 700 sideways and 200 up, then turned by up to 60 degrees either way, so
        // the three pieces scatter.
        engine::Vec2 v = rotated(engine::Vec2(s, SHIELD_DEBRIS_UP),
                                 static_cast<float>(engine::random(-SHIELD_DEBRIS_TURN, SHIELD_DEBRIS_TURN)));
        auto* debris = new Debris(frameSprite(piece.frame), SHIELD_DEBRIS_LIFE_MIN, SHIELD_DEBRIS_LIFE_MAX);
        debris->setStaticCollision(false);
        debris->setGravityRatio(SHIELD_DEBRIS_GRAVITY);
        debris->setPosition(engine::Vec2(x, y) + piece.offset);
        addEntity(debris);
        debris->throwIt(v, static_cast<float>(engine::random(-SHIELD_DEBRIS_SPIN, SHIELD_DEBRIS_SPIN)));
    }
}

// A quake hurts only a hero standing on the ground. With a source he is thrown away from it,
// without one straight up, as on a landing just after the quake.
void Level::heroHitQuake(Entity* source) {
    if (hero == nullptr || !hero->isOnGround() || !hero->isAttackable()) return;
    float x = source == nullptr                                  ? 0
              : hero->getPositionX() > source->getPositionX() ? QUAKE_PUSH_X
                                                                : -QUAKE_PUSH_X;
    hero->attackedBy(nullptr, engine::Vec2(x, QUAKE_PUSH_Y), 1, false);
}

void Level::addAntiFlameIndicator() {
    // A second dose needs no second counter, since the running one reads the remaining time from
    // the hero at every tick.
    if (antiFlameIndicator != nullptr || hero == nullptr) return;
    AntiFlameCounter* counter = AntiFlameCounter::create(hero->antiFlameTime);
    antiFlameIndicator = counter;
    addOverlayChild(counter);
    if (itemCounters != nullptr) itemCounters->addItem(counter);
    counter->setCallback([this](engine::Node* node, int code, int) {
        // The counter may outlast the hero, so he is tested again at each tick.
        if (code != AntiFlameCounter::MSG_TICK || hero == nullptr) return;
        auto* self = static_cast<AntiFlameCounter*>(node);
        self->setTime(hero->antiFlameTime);
        if (hero->antiFlameTime > 0) return;
        if (itemCounters != nullptr) itemCounters->removeItem(self);
        // The counter is still running its own callback here, so it must not be destroyed at once.
        // It is taken off the item list first, and the pointer is cleared last so that a new dose
        // can create a new one.
        removeLater(self);
        if (antiFlameIndicator == self) antiFlameIndicator = nullptr;
    });
}

void Level::onHeroDie() { ++dieCount[mapFile]; }
