// Enemy messages, damage to enemies, projectiles and coin throws, bombs,
// explosions and dust.
//
// Everything here runs inside the world step (enemy steps, pair reports and
// the objects' own callbacks), so nothing is freed at once: objects leave
// through `removeEntity`, which the world carries out at the end of the step.
// Pooled shots and splashes are detached without clean-up so that they can
// be reused; the level's removal hook hands them back to their pools.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Classes/app/Util.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/Enemy10.h"
#include "Classes/enemies/Enemy1Laser.h"
#include "Classes/enemies/Enemy2HeadBomb.h"
#include "Classes/enemies/Enemy2Shoot.h"
#include "Classes/enemies/Enemy2ShootBullet.h"
#include "Classes/enemies/Enemy3.h"
#include "Classes/enemies/Enemy4.h"
#include "Classes/enemies/Enemy5.h"
#include "Classes/enemies/Enemy5Fire.h"
#include "Classes/enemies/Enemy5Weapon.h"
#include "Classes/enemies/Enemy8.h"
#include "Classes/enemies/EnemyButo.h"
#include "Classes/enemies/EnemyDive.h"
#include "Classes/enemies/EnemySkel.h"
#include "Classes/enemies/EnemyZombie.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroBomb.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/Level.h"
#include "Classes/objects/Bubble.h"
#include "Classes/objects/Bullet.h"
#include "Classes/objects/BulletLava.h"
#include "Classes/objects/BulletLavaSplash.h"
#include "Classes/objects/BulletSnow.h"
#include "Classes/objects/BulletToxic.h"
#include "Classes/objects/BulletToxicSplash.h"
#include "Classes/objects/BulletWater.h"
#include "Classes/objects/BulletWaterSplash.h"
#include "Classes/objects/Clam.h"
#include "Classes/objects/CoinBlue.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/Doll.h"
#include "Classes/objects/Dust.h"
#include "Classes/objects/FartBullet.h"
#include "Classes/objects/FireBullet.h"
#include "Classes/objects/FrozenBullet.h"
#include "Classes/objects/Gate.h"
#include "Classes/objects/Glue.h"
#include "Classes/objects/GlueBullet.h"
#include "Classes/objects/IceFloor.h"
#include "Classes/objects/IceKnife.h"
#include "Classes/objects/IceKnifeDebris.h"
#include "Classes/objects/Kame.h"
#include "Classes/objects/Knife.h"
#include "Classes/objects/KnifeBomb.h"
#include "Classes/objects/MurvelFly.h"
#include "Classes/objects/ParticleControl.h"
#include "Classes/objects/QuickSand.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/objects/Spider.h"
#include "Classes/objects/TNT.h"
#include "Classes/objects/WaterDeep.h"
#include "Classes/objects/WaterDropItem.h"
#include "Classes/ui/CoinCounter.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

namespace K = EntityType;

/// The game's own pi for its degree conversions and turns.
constexpr float GAME_PI = 3.14f;

// --- enemy messages -------------------------------------------------------------------------
constexpr int MSG_SUSTER_HEAD_OFF = 201;
constexpr int MSG_SUSTER_SHOOT = 301;
// A code has meaning only together with the enemy kind that sends it: 1001 is a fire breath from a
// Murvel, an ice knife from a snow monster, a theft from a Tuyul and a hand blow from a zombie. A
// new code must be free within its own kind, not across the whole list.
constexpr int MSG_MURVEL_FIRE_BREATH = 1001;
constexpr int MSG_MURVEL_LASER = 10001;
constexpr int MSG_KUNTI_MURVEL_FLY = 3001;
constexpr int MSG_KUNTI_KNIFE = 3002;
constexpr int MSG_KUNTI_TELEPORT_END = 3003;
constexpr int MSG_KUNTI_FREEZE = 3004;
// Has the same value as MSG_KUNTI_WALL_KNIFE_2. The two never meet, because `enemyListener`
// switches on the enemy kind before it compares these codes.
constexpr int MSG_KUNTI_KNIFE_BOMB = 4002;
constexpr int MSG_KUNTI_WALL_KNIFE_1 = 4001;
constexpr int MSG_KUNTI_WALL_KNIFE_2 = 4002;
constexpr int MSG_KUNTI_WALL_KNIFE_3 = 4003;
constexpr int MSG_SKELETON_THROW = 5001;
constexpr int MSG_SKELETON_FIRE_OUT = 6001;
constexpr int MSG_GENDRUWO_QUAKE = 6002;
constexpr int MSG_GENDRUWO_LANDING = 60001;
constexpr int MSG_SKELETON_BIG_LIGHT_ON = 7001;
constexpr int MSG_SKELETON_BIG_LIGHT_OFF = 7002;
constexpr int MSG_SKELETON_BIG_SLAM = 7003;
constexpr int MSG_SKELETON_BIG_FIRE = 7004;
constexpr int MSG_SNOW_MONSTER_ICE_KNIFE = 1001;
constexpr int MSG_SNOW_MONSTER_HAND_HIT = 1003;
constexpr int MSG_TUYUL_STEAL = 1001;
constexpr int MSG_BUTO_UP_ATTACK = 3001;
constexpr int MSG_BUTO_FART = 3002;
constexpr int MSG_MURVEL_DIVE_WATER = 12001;
constexpr int MSG_ZOMBIE_HAND = 1001;
constexpr int MSG_ZOMBIE_GLUE_1 = 1002;
constexpr int MSG_ZOMBIE_GLUE_3 = 1004;

/// Line-of-sight samples, px.
constexpr float LOS_STEP = 32;
// Added to the enemy's y to get the point its sight line starts from: most kinds look from 30 px
// above their position, the armor from 20 px below it.
constexpr float SIGHT_OFFSET_Y = 30;
constexpr float ARMOR_SIGHT_OFFSET_Y = -20;
constexpr float FLASH_SCALE = 3;
constexpr float FLASH_TIME = 3;
constexpr float SKELETON_FIRE_LIGHT = 4;
constexpr float SKELETON_BIG_LIGHT = 8;
constexpr float TRAPPED_LIFT = 5;
constexpr float BUBBLE_VX = 10;
constexpr float BUBBLE_VY_MIN = 20;
constexpr float BUBBLE_VY_MAX = 30;
constexpr float HEAD_BOMB_RAISE = 10;
constexpr float HEAD_BOMB_SHIFT = 25;
constexpr float HEAD_BOMB_SPEED = 400;
constexpr float SHOOT_OFFSET = 70;
constexpr float SHOOT_SPEED = 600;
constexpr const char* LASER_PARTICLES = "particles/fire.plist";
constexpr float LASER_PUSH = 400;
constexpr float LASER_DAMAGE = 1;
constexpr float LASER_BURST_SCALE = 3;
constexpr float LASER_BURST_STOP = 0.2f;
constexpr float LASER_BURST_LINGER = 1;
constexpr float MURVEL_FLY_SPEED = 400;
constexpr float KNIFE_SPEED = 500;
// Multiplies KNIFE_SPEED, so a knife bomb flies at 500 * 1.5 = 750 px/s.
constexpr float KNIFE_BOMB_FACTOR = 1.5f;
constexpr float KNIFE_START = 50;
constexpr float TELEPORT_RAISE = 10;
/// A teleporting Kunti is raised at most this many times out of a static.
constexpr int TELEPORT_RAISE_LIMIT = 200;
constexpr float FREEZE_OFFSET = 30;
constexpr float FREEZE_SPEED = 300;
constexpr float FIRE_BREATH_OFFSET = 40;
constexpr float FIRE_BREATH_SPEED = 500;
constexpr float WALL_KNIFE_SPEED = 500;
constexpr float WALL_DIVE_KNIFE_SPEED = 200;
// Radians, because `rotate` takes radians: 20 degrees with the game's pi, 20 * 3.14 / 180 =
// 0.3489.
constexpr float WALL_KNIFE_TURN = 0.34888887f;
constexpr float FIRE_OUT_DELAY = 1;
constexpr float QUAKE_AMPLITUDE = 95;
constexpr float LANDING_QUAKE_AMPLITUDE = 150;
constexpr float SLAM_QUAKE_AMPLITUDE = 80;
constexpr float QUAKE_TIME = 0.8f;
constexpr float BIG_FIRE_OFFSET_Y = -60;
constexpr float BIG_FIRE_SPEED = 600;
constexpr float BIG_FIRE_START_SIZE = 150;
constexpr float BIG_FIRE_END_SIZE = 32;
constexpr float ICE_KNIFE_OFFSET = 90;
constexpr float ICE_KNIFE_SPEED = 650;
constexpr float ICE_KNIFE_STAGGER = 20;
// Upper bound of the drawn bag index. A draw past the last bag item becomes a coin theft, so a
// fuller bag makes losing an item more likely.
constexpr int THEFT_DRAW_MAX = 8;
constexpr int THEFT_COINS_MIN = 20;
constexpr int THEFT_COINS_MAX = 50;
constexpr float SHADOW_FADE = 0.3f;
constexpr float SHADOW_LIFE = 0.4f;
constexpr float FART_SPEED_X = 300;
constexpr float FART_SPEED_Y = -50;
constexpr float ZOMBIE_PUSH_X = 600;
constexpr float ZOMBIE_PUSH_Y = 400;
constexpr float GLUE_OFFSET_X = 75;
constexpr float GLUE_OFFSET_Y = 30;
// One row per glue code, as {vx, vy}. The row index is the code minus MSG_ZOMBIE_GLUE_1, so the
// table needs a row for every code from GLUE_1 to GLUE_3.
constexpr float GLUE_SPEEDS[3][2] = {{600, 400}, {700, 600}, {800, 800}};

// --- damage to enemies ------------------------------------------------------------------------
constexpr float BULLET_PUSH_X = 400;
constexpr float BULLET_PUSH_Y = 300;
constexpr float LAVA_PUSH_X = 200;
constexpr float LAVA_PUSH_Y = 400;
constexpr float LAVA_DAMAGE = 100;
constexpr float KNIFE_PUSH_X = 400;
constexpr float KNIFE_PUSH_Y = 300;
constexpr float KAME_PUSH = 500;
constexpr float KAME_DAMAGE = 5;
constexpr float KAME_EXPLOSION = 0.6f;
constexpr float FLIP_CHECK_DELAY = 1.8f;
constexpr float SIDE_SPIKE_PUSH_X = 500;
constexpr float SIDE_SPIKE_PUSH_Y = 100;
constexpr float TOP_SPIKE_PUSH_Y = -100;
constexpr float FLOOR_SPIKE_PUSH_Y = 700;
constexpr float TRAP_SPIKE_PUSH_Y = 400;
constexpr float STICK_PUSH_X = 400;
constexpr float STICK_PUSH_Y = 300;
constexpr float SPEAR_FACTOR = 1.5f;
// The spear must reach more than this many px into an enemy before the enemy is taken off the list
// of those already struck.
constexpr float SPEAR_OVERLAP = 40;
constexpr float SPEAR_REHIT = 0.06f;
// Limit on the size of `stickHits`; once it is reached, `onStickHit` ignores further entities
// until the list shrinks.
constexpr size_t STICK_HITS_MAX = 3;

// --- coins, shots, bombs, effects -------------------------------------------------------------------
constexpr float COIN_THROW_SPEED = 500;
constexpr float COIN_SPREAD = 30;
constexpr float WALL_COIN_DRIFT = 100;
constexpr float DIVE_COIN_GRAVITY = 0.3f;
constexpr float DIVE_COIN_FALL = 100;
constexpr float BONE_OFFSET = 30;
constexpr float BOMB_GAP = 6;
constexpr float BOMB_DROP = 20;
constexpr float BOMB_SPEED = 600;
constexpr float BOMB_SPIN = 400;
constexpr float BOMB_EXPLOSION = 1.4f;
// The square of BOMB_FAR (256 * 256), so the reach test needs no square root. Change the two
// together, or the damage formula is fed distances it was not scaled for.
constexpr float BOMB_REACH_SQ = 65536;
constexpr float BOMB_NEAR = 128;
constexpr float BOMB_FAR = 256;
// Chosen with the near damage so that there is no jump at the border: at 128 px the formula gives
// (256 - 128) / 32 = 4, the same as BOMB_NEAR_DAMAGE.
constexpr float BOMB_FALLOFF = 32;
constexpr float BOMB_NEAR_DAMAGE = 4;
constexpr float BOMB_PUSH_UNIT = 200;
constexpr float BOMB_ABOVE = 64;
// Radians, about 45 degrees.
constexpr float BOMB_LAY_DOWN = 0.785f;
// Squared distances again: the hero is reached within 128 px and takes the heavier damage within
// 64 px.
constexpr float BOMB_HERO_REACH_SQ = 16384;
constexpr float BOMB_HERO_NEAR_SQ = 4096;
constexpr float BOMB_HERO_PUSH = 500;
constexpr int EXPLOSION_Z = 8;
constexpr float EXPLOSION_STOP = 1;
constexpr float EXPLOSION_FADE = 1;
constexpr float EXPLOSION_LIGHT = 4;
constexpr float EXPLOSION_LIGHT_TIME = 1;
constexpr float DUST_VARIANCE_MIN = 0.8f;
constexpr float DUST_VARIANCE_MAX = 1.2f;

// --- object messages ----------------------------------------------------------------------------------
constexpr int CLOD_DUST = 12;
constexpr float CLOD_DUST_SPEED = 200;
constexpr float CLOD_DUST_THIN = 3;
constexpr float CLOD_DUST_WIDE = 50;
/// A clod's throw (px/s): the usual one, one at a target more than 94 px
/// higher, and a lob at a target more than 158 px higher.
constexpr float CLOD_SPEED_X = 600;
constexpr float CLOD_SPEED_Y = 200;
constexpr float CLOD_HIGH = 94;
constexpr float CLOD_HIGH_SPEED_Y = 300;
constexpr float CLOD_LOB = 158;
constexpr float CLOD_LOB_SPEED_X = 500;
constexpr float CLOD_LOB_SPEED_Y = 360;
/// Degrees per second, turning the way of the throw.
constexpr float CLOD_SPIN = 1000;
constexpr float SPLASH_SPEED = 200;
constexpr float SPLASH_CONE = 45;
constexpr int SPLASH_Z = 2;
/// Splashes start up to this far (px) from the shot, on each axis.
constexpr float SPLASH_SCATTER = 4;
constexpr float GLUE_LIFE_MIN = 5;
constexpr float GLUE_LIFE_MAX = 7;
constexpr float HEAD_BOMB_EXPLOSION = 0.6f;
constexpr float KNIFE_BOMB_EXPLOSION = 1.7f;
constexpr float KNIFE_BOMB_RADIUS = 192;
constexpr float KNIFE_BOMB_MAX_DAMAGE = 3;
constexpr float KNIFE_BOMB_MIN_DAMAGE = 1;
constexpr float KNIFE_BOMB_NEAR = 64;
constexpr float KNIFE_BOMB_PUSH = 500;
// An int, unlike its neighbours, so that the random draw for the debris is made over whole
// numbers; the result is cast to float afterwards.
constexpr int ICE_DEBRIS_SPEED = 200;
constexpr float ICE_DEBRIS_OFFSETS[3][2] = {{18, 6}, {0, -5}, {-13, 6}};
constexpr float EXPLOSION_PUSH = 500;
constexpr int MSG_LASER_END = 0;

constexpr const char* FLASH_IMAGE = "images/char_light.png";
constexpr const char* FIRE_IMAGE = "images/burn.png";
constexpr const char* FIRE_PARTICLES = "particles/fire.plist";
constexpr const char* FROZEN_PARTICLES = "particles/frozen.plist";
constexpr const char* FART_PARTICLES = "particles/fart.plist";
constexpr const char* EXPLOSION_PARTICLES = "particles/explosion.plist";

// Plays nothing when there is no media map, so callers need no check of their own.
void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

// Gives null when the object is of another class, whatever kind code it carries. Each caller tests
// the result before using it.
template <typename T>
T* as(Entity* e) {
    return dynamic_cast<T*>(e);
}

// Facing is held in the sign of the x scale, which is why turning an enemy round means setting its
// scale to 1 or -1.
bool facesRight(const engine::Node* node) { return node->getScaleX() > 0; }

// A zero vector comes back as zero rather than dividing by its length. Callers that need a
// direction in every case have to test for that, as the nurse's shot does.
engine::Vec2 unit(const engine::Vec2& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length <= 0) return engine::Vec2(0, 0);
    return engine::Vec2(v.x / length, v.y / length);
}

// Turns counter-clockwise for positive angles, with y pointing up: (500, 0) turned by 20 degrees
// becomes about (470, 171).
engine::Vec2 rotate(const engine::Vec2& v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return engine::Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

float distance(const engine::Vec2& a, const engine::Vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

engine::Vec2 midpoint(const engine::Vec2& a, const engine::Vec2& b) {
    return engine::Vec2(a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2);
}

/// Throw angles (degrees) of n coins.
std::vector<float> coinAngles(int n) {
    // Up to three coins get a fixed, even fan. The vector holds exactly n angles, which lets
    // callers index it with their coin counter; for n of zero or less it is empty.
    switch (n) {
        case 1:
            return {0};
        case 2:
            return {-20, 20};
        case 3:
            return {0, -25, 25};
        default:
            break;
    }
    // Four coins or more are scattered at random within 30 degrees either side of straight up, so
    // two may fly almost together.
    std::vector<float> angles;
    for (int i = 0; i < n; ++i) angles.push_back(engine::random(-COIN_SPREAD, COIN_SPREAD));
    return angles;
}

// Starts from a straight upward throw and tilts it. A positive angle leans left: 20 degrees gives
// about (-171, 470).
engine::Vec2 coinThrow(float degrees) { return rotate(engine::Vec2(0, COIN_THROW_SPEED), degrees * GAME_PI / 180); }

/// Particles from a file, or empty ones when the file is missing, so that
/// the shot that carries them still flies.
engine::ParticleSystemQuad* makeParticles(const char* file) {
    // The second `create` may fail as well, so the result can still be null and every caller tests
    // it before placing the particles.
    engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::create(file);
    if (!particles) particles = engine::ParticleSystemQuad::create();
    if (particles) particles->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
    return particles;
}

}  // namespace

// --- enemy messages -------------------------------------------------------------------------------------------

void Level::earthQuake(bool openHitWindow, float amplitude) {
    // A quake that comes during another one replaces its strength and restarts the remaining time;
    // the two do not add up.
    quakeAmplitude = amplitude;
    quakeRemaining = QUAKE_TIME;
    // Without the hit window the clock keeps its value, so a quake made for show does not restart
    // the timing a landing has begun.
    if (openHitWindow) quakeClock = 0;
    playSound("quake");
}

namespace {

/// A short flash that lights an enemy in a dark map.
void flashEnemy(DarkLayer* darkLayer, Enemy* enemy) {
    // The light time below is set on the enemy even when an existing fire light is kept, so its
    // own timer runs in both cases.
    if (!darkLayer) return;
    enemy->setDarkLightTime(FLASH_TIME);
    // A fire light is kept as it is: a flash neither replaces it nor times it out.
    const DarkLayer::Light* kept = darkLayer->getLight(enemy);
    if (kept && !kept->isReplaceable()) return;
    DarkLayer::Light* light =
        darkLayer->addEntity(enemy, FLASH_SCALE, engine::Sprite::create(FLASH_IMAGE), false, nullptr);
    if (!light) return;
    // Marks this light as one a later flash may replace. `fireLight` marks its lights the other
    // way, and the test above relies on that difference.
    light->setReplaceable(true);
    light->setTimeout(FLASH_TIME);
}

// For lights that stay until they are taken away by hand. Being not replaceable, they survive a
// flash caused by a blow on the same enemy.
void fireLight(DarkLayer* darkLayer, Entity* e, float scale) {
    if (!darkLayer) return;
    DarkLayer::Light* light = darkLayer->addEntity(e, scale, engine::Sprite::create(FIRE_IMAGE), true, nullptr);
    if (light) light->setReplaceable(false);
}

// Sets no timeout: the light lasts until `onEntityRemoved` takes the entity out of the dark layer.
// Used for shots and bombs, whose life in the world ends it.
void steadyLight(DarkLayer* darkLayer, Entity* e) {
    if (!darkLayer) return;
    darkLayer->addEntity(e, FLASH_SCALE, engine::Sprite::create(FLASH_IMAGE), false, nullptr);
}

}  // namespace

// Runs two switches for each message: the first handles the codes shared by all kinds, the second
// those of one kind. Both work on `at`, the position when the message came, which stays the same
// even if a case moves the enemy.
void Level::enemyListener(Enemy* enemy, int code) {
    if (!enemy) return;
    const int kind = enemy->getEnemyType();
    const engine::Vec2 at = enemy->getPosition();

    switch (code) {
        // Ends in exactly one call, either `onSeeHero` or `onUnSeeHero`, whenever there is a hero.
        // The cheap box test comes first and the sampled line of sight runs only for a hero inside
        // the box.
        case Enemy::MSG_CHECK_HERO: {
            if (!hero) break;
            if (hero->isDied()) {
                enemy->onUnSeeHero();
                break;
            }
            // An enemy that is not yet activated uses its own set of limits, so the distance that
            // wakes it can differ from the one at which it keeps track of the hero.
            const bool awake = enemy->isActivated();
            const float yMin = awake ? enemy->getHeroRangeYMin() : enemy->getActivatedYMin();
            const float yPlus = awake ? enemy->getHeroRangeYPlus() : enemy->getActivatedYPlus();
            const float rangeX = awake ? enemy->getHeroRangeX() : enemy->getActivatedDist();
            // Bottom edge against bottom edge, so that a difference in height between the two
            // bodies does not count as standing higher or lower.
            const float dy = hero->getBottom() - enemy->getBottom();
            if (dy > yPlus || dy < yMin || std::fabs(hero->getPositionX() - at.x) > rangeX) {
                enemy->onUnSeeHero();
                break;
            }
            const engine::Vec2 target = hero->getPosition();
            bool seen = false;
            // A wall Kunti may sit with its centre inside a wall, where a single ray would be
            // blocked. It sees the hero if any ray from its centre, left edge or right edge is
            // clear.
            if (kind == Enemy::KUNTI_WALL) {
                const float half = enemy->getContentSize().width / 2;
                seen = isLOS(at, target, LOS_STEP, rangeX) ||
                       isLOS(engine::Vec2(at.x - half, at.y), target, LOS_STEP, rangeX) ||
                       isLOS(engine::Vec2(at.x + half, at.y), target, LOS_STEP, rangeX);
            } else {
                const float lift = kind == Enemy::ARMOR ? ARMOR_SIGHT_OFFSET_Y : SIGHT_OFFSET_Y;
                seen = isLOS(engine::Vec2(at.x, at.y + lift), target, LOS_STEP, rangeX);
            }
            if (seen)
                enemy->onSeeHero(hero, hero->isAttackable());
            else
                enemy->onUnSeeHero();
            break;
        }
        case Enemy::MSG_REMOVE: {
            // These kinds report their death but remain in the world after it. Their coins and
            // `onEnemyDied` are still handled below like those of the others.
            const bool stays = kind == Enemy::GENDRUWO || kind == Enemy::SKELETON_BIG || kind == Enemy::MURVEL_BOSS ||
                               kind == Enemy::BUTO || kind == Enemy::MURVEL_DIVE || kind == Enemy::ZOMBIE;
            // A beam never outlives its ghost's place in the world.
            if (kind == Enemy::MURVEL_LASER)
                if (auto* laserGhost = dynamic_cast<Enemy1Laser*>(enemy)) laserGhost->stopLaser();
            // The removal is only queued, so the enemy can still be read on the next lines for its
            // coins and by `onEnemyDied`.
            if (!stays) removeEntity(enemy, true);
            // `enemyThrowCoin` clears this flag, so an enemy that already paid through
            // MSG_DROP_COINS does not pay again when it is removed.
            if (enemy->isHaveCoin()) enemyThrowCoin(enemy);
            onEnemyDied(enemy);
            break;
        }
        case Enemy::MSG_CLOSE_ATTACK:
        case Enemy::MSG_SHOW_IN_DARK:
            flashEnemy(darkLayer, enemy);
            break;
        case Enemy::MSG_ATTACKED:
            flashEnemy(darkLayer, enemy);
            onEnemyAttacked(enemy);
            break;
        case Enemy::MSG_DROP_COINS:
            if (enemy->isHaveCoin()) enemyThrowCoin(enemy);
            break;
        case Enemy::MSG_ACTIVATED:
            // Paired with MSG_DEACTIVATED below, which takes the light away. Being not
            // replaceable, it is not swapped for a short flash when the skeleton is hit.
            if (kind == Enemy::SKELETON_FIRE) fireLight(darkLayer, enemy, SKELETON_FIRE_LIGHT);
            onEnemyActivated(enemy);
            break;
        case Enemy::MSG_DEACTIVATED:
            if (kind == Enemy::SKELETON_FIRE && darkLayer) darkLayer->removeEntity(enemy);
            break;
        case Enemy::MSG_TRAPPED:
            // A copy: taking the enemy out may change the sand's own lists.
            for (QuickSand* sand : std::vector<QuickSand*>(quicksands)) {
                // Only a zone that actually held the enemy lifts it. The enemy is set with its
                // bottom 5 px above the sand: with the top at 100 and a height of 80 its centre
                // goes to 145, clear of the zone it has just left.
                if (sand->removeEntity(enemy))
                    enemy->setPositionY(sand->getTop() + enemy->getContentSize().height / 2 + TRAPPED_LIFT);
            }
            break;
        case Enemy::MSG_BUBBLE:
            addBubble(
                at, engine::Vec2(engine::random(-BUBBLE_VX, BUBBLE_VX), engine::random(BUBBLE_VY_MIN, BUBBLE_VY_MAX)));
            break;
        default:
            break;
    }

    // Read after the shared codes, so a change of facing made by the calls above is already in it.
    const bool right = facesRight(enemy);
    switch (kind) {
        case Enemy::SUSTER:
        case Enemy::SUSTER_SKATE:
        case Enemy::SUSTER_SHOOT:
            // The head flies off towards the hero. With no hero, or with the hero at exactly the
            // same x, it goes left.
            if (code == MSG_SUSTER_HEAD_OFF) {
                auto* bomb = new Enemy2HeadBomb();
                bomb->setPosition(at.x, at.y + HEAD_BOMB_RAISE);
                addEntity(bomb);
                const float way = hero && hero->getPositionX() > at.x ? 1.0f : -1.0f;
                // The 25 px shift is applied after the bomb has entered the world, and moves it
                // out of the nurse's middle in the direction it will roll.
                bomb->setPositionX(bomb->getPositionX() + way * HEAD_BOMB_SHIFT);
                bomb->setV(way * HEAD_BOMB_SPEED, 0);
                bomb->setCallback([this](Entity* e, int c) { onHeadBombMessage(e, c); });
                steadyLight(darkLayer, bomb);
                playSound("enemy2_bomb");
            } else if (code == MSG_SUSTER_SHOOT && kind == Enemy::SUSTER_SHOOT) {
                auto* shooter = dynamic_cast<Enemy2Shoot*>(enemy);
                if (!shooter) break;
                // The muzzle follows the ground's slope; the shot goes where
                // the hero stood when the nurse decided to shoot.
                const engine::Vec2 start =
                    at + rotate(engine::Vec2(right ? SHOOT_OFFSET : -SHOOT_OFFSET, 0), shooter->getSlope());
                auto* shot = new Enemy2ShootBullet();
                shot->setPosition(start);
                addEntity(shot);
                // The target was stored by the shooter earlier, so a hero who moves in the
                // meantime can step out of the line. If the target lies exactly on the muzzle
                // there is no direction, and the shot goes the way the nurse faces.
                engine::Vec2 dir = unit(shooter->getShootTarget() - start);
                if (dir.x == 0 && dir.y == 0) dir = engine::Vec2(right ? 1.0f : -1.0f, 0);
                shot->setV(dir * SHOOT_SPEED);
            }
            break;
        case Enemy::KUNTI:
            if (code == MSG_KUNTI_MURVEL_FLY) {
                auto* fly = new MurvelFly();
                fly->setPosition(at);
                addEntity(fly);
                fly->launch(engine::Vec2(right ? MURVEL_FLY_SPEED : -MURVEL_FLY_SPEED, 0));
                // Code 1 from the fly ends it. `onEnemyHit` calls the same handler directly when
                // the fly strikes a Kunti.
                fly->setCallback([this](Entity* e, int c) { onMurvelFlyMessage(e, c); });
            } else if (code == MSG_KUNTI_KNIFE || code == MSG_KUNTI_KNIFE_BOMB) {
                // Aimed at where the hero is now, not along the facing, so the knife may fly at
                // any angle. The facing serves only when there is no hero.
                const engine::Vec2 dir = hero ? unit(hero->getPosition() - at) : engine::Vec2(right ? 1.0f : -1.0f, 0);
                Knife* knife = nullptr;
                if (code == MSG_KUNTI_KNIFE) {
                    knife = new Knife(enemy, dir * KNIFE_SPEED);
                } else {
                    auto* bomb = new KnifeBomb(enemy, dir * (KNIFE_SPEED * KNIFE_BOMB_FACTOR));
                    // The callback is set while the pointer still has the bomb's own type. A plain
                    // knife gets none here, and both then share the placing and adding below.
                    bomb->setCallback([this](Entity* e, int c) { onKnifeBombMessage(e, c); });
                    knife = bomb;
                }
                // Starts 50 px along the flight, away from the thrower's centre.
                knife->setPosition(at + dir * KNIFE_START);
                addEntity(knife);
                playSound("enemy3_knife");
            } else if (code == MSG_KUNTI_TELEPORT_END) {
                // A teleport can end inside solid ground, so the Kunti is lifted 10 px at a time
                // until it is free. The limit bounds the climb to 2000 px and keeps the loop
                // finite where everything above is solid.
                for (int i = 0; i < TELEPORT_RAISE_LIMIT && isEntityHitStatic(enemy); ++i)
                    enemy->setPositionY(enemy->getPositionY() + TELEPORT_RAISE);
            } else if (code == MSG_KUNTI_FREEZE) {
                // The cloud is a node of its own beside the shot, which is handed the pointer to
                // it. Without particles the shot is made all the same, with null.
                engine::ParticleSystemQuad* particles = makeParticles(FROZEN_PARTICLES);
                if (particles) {
                    particles->setPosition(at);
                    addChild(particles);
                }
                auto* shot = new FrozenBullet(particles);
                shot->setPosition(at.x + (right ? FREEZE_OFFSET : -FREEZE_OFFSET), at.y);
                addEntity(shot);
                shot->setV(right ? FREEZE_SPEED : -FREEZE_SPEED, 0);
                playSound("enemy3_freeze");
            }
            break;
        case Enemy::MURVEL:
        // Both kinds share the fire breath. The beam needs the laser kind, which is tested again
        // in its own branch.
        case Enemy::MURVEL_LASER:
            if (code == MSG_MURVEL_FIRE_BREATH) {
                addFireBullet(engine::Vec2(at.x + (right ? FIRE_BREATH_OFFSET : -FIRE_BREATH_OFFSET), at.y),
                              right ? FIRE_BREATH_SPEED : -FIRE_BREATH_SPEED);
            } else if (code == MSG_MURVEL_LASER && kind == Enemy::MURVEL_LASER) {
                // A failed cast arrives as null, and `addLaser` returns on null.
                addLaser(dynamic_cast<Enemy1Laser*>(enemy));
            }
            break;
        case Enemy::KUNTI_WALL:
        case Enemy::KUNTI_WALL_DIVE:
            // The three codes make a fan: the first knife is turned 20 degrees counter-clockwise,
            // the second flies straight at the hero, the third is turned 20 degrees the other way.
            if (code == MSG_KUNTI_WALL_KNIFE_1 || code == MSG_KUNTI_WALL_KNIFE_2 || code == MSG_KUNTI_WALL_KNIFE_3) {
                const float speed = kind == Enemy::KUNTI_WALL ? WALL_KNIFE_SPEED : WALL_DIVE_KNIFE_SPEED;
                engine::Vec2 v =
                    (hero ? unit(hero->getPosition() - at) : engine::Vec2(right ? 1.0f : -1.0f, 0)) * speed;
                if (code == MSG_KUNTI_WALL_KNIFE_1) v = rotate(v, WALL_KNIFE_TURN);
                if (code == MSG_KUNTI_WALL_KNIFE_3) v = rotate(v, -WALL_KNIFE_TURN);
                auto* knife = new Knife(enemy, v);
                // The start is taken from the velocity after the turn, and `unit` drops the speed,
                // so both kinds start their knives 50 px out although one throws at 500 and the
                // other at 200.
                knife->setPosition(at + unit(v) * KNIFE_START);
                addEntity(knife);
                // A Kunti in a wall may start a knife inside solid ground. The removal waits for
                // the end of the step, so the knife is hidden at once to keep it from being seen
                // meanwhile.
                if (isEntityHitStatic(knife)) {
                    knife->setVisible(false);
                    removeEntity(knife, true);
                }
                playSound("enemy3_knife");
            }
            break;
        case Enemy::SKELETON:
        case Enemy::SKELETON_FIRE:
            if (code == MSG_SKELETON_THROW) {
                enemy5Throw(dynamic_cast<Enemy5*>(enemy));
            } else if (code == MSG_SKELETON_FIRE_OUT) {
                // The delayer may outlive the enemy's place in the world: the
                // entry holds it, and gives it back also when it is dropped unrun.
                getDelayer()->addDelay(
                    FIRE_OUT_DELAY,
                    [this, held = engine::retainShared(enemy)]() {
                        // The layer is read when the entry runs, not captured when it is queued,
                        // so a layer that has gone by then is simply skipped.
                        if (darkLayer) darkLayer->removeEntity(held.get());
                    },
                    -1);
            }
            break;
        case Enemy::GENDRUWO:
            if (code == MSG_GENDRUWO_QUAKE) {
                earthQuake(false, QUAKE_AMPLITUDE);
            } else if (code == MSG_GENDRUWO_LANDING) {
                // A landing differs from the plain quake above in three ways: it is stronger, it
                // opens the hit window, and it tests the hero at once.
                earthQuake(true, LANDING_QUAKE_AMPLITUDE);
                heroHitQuake(enemy);
            }
            break;
        case Enemy::KUYANG:
            break;
        case Enemy::SKELETON_BIG:
            if (code == MSG_SKELETON_BIG_LIGHT_ON) {
                fireLight(darkLayer, enemy, SKELETON_BIG_LIGHT);
            } else if (code == MSG_SKELETON_BIG_LIGHT_OFF) {
                if (darkLayer) darkLayer->removeEntity(enemy);
            } else if (code == MSG_SKELETON_BIG_SLAM) {
                Entity* left = nullptr;
                Entity* rightHand = nullptr;
                // Both pointers stay null when the cast fails, and a missing hand counts as not
                // touching anything.
                if (auto* skel = dynamic_cast<EnemySkel*>(enemy)) skel->getHands(left, rightHand);
                // The ground shakes only if a hand really meets something solid, so a slam through
                // empty air makes no quake.
                if ((left && isEntityHitStatic(left)) || (rightHand && isEntityHitStatic(rightHand)))
                    earthQuake(false, SLAM_QUAKE_AMPLITUDE);
            } else if (code == MSG_SKELETON_BIG_FIRE) {
                // An ordinary fireball with its flame enlarged afterwards. That is what the return
                // value of `addFireBullet` is for, and the flame is tested because the ball may
                // have been made without one.
                FireBullet* bullet = addFireBullet(engine::Vec2(at.x, at.y + BIG_FIRE_OFFSET_Y),
                                                   right ? BIG_FIRE_SPEED : -BIG_FIRE_SPEED);
                if (bullet && bullet->getParticle()) {
                    bullet->getParticle()->setStartSize(BIG_FIRE_START_SIZE);
                    bullet->getParticle()->setEndSize(BIG_FIRE_END_SIZE);
                }
            }
            break;
        case Enemy::SNOW_MONSTER:
            if (code == MSG_SNOW_MONSTER_ICE_KNIFE) {
                int k = 0;
                // Cycles the throwing height with the monster's knife count: remainder 0 throws
                // level, 1 throws 20 px lower, 2 throws 20 px higher, so the same jump or crouch
                // does not dodge every knife.
                if (auto* monster = dynamic_cast<Enemy8*>(enemy)) k = monster->getKnivesCount() % 3;
                engine::Vec2 start(at.x + (right ? ICE_KNIFE_OFFSET : -ICE_KNIFE_OFFSET), at.y);
                if (k == 1) start.y -= ICE_KNIFE_STAGGER;
                if (k == 2) start.y += ICE_KNIFE_STAGGER;
                throwIceKnife(start, engine::Vec2(right ? ICE_KNIFE_SPEED : -ICE_KNIFE_SPEED, 0));
            } else if (code == MSG_SNOW_MONSTER_HAND_HIT) {
                // No reach test is made here: the message itself says the hand has met the hero,
                // and only the hero's being attackable is checked.
                if (hero && hero->isAttackable()) {
                    hero->attackedBy(enemy, engine::Vec2(0, 0), 1, true);
                    playSound("hit");
                    const engine::Vec2 spark = midpoint(at, hero->getPosition());
                    addHit(spark.x, spark.y);
                }
            }
            break;
        case Enemy::TUYUL:
            if (code == MSG_TUYUL_STEAL) {
                auto* thief = dynamic_cast<Enemy10*>(enemy);
                // The number is tried as a position in the bag. With three items, draws 0 to 2
                // point at an item and anything higher falls through to the coins.
                const int i = engine::random(0, THEFT_DRAW_MAX);
                bool tookItem = false;
                if (i < static_cast<int>(bagItems.size())) {
                    const int id = bagItems[static_cast<size_t>(i)].id;
                    // Vases cannot be stolen. A draw that lands on one takes coins instead of
                    // trying another item.
                    if (id < PickableItem::VASE_1 || id > PickableItem::VASE_6) {
                        const PickableData taken = removeItemPos(i);
                        tookItem = true;
                        if (thief) thief->onStoleItem(taken);
                    }
                }
                if (!tookItem) {
                    const int n = engine::random(THEFT_COINS_MIN, THEFT_COINS_MAX);
                    // Limits the loss to what is there, which keeps the balance from going below
                    // zero: with 15 coins and a draw of 30, 15 are taken.
                    const int stolen = std::min(n, coinBalance);
                    coinBalance -= stolen;
                    // Held at zero separately, because the balance can be larger than the coins
                    // counted for this level, and so can the theft.
                    levelCoins = std::max(0, levelCoins - stolen);
                    // All of the balance when it holds fewer than drawn.
                    if (stolen > 0) {
                        reportEvent("coins -" + std::to_string(stolen) + " stolen, balance " +
                                    std::to_string(coinBalance));
                    }
                    if (coinCounter) coinCounter->countTo(coinBalance);
                    if (thief) thief->onStoleCoins();
                }
            }
            break;
        case Enemy::BUTO:
            if (code == MSG_BUTO_UP_ATTACK) {
                auto* buto = dynamic_cast<EnemyButo*>(enemy);
                engine::Sprite* shadow = buto ? buto->getShadow() : nullptr;
                // The shadow is one reusable sprite owned by the Buto. While an earlier one is
                // still shown, a new attack leaves it alone, since a node that has a parent cannot
                // be added again.
                if (shadow && !shadow->getParent()) {
                    shadow->setScaleX(enemy->getScaleX());
                    shadow->setPosition(at);
                    // The last fade left the sprite invisible, so it must be made opaque again
                    // before the next one.
                    shadow->setOpacity(255);
                    addChild(shadow);
                    // The fade takes 0.3 s and the sprite is taken off after 0.4 s, so it is
                    // already invisible when it goes.
                    shadow->runAction(engine::FadeOut::create(SHADOW_FADE));
                    // Held by the step: a level that goes first lets it go.
                    getDelayer()->addDelay(
                        SHADOW_LIFE, [held = engine::retainShared(shadow)]() { held->removeFromParent(); }, -1);
                }
            } else if (code == MSG_BUTO_FART) {
                engine::ParticleSystemQuad* particles = makeParticles(FART_PARTICLES);
                if (particles) {
                    particles->setPosition(at);
                    addChild(particles);
                }
                auto* shot = new FartBullet(particles);
                shot->setPosition(at);
                addEntity(shot);
                shot->setV(right ? FART_SPEED_X : -FART_SPEED_X, FART_SPEED_Y);
            }
            break;
        case Enemy::MURVEL_DIVE:
            if (code == MSG_MURVEL_DIVE_WATER) {
                // Stays null when no deep water touches the diver, and that null is passed on too:
                // the diver learns in the same way that it is out of the water.
                WaterDeep* water = nullptr;
                for (Entity* e : getEntityList()) {
                    if (e->getType() != K::WATER_DEEP || !isCollided(e, enemy)) continue;
                    water = as<WaterDeep>(e);
                    if (water) break;
                }
                if (auto* diver = dynamic_cast<EnemyDive*>(enemy)) diver->setInDeepWater(water);
            }
            break;
        case Enemy::ZOMBIE:
            if (code == MSG_ZOMBIE_HAND) {
                auto* zombie = dynamic_cast<EnemyZombie*>(enemy);
                Entity* hand = zombie ? zombie->getHand() : nullptr;
                // The hand's own box decides the hit, not the body, so a hero close to the zombie
                // but clear of its hand is spared.
                if (hero && hero->isAttackable() && hand && isCollided(hand, hero)) {
                    hero->attackedBy(enemy, engine::Vec2(right ? ZOMBIE_PUSH_X : -ZOMBIE_PUSH_X, ZOMBIE_PUSH_Y), 2,
                                     true);
                    const engine::Vec2 spark = midpoint(at, hero->getPosition());
                    addHit(spark.x, spark.y);
                    playSound("hit");
                }
            } else if (code >= MSG_ZOMBIE_GLUE_1 && code <= MSG_ZOMBIE_GLUE_3) {
                // The code picks the row: MSG_ZOMBIE_GLUE_1 + 1 gives row 1, {700, 600}. Higher
                // codes throw faster and steeper.
                const float* speed = GLUE_SPEEDS[code - MSG_ZOMBIE_GLUE_1];
                auto* ball = new GlueBullet();
                ball->setPosition(at.x + (right ? GLUE_OFFSET_X : -GLUE_OFFSET_X), at.y + GLUE_OFFSET_Y);
                ball->setV(right ? speed[0] : -speed[0], speed[1]);
                addEntity(ball);
                ball->setCallback([this](Entity* e, int c) { onGlueBulletMessage(e, c); });
            }
            break;
        default:
            break;
    }
}

// --- damage to enemies -------------------------------------------------------------------------------------------

void Level::onEnemyHit(Enemy* enemy, Entity* other) {
    // The counterpart's kind selects the rule. Calls come from `onCollided` for touching pairs and
    // from `checkSandCollision` for quicksand, and the same pair may be reported on many steps, so
    // each case must stand being repeated.
    if (!enemy || !other) return;
    const int kind = enemy->getEnemyType();
    const engine::Vec2 at = enemy->getPosition();
    switch (other->getType()) {
        case K::BULLET: {
            auto* bullet = as<Bullet>(other);
            // Shots from the enemies' side pass through other enemies without effect.
            if (!bullet || !bullet->isHeroSide()) break;
            if (kind == Enemy::KUNTI) {
                auto* kunti = dynamic_cast<Enemy3*>(enemy);
                // A false answer ends the matter: the Kunti takes no damage and the bullet is not
                // exploded, so it flies on.
                if (kunti && !kunti->onRegularHit(bullet)) break;
            } else if (kind == Enemy::KUNTI_WALL) {
                // A bullet does no damage to a wall Kunti. It is told of the hit, and the bullet
                // carries on.
                if (auto* ghost = dynamic_cast<Enemy4*>(enemy)) ghost->onRegularHit();
                break;
            }
            const engine::Vec2 push(bullet->getLastV().x < 0 ? -BULLET_PUSH_X : BULLET_PUSH_X, BULLET_PUSH_Y);
            // The bullet is spent only when the blow is accepted. An enemy that refuses it, for
            // instance one not attackable just now, leaves the bullet in flight.
            if (enemy->attackedBy(bullet, push, bullet->getDamage(), bullet->getPosition())) {
                // Tested after the attack, so an enemy burns only if a lava shot finds or leaves
                // it dead.
                if (enemy->hasDied() && bullet->getBulletType() == BulletType::LAVA) enemy->burn(true);
                bullet->explode();
            }
            break;
        }
        case K::LAVA: {
            const engine::Vec2 push(enemy->getLastV().x < 0 ? -LAVA_PUSH_X : LAVA_PUSH_X, LAVA_PUSH_Y);
            enemy->attackedBy(other, push, LAVA_DAMAGE, engine::Vec2(0, 0));
            // Burning does not depend on the result of the attack, unlike with a lava bullet.
            enemy->burn(true);
            if (enemy->isInView()) addLavaBurn(at.x, at.y);
            break;
        }
        case K::MURVEL_FLY: {
            if (kind != Enemy::KUNTI) break;
            auto* fly = as<MurvelFly>(other);
            auto* kunti = dynamic_cast<Enemy3*>(enemy);
            // In its first second a ghost passes the Kunti that sent it.
            if (!fly || !kunti || !fly->enableHitOwner()) break;
            // The Kunti decides whether the fly counts. If it says no, the fly is neither removed
            // nor does it do damage.
            if (!kunti->hitByMurvelFly()) break;
            // Queues the fly's removal by the same path as its own message. The fly is still in
            // memory for the attack on the next line.
            onMurvelFlyMessage(fly, 1);
            enemy->attackedBy(fly, engine::Vec2(0, 0), 1, engine::Vec2(0, 0));
            break;
        }
        case K::KNIFE: {
            auto* knife = as<Knife>(other);
            // On the way out a knife passes every enemy, its thrower included; it becomes
            // dangerous to them once it has been turned back.
            if (!knife || !knife->isOnWayBack()) break;
            const engine::Vec2 push(knife->getV().x > 0 ? KNIFE_PUSH_X : -KNIFE_PUSH_X, KNIFE_PUSH_Y);
            if (enemy->attackedBy(knife, push, 1, engine::Vec2(0, 0))) {
                const engine::Vec2 spark = midpoint(at, knife->getPosition());
                addHit(spark.x, spark.y);
            }
            // The knife goes even if the enemy refused the damage; only the spark depends on the
            // hit.
            removeEntity(knife, true);
            break;
        }
        case K::KAME: {
            auto* kame = as<Kame>(other);
            // The direction is read from the entity itself, so the push and damage work without
            // the cast. The cast object is needed only to be told of its hit.
            const engine::Vec2 push(other->getV().x > 0 ? KAME_PUSH : -KAME_PUSH, KAME_PUSH);
            if (enemy->attackedBy(other, push, KAME_DAMAGE, engine::Vec2(0, 0))) {
                if (kame) kame->hitTarget(1);
                addExplosion(other->getPositionX(), other->getPositionY(), KAME_EXPLOSION);
            }
            break;
        }
        case K::ENEMY_FLIP: {
            if (!enemy->allowFlip() || kind == Enemy::MURVEL_BOSS || kind == Enemy::TUYUL) break;
            const bool right = facesRight(enemy);
            const float vx = enemy->getV().x;
            // The speed is cleared with the turn, so the enemy does not keep sliding backwards
            // past the marker. It also makes the speed tests below fail for a second marker
            // touched before it moves again.
            auto turn = [enemy](bool toRight) {
                enemy->setScaleX(toRight ? 1 : -1);
                enemy->setVX(0);
            };
            // The tag says which walkers a marker turns: 2 those going right, 1 those going left,
            // 0 both.
            switch (other->getTag()) {
                case 0:
                    // A two-way marker must lie ahead of the walker: with the enemy's left edge at
                    // 100, a marker starting at 120 turns it and one starting at 90 does not. This
                    // lets it walk away from a marker it still overlaps.
                    if (right && vx > 0 && other->getLeft() > enemy->getLeft())
                        turn(false);
                    else if (!right && vx < 0 && other->getRight() < enemy->getRight())
                        turn(true);
                    break;
                case 2:
                    if (right && vx > 0) turn(false);
                    break;
                case 1:
                    if (!right && vx < 0) turn(true);
                    break;
                default:
                    break;
            }
            // Puts off the next look for the hero, so that an enemy is not drawn straight back
            // over the marker by a hero on the other side.
            enemy->setNextCheckHero(FLIP_CHECK_DELAY);
            break;
        }
        case K::QUICKSAND: {
            auto* sand = as<QuickSand>(other);
            // The sand's answer decides: only an enemy it takes in is stopped and marked as
            // trapped.
            if (sand && sand->addEntity(enemy)) {
                enemy->setVX(0);
                enemy->setTrapped();
            }
            break;
        }
        case K::HERO_BOMB: {
            auto* bomb = as<HeroBomb>(other);
            // A bomb of the enemies' own side does not go off against them.
            if (bomb && !bomb->isEnemySide()) bomb->explode();
            break;
        }
        case K::SPIKE: {
            if (!enemy->isAttackable()) break;
            engine::Vec2 push;
            engine::Vec2 spark;
            float damage = 1;
            // The tag gives the side the spikes point to: 2 right, 1 left, 3 down, anything else
            // up. The push follows that side and the spark is put on the enemy's edge that meets
            // the points.
            switch (other->getTag()) {
                case 2:
                    // An enemy whose centre is behind the points is not hurt. The `return` leaves
                    // before the spark and the attack.
                    if (at.x < other->getPositionX()) return;
                    push = engine::Vec2(SIDE_SPIKE_PUSH_X, SIDE_SPIKE_PUSH_Y);
                    spark = engine::Vec2(enemy->getLeft(), at.y);
                    break;
                case 1:
                    if (at.x > other->getPositionX()) return;
                    push = engine::Vec2(-SIDE_SPIKE_PUSH_X, SIDE_SPIKE_PUSH_Y);
                    spark = engine::Vec2(enemy->getRight(), at.y);
                    break;
                case 3:
                    push = engine::Vec2(0, TOP_SPIKE_PUSH_Y);
                    spark = engine::Vec2(at.x, enemy->getTop());
                    break;
                default:
                    push = engine::Vec2(0, FLOOR_SPIKE_PUSH_Y);
                    spark = engine::Vec2(at.x, enemy->getBottom());
                    // Floor spikes hurt twice as much as the side and ceiling ones.
                    damage = 2;
                    break;
            }
            addHit(spark.x, spark.y);
            if (enemy->attackedBy(other, push, damage, engine::Vec2(0, 0)) && enemy->isInView()) playSound("hit");
            break;
        }
        case K::ICE_FLOOR:
            // The floor keeps its own list of those standing on it; `onEntityRemoved` takes an
            // enemy out of it when the enemy leaves the world.
            if (auto* floor = as<IceFloor>(other)) floor->addEntity(enemy);
            break;
        case K::TRAP_SPIKE:
            if (!enemy->isAttackable()) break;
            addHit(at.x, enemy->getBottom());
            if (enemy->attackedBy(other, engine::Vec2(0, TRAP_SPIKE_PUSH_Y), 2, engine::Vec2(0, 0)) &&
                enemy->isInView())
                playSound("hit");
            break;
        default:
            break;
    }
}

void Level::onStickHit(Entity* entity) {
    if (!entity || !hero) return;
    const int weapon = hero->getWeaponType();
    float damage = 1;
    // Damage by weapon: 3 for the sword, 2 for the racket and the metal pipe, 1 for everything
    // else.
    if (weapon == Weapon::RACKET || weapon == Weapon::METAL_PIPE) damage = 2;
    if (weapon == Weapon::SWORD) damage = 3;
    // The racket is the weapon that gets round the special defences below: with it, neither the
    // Kunti nor the wall Kunti is asked about a regular hit.
    const bool regular = weapon != Weapon::RACKET;

    if (stickHits.size() >= STICK_HITS_MAX) return;
    // A touching pair is reported step after step. This list is what makes one stroke count once
    // for each entity.
    if (std::find(stickHits.begin(), stickHits.end(), entity) != stickHits.end()) return;
    // An entity takes its place in the list before its kind is looked at, so one that turns out
    // not to be attackable is not tried again while it is listed.
    stickHits.push_back(entity);

    // With no stick object the hero stands in, so the blow still has an attacker and a place.
    Entity* stick = heroStick ? static_cast<Entity*>(heroStick) : static_cast<Entity*>(hero);
    const engine::Vec2 stickAt = stick->getPosition();
    auto sparkAt = [this, &stickAt](Entity* target) {
        // Half way between stick and target across, but at the stick's height, so the spark shows
        // where the stroke went and not at the target's centre.
        addHit(stickAt.x + (target->getPositionX() - stickAt.x) / 2, stickAt.y);
    };

    switch (entity->getType()) {
        case K::ENEMY: {
            auto* enemy = as<Enemy>(entity);
            if (!enemy || !enemy->isAttackable()) break;
            const int kind = enemy->getEnemyType();
            engine::Vec2 push(enemy->getPositionX() < hero->getPositionX() ? -STICK_PUSH_X : STICK_PUSH_X,
                              STICK_PUSH_Y);
            // Negative means that the spear rule below did not apply and the enemy's own timing
            // after a hit is left as it is.
            float notAttackable = -1;
            if (weapon == Weapon::SPEAR) {
                push.x *= SPEAR_FACTOR;
                // How far the spear has gone into the enemy, measured from the side the enemy is
                // on. With the enemy's left edge at 150 and the spear's tip at 200 it is 50, which
                // is over the limit of 40.
                float overlap = -1;
                if (enemy->getRight() > hero->getPositionX())
                    overlap = stick->getRight() - enemy->getLeft();
                else if (enemy->getLeft() < hero->getPositionX())
                    overlap = enemy->getRight() - stick->getLeft();
                if (overlap > SPEAR_OVERLAP) {
                    // Taking the enemy off the list lets a deep thrust hit it again on a later
                    // report. A hit that lands then sets the short 0.06 pause instead of leaving
                    // the enemy's usual one.
                    Util::removeFromVector(stickHits, entity);
                    notAttackable = SPEAR_REHIT;
                }
            }
            // These kinds are pushed along the ground and never lifted by a stroke.
            if (kind == Enemy::SUSTER || kind == Enemy::SUSTER_SKATE || kind == Enemy::SUSTER_SHOOT ||
                kind == Enemy::GENDRUWO)
                push.y = 0;
            if (regular) {
                if (kind == Enemy::KUNTI) {
                    auto* kunti = dynamic_cast<Enemy3*>(enemy);
                    // As with bullets, a false answer from the Kunti ends the stroke without
                    // damage, spark or sound.
                    if (kunti && !kunti->onRegularHit(hero)) break;
                } else if (kind == Enemy::KUNTI_WALL) {
                    if (auto* ghost = dynamic_cast<Enemy4*>(enemy)) ghost->onRegularHit();
                } else if (kind == Enemy::SKELETON_SWORD) {
                    // The sword skeleton shows a spark even when it refuses the blow, so a parried
                    // stroke can be seen.
                    sparkAt(enemy);
                }
            }
            // Passes the stick as the attacker and its position as the place of the hit. Spark,
            // sound and `onStickHitEnemy` follow only when the enemy accepts the blow.
            if (enemy->attackedBy(stick, push, damage, stickAt)) {
                sparkAt(enemy);
                playSound("hit");
                if (notAttackable >= 0) enemy->setNotAttackable(notAttackable);
                onStickHitEnemy(enemy);
            }
            break;
        }
        case K::MURVEL_FLY:
            if (auto* fly = as<MurvelFly>(entity)) fly->flip();
            break;
        case K::DOLL:
            if (auto* doll = as<Doll>(entity)) doll->attacked(hero->getPositionX() < doll->getPositionX());
            break;
        case K::SPIDER:
            if (auto* spider = as<Spider>(entity)) {
                spider->attackedBy(hero);
                sparkAt(spider);
                playSound("hit");
            }
            break;
        case K::CLAM:
            // An open clam ignores further strokes, so what opening it sets off happens once.
            if (auto* clam = as<Clam>(entity); clam && !clam->isOpened()) {
                clam->open();
                sparkAt(clam);
                playSound("hit");
            }
            break;
        default:
            break;
    }
}

// --- projectiles and coin throws ----------------------------------------------------------------------------------

void Level::enemyThrowCoin(Enemy* enemy) {
    if (!enemy) return;
    const int n = enemy->getNumCoins();
    const int kind = enemy->getEnemyType();
    const engine::Vec2 at = enemy->getPosition();
    const std::vector<float> angles = coinAngles(n);
    for (int i = 0; i < n; ++i) {
        auto* coin = new CoinBlue();
        coin->setPosition(at + enemy->getPositionCoin());
        coin->setThrowUp(coinThrow(angles[static_cast<size_t>(i)]));
        // A wall Kunti may be half inside a wall, where its coins would be stuck. If exactly one
        // edge is in solid ground, the coin starts beyond the other edge and drifts away from the
        // wall: at x 200, with half widths 40 and 16, it starts at 256. With both or neither in
        // solid ground it keeps the normal start.
        if (kind == Enemy::KUNTI_WALL) {
            const float half = enemy->getContentSize().width / 2;
            const float coinHalf = coin->getContentSize().width / 2;
            const bool leftIn = isPointHitStatic(engine::Vec2(at.x - half, at.y), true);
            const bool rightIn = isPointHitStatic(engine::Vec2(at.x + half, at.y), true);
            if (leftIn && !rightIn) {
                coin->setPosition(at.x + half + coinHalf, at.y);
                coin->setVX(WALL_COIN_DRIFT);
            } else if (rightIn && !leftIn) {
                coin->setPosition(at.x - half - coinHalf, at.y);
                coin->setVX(-WALL_COIN_DRIFT);
            }
        }
        addEntity(coin);
        onBlueCoinThrown(coin);
        if (kind == Enemy::MURVEL_DIVE) {
            // A diver's coins sink instead of flying: the upward speed is cleared, gravity is cut
            // to 0.3 and the fall is capped at 100. This comes after the coin is added and
            // announced, so nothing in those calls overrides it.
            coin->setGravityRatio(DIVE_COIN_GRAVITY);
            coin->setVY(0);
            coin->setMaxFallSpeed(DIVE_COIN_FALL);
        }
    }
    // The mark that the coins are paid. Both callers in `enemyListener` test it before coming
    // here.
    enemy->setHaveCoin(false);
    // The robot looks for the new coins at once.
    if (robot) robot->checkCoinsNow();
}

void Level::objectThrowCoin(Entity* source, int count) {
    if (!source) return;
    // The same fan as for enemies, without the wall and diving cases. A count of zero or less
    // throws nothing, though the robot is still told to look.
    const std::vector<float> angles = coinAngles(count);
    for (int i = 0; i < count; ++i) {
        auto* coin = new CoinBlue();
        coin->setPosition(source->getPosition());
        coin->setThrowUp(coinThrow(angles[static_cast<size_t>(i)]));
        addEntity(coin);
        onBlueCoinThrown(coin);
    }
    if (robot) robot->checkCoinsNow();
}

FireBullet* Level::addFireBullet(const engine::Vec2& position, float vx) {
    // The flame is a separate node in the world at the same place, handed to the bullet that
    // carries it. The bullet is returned so that the caller can change its looks.
    engine::ParticleSystemQuad* particles = makeParticles(FIRE_PARTICLES);
    if (particles) {
        particles->setPosition(position);
        addChild(particles);
    }
    auto* bullet = new FireBullet(particles);
    bullet->setPosition(position);
    addEntity(bullet);
    bullet->setV(vx, 0);
    steadyLight(darkLayer, bullet);
    return bullet;
}

void Level::enemy5Throw(Enemy5* enemy) {
    if (!enemy) return;
    const bool right = facesRight(enemy);
    auto* bone = new Enemy5Weapon(right);
    bone->setPosition(enemy->getPositionX() + (right ? BONE_OFFSET : -BONE_OFFSET), enemy->getPositionY());
    addEntity(bone);
    bone->setCallback([this](Entity* e, int c) { onBoneMessage(e, c); });
    // A plain skeleton's bone is finished here; what follows is only for one that may be burning.
    if (enemy->getEnemyType() != Enemy::SKELETON_FIRE) return;
    auto* burning = dynamic_cast<Enemy5Fire*>(enemy);
    if (!burning || !burning->isFireActive()) return;
    engine::ParticleSystemQuad* particles = makeParticles(FIRE_PARTICLES);
    if (particles) {
        particles->setPosition(bone->getPosition());
        addChild(particles);
    }
    // The attached flame is more than decoration: `boneTnt` sets off TNT only for a bone that has
    // one, and `onEntityRemoved` reads it from the bone to fade it out.
    bone->attachFire(particles);
    steadyLight(darkLayer, bone);
}

void Level::throwIceKnife(const engine::Vec2& position, const engine::Vec2& velocity) {
    auto* knife = new IceKnife();
    knife->setPosition(position);
    // The speed goes through `throwV`, not `setV`, before the knife enters the world.
    knife->throwV(velocity);
    addEntity(knife);
    knife->setCallback([this](Entity* e, int c) { onIceKnifeMessage(e, c); });
}

void Level::createGlue(const engine::Vec2& position, float seconds) {
    auto* glue = new Glue(0);
    glue->setPosition(position);
    addEntity(glue);
    glue->setLiveTime(seconds);
}

// --- bombs, explosions and dust -------------------------------------------------------------------------------------

void Level::heroThrowBomb2() {
    if (!hero) return;
    // The bomb is taken off the count first, so that the label and the button below show what is
    // left.
    hero->addBomb(-1);
    if (bombButton) {
        if (auto* label = dynamic_cast<engine::Label*>(bombCountLabel))
            label->setString(std::to_string(hero->getBombCount()));
        if (hero->getBombCount() == 0) bombButton->setVisible(false);
    }
    auto* bomb = new HeroBomb();
    const float half = bomb->getContentSize().width / 2;
    if (facesRight(hero)) {
        // Leaves a gap of 6 px between hero and bomb, so that they do not touch at the throw: with
        // the hero's right edge at 120 and a bomb half width of 16 the centre goes to 142.
        bomb->setPosition(hero->getRight() + half + BOMB_GAP, hero->getPositionY() - BOMB_DROP);
        bomb->setV(BOMB_SPEED, 0);
        bomb->setAngularSpeed(-BOMB_SPIN);
    } else {
        bomb->setPosition(hero->getLeft() - half - BOMB_GAP, hero->getPositionY() - BOMB_DROP);
        bomb->setV(-BOMB_SPEED, 0);
        bomb->setAngularSpeed(BOMB_SPIN);
    }
    addEntity(bomb);
    bomb->setCallback([this](Entity* e, int c) { bombCallback(e, c); });
}

void Level::bombCallback(Entity* bomb, int code) {
    // Code 1 is the blast; other messages from a bomb are ignored.
    if (!bomb || code != 1) return;
    const engine::Vec2 at = bomb->getPosition();
    addExplosion(at.x, bomb->getBottom(), BOMB_EXPLOSION);

    auto* heroBomb = as<HeroBomb>(bomb);
    // An enemy-side bomb spares the enemies but still breaks tiles and hurts the hero.
    const bool enemySide = heroBomb && heroBomb->isEnemySide();
    if (!enemySide) {
        // The enemies in reach are gathered first and struck afterwards, because an attack can add
        // entities, such as coins, to the list being walked.
        std::vector<Enemy*> near;
        for (Entity* e : getEntityList()) {
            if (e->getType() != K::ENEMY) continue;
            const engine::Vec2 d = e->getPosition() - at;
            if (d.x * d.x + d.y * d.y > BOMB_REACH_SQ) continue;
            if (auto* enemy = as<Enemy>(e)) near.push_back(enemy);
        }
        for (Enemy* enemy : near) {
            const float d = distance(enemy->getPosition(), at);
            // Full damage inside 128 px, then falling in a straight line, never below 1: 160 px
            // gives (256 - 160) / 32 = 3, and 240 px gives 0.5, raised to 1.
            float damage = d < BOMB_NEAR ? BOMB_NEAR_DAMAGE : (BOMB_FAR - d) / BOMB_FALLOFF;
            damage = std::max(damage, 1.0f);
            engine::Vec2 push = unit(enemy->getPosition() - at) * (BOMB_PUSH_UNIT * damage);
            // For an enemy nearly above or below, a few pixels would decide the side of the push.
            // It follows the bomb's motion instead; a bomb at rest counts as moving left.
            if (std::fabs(enemy->getPositionX() - at.x) < BOMB_ABOVE) {
                const float bvx = bomb->getV().x;
                if ((bvx > 0 && push.x < 0) || (bvx <= 0 && push.x > 0)) push.x = -push.x;
            }
            // A push that would go steeply up is laid down to about 45 degrees with its strength
            // kept, so the enemy is thrown aside and not just up. At damage 3 a push of 600 at 70
            // degrees becomes about (424, 424).
            const float angle = std::atan2(push.y, push.x) * 180 / GAME_PI;
            if (angle > 45 && angle < 90)
                push = rotate(engine::Vec2(BOMB_PUSH_UNIT * damage, 0), BOMB_LAY_DOWN);
            else if (angle > 90 && angle < 135)
                push = rotate(engine::Vec2(-BOMB_PUSH_UNIT * damage, 0), -BOMB_LAY_DOWN);
            enemy->attackedBy(bomb, push, damage, engine::Vec2(0, 0));
        }
    }

    // Comes after the enemies are struck and is done for bombs of both sides.
    destroyTileBreak(at);

    if (hero && hero->isAttackable()) {
        const engine::Vec2 d = hero->getPosition() - at;
        const float squared = d.x * d.x + d.y * d.y;
        if (squared < BOMB_HERO_REACH_SQ) {
            // Compared as squares: a hero 60 px away (3600) takes 2, one 100 px away (10000) takes
            // 1, and beyond 128 px the blast does nothing.
            const float damage = squared < BOMB_HERO_NEAR_SQ ? 2 : 1;
            float px = 0;
            // The same rule as for enemies: within 64 px across, the bomb's last motion gives the
            // side, otherwise the hero is pushed away from the blast.
            if (std::fabs(d.x) < BOMB_ABOVE)
                px = bomb->getLastV().x < 0 ? -BOMB_HERO_PUSH : BOMB_HERO_PUSH;
            else
                px = d.x < 0 ? -BOMB_HERO_PUSH : BOMB_HERO_PUSH;
            hero->attackedBy(nullptr, engine::Vec2(px, BOMB_HERO_PUSH), damage, false);
        }
    }
}

void Level::addExplosion(float x, float y, float scale) {
    // A missing particle file costs only the picture; the sound and the light below still come.
    if (engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::create(EXPLOSION_PARTICLES)) {
        particles->setPosition(x, y);
        particles->setScale(scale);
        getStage()->addChild(particles, EXPLOSION_Z);
        // Hands the particles to their control, which ends them, so nothing here has to remember
        // the node.
        ParticleControl::create(particles, this)->remove(EXPLOSION_STOP, EXPLOSION_FADE);
    }
    playSound("explosion");
    if (darkLayer) {
        // The light stands where the blast was: an anchor outside the world.
        auto* anchor = new Entity();
        // Gives up the reference from `new`, as no `addEntity` follows that would take the anchor
        // over.
        anchor->autorelease();
        anchor->setPosition(x, y);
        DarkLayer::Light* light =
            darkLayer->addEntity(anchor, EXPLOSION_LIGHT, engine::Sprite::create(FIRE_IMAGE), false, nullptr);
        if (light) {
            light->setReplaceable(true);
            light->setTimeout(EXPLOSION_LIGHT_TIME);
        }
    }
}

void Level::throwDust(int look, const engine::Vec2& position, float spreadX, float spreadY,
                      const engine::Vec2& velocity, int count) {
    for (int i = 0; i < count; ++i) {
        Dust* dust = Dust::create();
        dust->setDustType(look);
        // The spread is the full width around the position: 50 means up to 25 px either side. Zero
        // skips the draw and keeps the coordinate exact.
        const float a = spreadX > 0 ? engine::random(-spreadX / 2, spreadX / 2) : 0;
        const float b = spreadY > 0 ? engine::random(-spreadY / 2, spreadY / 2) : 0;
        dust->setPosition(position.x + a, position.y + b);
        addEntity(dust);
        // Each axis varies on its own, from 160 to 240 for a speed of 200. A zero component stays
        // zero, so dust thrown straight to the side gets no rise from this.
        dust->setV(velocity.x * engine::random(DUST_VARIANCE_MIN, DUST_VARIANCE_MAX),
                   velocity.y * engine::random(DUST_VARIANCE_MIN, DUST_VARIANCE_MAX));
    }
}

void Level::explosionAttack(float x, float y, float radius, float maxDamage, float minDamage,
                            const engine::Vec2& push) {
    const engine::Vec2 centre(x, y);
    if (hero && hero->isAttackable()) {
        const float d = distance(hero->getPosition(), centre);
        if (d < radius) {
            // Falls in a straight line from the centre to the edge. With a radius of 192 and
            // damage 3 to 1, a hero at the centre takes 3, at 96 px 2, and close to the edge just
            // over 1.
            const float damage = minDamage + (maxDamage - minDamage) * (radius - d) / radius;
            // A zero push is the caller's way of leaving the direction open; the hero is then
            // thrown up and away from the centre.
            engine::Vec2 p = push;
            if (p.x == 0 && p.y == 0)
                p = engine::Vec2(hero->getPositionX() < x ? -EXPLOSION_PUSH : EXPLOSION_PUSH, EXPLOSION_PUSH);
            hero->attackedBy(nullptr, p, damage, true);
        }
    }
    // Walks a copy, since an exploding TNT can change the world's list. The hero and TNT are what
    // this blast reaches; enemies are not touched.
    for (Entity* e : std::vector<Entity*>(getEntityList())) {
        if (e->getType() != K::TNT || distance(e->getPosition(), centre) >= radius) continue;
        if (auto* tnt = as<TNT>(e)) tnt->explode();
    }
}

void Level::addLaser(Enemy1Laser* enemy) {
    // One beam for each ghost: while it still has one, another request is ignored.
    if (!enemy || enemy->getLaser()) return;
    auto* beam = new Enemy1Laser::Laser(this, enemy, enemy->getScaleX() > 0);
    beam->setPosition(enemy->getPosition());
    // On the world layer, which the camera moves (a z order here would put it on the scene).
    addChild(beam);
    beam->setLocalZOrder(enemy->getLocalZOrder());
    // Gives up the reference from `new` once the world layer holds the beam. Done before
    // `addChild`, it would free the beam.
    beam->release();
    beam->setCallback([this](engine::Node* node, int code, int) { onLaserMessage(node, code); });
    // A plain pointer, which `onLaserMessage` takes out again when the beam ends. The collision
    // check walks this list.
    lasers.push_back(beam);
    if (engine::ParticleSystemQuad* particles = makeParticles(LASER_PARTICLES)) {
        particles->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
        addChild(particles);
        particles->setLocalZOrder(enemy->getLocalZOrder());
        // From here the beam has the flame and its control, so it can move and end the flame with
        // itself.
        beam->setParticle(particles, ParticleControl::create(particles, this));
    }
}

void Level::checkLaserCollision() {
    if (lasers.empty()) return;
    // TNT going off may add or remove entities: walk a held copy.
    std::vector<std::shared_ptr<Entity>> snapshot;
    for (Entity* e : getEntityList()) {
        if (e->getType() != K::TNT) continue;
        snapshot.push_back(engine::retainShared(e));
    }
    // Also a copy: a beam that ends during the walk takes itself out of `lasers` through its
    // message.
    for (engine::Node* node : std::vector<engine::Node*>(lasers)) {
        auto* beam = dynamic_cast<Enemy1Laser::Laser*>(node);
        if (!beam || beam->isEnded()) continue;
        engine::Vec2 from;
        engine::Vec2 to;
        beam->getSegment(from, to);
        // The hero does not stop the beam: the TNT test below runs over the same full segment
        // whether or not he was hit.
        if (hero && hero->isAttackable() && PlatformerWorld::isEntityHitSegment(hero, from, to)) {
            const engine::Vec2 push(hero->getPositionX() > beam->getPositionX() ? LASER_PUSH : -LASER_PUSH, LASER_PUSH);
            // The beam's owner is named as the attacker, while the side of the push comes from the
            // beam's own position.
            hero->attackedBy(beam->getOwner(), push, LASER_DAMAGE, true);
            playSound("hero_laser");
            playSound("hit");
            if (engine::ParticleSystemQuad* burst = makeParticles(LASER_PARTICLES)) {
                burst->setScale(LASER_BURST_SCALE);
                burst->setPosition(hero->getPosition());
                addChild(burst);
                burst->setLocalZOrder(hero->getLocalZOrder());
                ParticleControl::create(burst, this)->remove(LASER_BURST_STOP, LASER_BURST_LINGER);
            }
        }
        for (const std::shared_ptr<Entity>& e : snapshot)
            if (PlatformerWorld::isEntityHitSegment(e.get(), from, to))
                if (auto* tnt = as<TNT>(e.get())) tnt->explode();
    }
}

void Level::throwSnowBullet(int kind, const engine::Vec2& from, const engine::Vec2& to) {
    auto* clod = new BulletSnow(kind);
    clod->setPosition(from);
    // A target at exactly the same x counts as left.
    const bool right = to.x > from.x;
    const float rise = to.y - from.y;
    engine::Vec2 v(CLOD_SPEED_X, CLOD_SPEED_Y);
    // The higher limit must be tested first, or the lower one would catch both. A rise of 50
    // throws at (600, 200), 100 at (600, 300) and 200 at (500, 360).
    if (rise > CLOD_LOB) {
        v = engine::Vec2(CLOD_LOB_SPEED_X, CLOD_LOB_SPEED_Y);
    } else if (rise > CLOD_HIGH) {
        v.y = CLOD_HIGH_SPEED_Y;
    }
    if (!right) v.x = -v.x;
    clod->setV(v);
    clod->setAngularSpeed(right ? CLOD_SPIN : -CLOD_SPIN);
    // No callback is set here, because `onEntityAdded` connects entities of kind BULLET to
    // `onBulletMessage`, which has its own branches for clods.
    addEntity(clod);
}
void Level::checkSandCollision() {
    if (quicksands.empty()) return;
    // Every entity against every zone would be zones x entities tests, and the
    // world's pair tree cannot serve (coins and a held hero keep their entity
    // collision off, so they are not in it). The zones sorted by their left
    // edge let each entity meet only the zones whose span can reach it.
    std::vector<QuickSand*> zones(quicksands);
    std::stable_sort(zones.begin(), zones.end(),
                     [](const QuickSand* a, const QuickSand* b) { return a->getLeft() < b->getLeft(); });
    // The widest zone bounds how far left of an entity a zone may start and still reach it.
    float widest = 0;
    for (const QuickSand* sand : zones) widest = std::max(widest, sand->getRight() - sand->getLeft());
    // A copy: a touch may add entities (and removals wait for the end of the step).
    const std::vector<Entity*> entities = getEntityList();
    for (Entity* e : entities) {
        const int kind = e->getType();
        // Kinds that sand does not act on are dropped before any search.
        if (kind != K::COIN && kind != K::PICKABLE && kind != K::HERO_BOMB && kind != K::ENEMY && kind != K::HERO &&
            kind != K::SCORPIO)
            continue;
        // With the widest zone 300 px wide and an entity's left edge at 1000, a zone starting
        // before 700 ends before 1000 and cannot touch it. The binary search skips all of those,
        // which works only because the zones are sorted by left edge.
        const float reach = e->getLeft() - widest;
        auto first = std::lower_bound(zones.begin(), zones.end(), reach,
                                      [](const QuickSand* sand, float x) { return sand->getLeft() < x; });
        // The sort also gives the end: once a zone starts beyond the entity's right edge, so do
        // all that follow.
        for (auto it = first; it != zones.end() && (*it)->getLeft() <= e->getRight(); ++it) {
            QuickSand* sand = *it;
            // The bounds test is asked first, so the collision test is made only for zones that
            // overlap the entity's bounds.
            if (!PlatformerWorld::isBoundsOverlap(sand, e) || !PlatformerWorld::isCollided(sand, e)) continue;
            switch (kind) {
                case K::ENEMY:
                    if (auto* enemy = as<Enemy>(e)) onEnemyHit(enemy, sand);
                    break;
                case K::HERO:
                    onHeroHit(sand);
                    break;
                case K::SCORPIO:
                    // Goes through the pair table, where the scorpion and quicksand row makes the
                    // scorpion behave as if it had met a wall.
                    onCollided(e, sand);
                    break;
                default:
                    // Coins, items and bombs have no rule of their own here and are simply handed
                    // to the sand. A repeated touch hands them over again, so the zone must cope
                    // with one it already holds.
                    sand->addEntity(e);
                    break;
            }
        }
    }
}

void Level::openGate(int id, bool instant) {
    // Opens the first gate with this id and stops; an id that no gate has does nothing.
    for (Gate* gate : gates) {
        if (gate->getID() != id) continue;
        gate->open(instant);
        return;
    }
}

void Level::closeGate(int id) {
    for (Gate* gate : gates) {
        if (gate->getID() != id) continue;
        gate->close();
        return;
    }
}

// --- pooled objects ------------------------------------------------------------------------------------------------

bool Level::isPooled(Entity* e) const {
    // Asks each pool whether it made this very object, since one of the same class may have been
    // created elsewhere. The cast gives null for the pools of other classes, so `isMade` has to
    // answer false for null. A new pool must be added here, or its objects lose the pool's
    // reference on removal.
    return bulletWaterPool.isMade(dynamic_cast<BulletWater*>(e)) ||
           bulletLavaPool.isMade(dynamic_cast<BulletLava*>(e)) ||
           bulletToxicPool.isMade(dynamic_cast<BulletToxic*>(e)) ||
           waterSplashPool.isMade(dynamic_cast<BulletWaterSplash*>(e)) ||
           lavaSplashPool.isMade(dynamic_cast<BulletLavaSplash*>(e)) ||
           toxicSplashPool.isMade(dynamic_cast<BulletToxicSplash*>(e)) ||
           waterDropPool.isMade(dynamic_cast<WaterDropItem*>(e)) || Dust::pool.isMade(dynamic_cast<Dust*>(e)) ||
           Bubble::pool.isMade(dynamic_cast<Bubble*>(e));
}

// Lets every caller pass true without knowing where an object came from: for a pooled one it
// becomes a plain detach, and the others are cleaned up as asked.
void Level::removeEntity(Entity* e, bool cleanup) {
    // A clean-up removal gives up the creation reference, which for a pooled
    // object is the pool's: the pool would then hand out a freed object.
    PlatformerWorld::removeEntity(e, cleanup && !isPooled(e));
}

// --- message handlers of the objects made above ---------------------------------------------------------------

namespace {

/// Splash velocities: back against the shot's motion, within 45 degrees of
/// the horizontal.
engine::Vec2 splashVelocity(float shotVX) {
    // A shot with no sideways speed counts as going left, so its splash goes right. The angle is
    // taken around the horizontal, so each drop keeps a speed of 200 and at least about 141 of it
    // points back.
    const float back = shotVX > 0 ? -1.0f : 1.0f;
    const float angle = engine::random(-SPLASH_CONE, SPLASH_CONE) * GAME_PI / 180;
    return engine::Vec2(back * SPLASH_SPEED * std::cos(angle), SPLASH_SPEED * std::sin(angle));
}

}  // namespace

void Level::onBulletMessage(Entity* entity, int code) {
    auto* bullet = as<Bullet>(entity);
    if (!bullet) return;
    const engine::Vec2 at = bullet->getPosition();
    const bool clod = bullet->getBulletType() == BulletType::CLOD;
    const BulletSnow* snow = clod ? as<BulletSnow>(entity) : nullptr;
    // Dust matches the clod: snow for a snow clod, plain dust in every other case, including a
    // bullet that is no clod.
    const int dustLook = snow && snow->getSnowType() == BulletSnow::LOOK_SNOW ? Dust::LOOK_SNOW : Dust::LOOK_DUST;
    switch (code) {
        // The contact codes only start the explosion. Taking the bullet out of the world and
        // making its splash belong to MSG_EXPLODE below.
        case Bullet::MSG_WALL:
            bullet->explode();
            if (clod && bullet->isInView()) {
                const float back = bullet->getLastV().x > 0 ? -CLOD_DUST_SPEED : CLOD_DUST_SPEED;
                // Off a wall the dust starts in a thin upright strip, 3 by 50 px, and flies back
                // the way the clod came. On landing the strip lies flat and the dust rises.
                throwDust(dustLook, at, CLOD_DUST_THIN, CLOD_DUST_WIDE, engine::Vec2(back, 0), CLOD_DUST);
                playSound("hit");
            }
            break;
        case Bullet::MSG_LANDED:
            bullet->explode();
            if (clod && bullet->isInView()) {
                throwDust(dustLook, at, CLOD_DUST_WIDE, CLOD_DUST_THIN, engine::Vec2(0, CLOD_DUST_SPEED), CLOD_DUST);
                playSound("hit");
            }
            break;
        case Bullet::MSG_CEILING:
            bullet->explode();
            break;
        case Bullet::MSG_EXPLODE: {
            // A pooled shot leaves without clean-up and goes back to its pool.
            removeEntity(bullet, true);
            // Comes after the removal, so a shot outside the view still leaves the world and
            // merely has no splash.
            if (!bullet->isInView()) break;
            const int type = bullet->getBulletType();
            if (type == BulletType::WATER || type == BulletType::TOXIC) {
                const int n = engine::random(3, 4);
                for (int i = 0; i < n; ++i) {
                    // The toxic splash is used through its water base class, so both kinds share
                    // the placing below.
                    BulletWaterSplash* splash = type == BulletType::WATER
                                                    ? waterSplashPool.obtain()
                                                    : static_cast<BulletWaterSplash*>(toxicSplashPool.obtain());
                    // A splash that still has a parent cannot be added a second time. It is passed
                    // over, and this burst has one drop fewer.
                    if (!splash || splash->getParent()) continue;
                    splash->setPosition(at.x + engine::random(-SPLASH_SCATTER, SPLASH_SCATTER),
                                        at.y + engine::random(-SPLASH_SCATTER, SPLASH_SCATTER));
                    // The last velocity is used because the current one may already have been
                    // changed by the impact.
                    splash->setV(splashVelocity(bullet->getLastV().x));
                    splash->setLocalZOrder(SPLASH_Z);
                    addEntity(splash);
                }
            } else if (type == BulletType::LAVA) {
                addLavaBurn2(at.x, at.y);
            } else if (type == BulletType::SHOOTER) {
                addHit(at.x, at.y);
                playSound("hit");
            }
            break;
        }
        default:
            break;
    }
}

// Any message ends the bone, whatever its code. A burning one needs nothing more here, as the
// removal hook fades its flame.
void Level::onBoneMessage(Entity* bone, int) {
    if (!bone) return;
    removeEntity(bone, true);
    if (!bone->isInView()) return;
    addHit(bone->getPositionX(), bone->getPositionY());
    playSound("hit");
}

void Level::onGlueBulletMessage(Entity* ball, int code) {
    if (!ball || code != GlueBullet::MSG_SPLAT) return;
    // The puddle is laid where the ball burst and lasts a random 5 to 7 seconds. The position is
    // read before the ball is sent off.
    createGlue(ball->getPosition(), engine::random(GLUE_LIFE_MIN, GLUE_LIFE_MAX));
    removeEntity(ball, true);
}

void Level::onHeadBombMessage(Entity* bomb, int code) {
    // This handler makes the blast picture and breaks tiles; it neither hurts the hero nor removes
    // the bomb.
    if (!bomb || code != 1) return;
    addExplosion(bomb->getPositionX(), bomb->getBottom(), HEAD_BOMB_EXPLOSION);
    destroyTileBreak(bomb->getPosition());
}

void Level::onIceKnifeMessage(Entity* knife, int code) {
    if (!knife) return;
    // Wall, floor and ceiling all break the knife alike. Any other message leaves it in the world.
    if (code != IceKnife::MSG_WALL && code != IceKnife::MSG_FLOOR && code != IceKnife::MSG_CEILING) return;
    // Outside the view the debris and sound are spared, and the knife is removed all the same.
    if (knife->isInView()) {
        for (int look = 1; look <= 3; ++look) {
            auto* piece = new IceKnifeDebris(look);
            // Looks are numbered from 1 and the table from 0. Each piece starts at its own place
            // around the knife and flies off in a random direction.
            const float* offset = ICE_DEBRIS_OFFSETS[look - 1];
            piece->setPosition(knife->getPositionX() + offset[0], knife->getPositionY() + offset[1]);
            piece->setV(static_cast<float>(engine::random(-ICE_DEBRIS_SPEED, ICE_DEBRIS_SPEED)),
                        static_cast<float>(engine::random(-ICE_DEBRIS_SPEED, ICE_DEBRIS_SPEED)));
            addEntity(piece);
        }
        playSound("hero_ice_break");
    }
    removeEntity(knife, true);
}

void Level::onKnifeBombMessage(Entity* bomb, int code) {
    if (!bomb || code != KnifeBomb::MSG_EXPLODE) return;
    const engine::Vec2 at = bomb->getPosition();
    addExplosion(at.x, at.y, KNIFE_BOMB_EXPLOSION);
    // Left at zero, the push is chosen by `explosionAttack`, away from the centre. Within 64 px
    // the side of the centre says little, so the hero is thrown the way the bomb was flying.
    engine::Vec2 push(0, 0);
    if (hero && distance(hero->getPosition(), at) <= KNIFE_BOMB_NEAR)
        push = engine::Vec2(bomb->getLastV().x < 0 ? -KNIFE_BOMB_PUSH : KNIFE_BOMB_PUSH, KNIFE_BOMB_PUSH);
    explosionAttack(at.x, at.y, KNIFE_BOMB_RADIUS, KNIFE_BOMB_MAX_DAMAGE, KNIFE_BOMB_MIN_DAMAGE, push);
    destroyTileBreak(at);
}

void Level::onLaserMessage(engine::Node* beam, int code) {
    if (!beam || code != MSG_LASER_END) return;
    removeLater(beam);
    // The list must drop the beam in the same call that sends it away, or the next
    // `checkLaserCollision` would walk a pointer to a node that may be gone.
    Util::removeFromVector(lasers, beam);
}

void Level::onMurvelFlyMessage(Entity* fly, int code) {
    // `onEnemyHit` also calls this directly with code 1, so a fly may be sent here twice in one
    // step: once by its own message and once by the Kunti it struck.
    if (fly && code == 1) removeEntity(fly, true);
}
