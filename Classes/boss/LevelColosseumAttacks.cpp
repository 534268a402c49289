// The colosseum bosses' attacks: the bosses report each attack by a message
// and the level turns it into knives, fireballs, icicles, bombs, quakes and
// the laser beam; each frame it lifts the laser ghost out of its pits and
// lets the beam hurt the hero.
#include <algorithm>
#include <cmath>

#include "Classes/boss/LevelColosseum.h"
#include "Classes/enemies/Enemy3Boss.h"
#include "Classes/enemies/Enemy3BossKnife.h"
#include "Classes/enemies/EnemyColoLaser.h"
#include "Classes/enemies/EnemyColoLaserLaser.h"
#include "Classes/enemies/EnemySkullPirate.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroBomb.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/FireBullet.h"
#include "Classes/objects/IceKnife.h"
#include "Classes/objects/IceKnife2.h"
#include "Classes/objects/IceKnifeDebris.h"
#include "Classes/objects/ParticleControl.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/sprite/MotionStreak.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"

namespace {
constexpr const char* FIRE_PARTICLES = "particles/fire.plist";
constexpr const char* KNIFE_SOUND = "enemy3_knife";
/// Below this length (px) a vector has no direction.
constexpr float NO_LENGTH = 1e-4f;

// Gives null when the system can't be created, so callers test the result and go on without the
// effect.
engine::ParticleSystemQuad* relativeParticles(const char* file) {
    engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::create(file);
    if (particles) particles->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
    return particles;
}

void play(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

// The sign of the x scale is the direction an entity looks in. A scale of exactly 0 counts as
// left.
float facing(const Entity* e) { return e->getScaleX() > 0 ? 1.f : -1.f; }
}  // namespace

// Gives v's direction the wanted length: v = (3, 4) has size 5, so with length 10 the result is
// (6, 8). Below NO_LENGTH the division would blow up or yield NaN, so the fallback's direction is
// used instead. If that has no length either, the result points right.
engine::Vec2 LevelColosseum::aim(const engine::Vec2& v, float length, const engine::Vec2& fallback) {
    const float size = std::sqrt(v.x * v.x + v.y * v.y);
    if (size < NO_LENGTH) {
        const float fallbackSize = std::sqrt(fallback.x * fallback.x + fallback.y * fallback.y);
        if (fallbackSize < NO_LENGTH) return engine::Vec2(length, 0);
        return engine::Vec2(fallback.x / fallbackSize * length, fallback.y / fallbackSize * length);
    }
    return engine::Vec2(v.x / size * length, v.y / size * length);
}

// Turns v counter-clockwise for a positive angle (y up): (1, 0) turned by a quarter circle becomes
// (0, 1). The length stays the same, so shots fanned out from one aimed vector start equally fast.
engine::Vec2 LevelColosseum::rotated(const engine::Vec2& v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return engine::Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// The base level handles each message first, even one with a null enemy. After that the sender's
// identity picks the boss, since the codes are only compared within one boss's own branch. The
// boss pointers may be null once a boss is gone; enemy is not null by then, so they can't match by
// accident.
void LevelColosseum::enemyListener(Enemy* enemy, int code) {
    Level::enemyListener(enemy, code);
    if (!enemy) return;
    if (enemy == kuntiBoss) {
        enemy3BossCallback(code);
        return;
    }
    if (enemy == pirate) {
        if (!hero) return;
        const engine::Vec2 q = enemy->getPosition();
        const engine::Vec2 h = hero->getPosition();
        if (code == EnemySkullPirate::MSG_SKELL_PIRATE_FIRE) {
            const engine::Vec2 start(q.x, q.y + FIRE_START_Y);
            // A hero straight at the start point gets the volley along the
            // pirate's facing.
            const engine::Vec2 v = aim(h - start, FIRE_SPEED, engine::Vec2(facing(enemy), 0));
            // The volley is a fan around the aimed line: one shot turned up or down by ANGLE_B on
            // each side and one straight at the hero.
            for (float turn : {ANGLE_B, 0.f, -ANGLE_B}) {
                engine::Vec2 shot = rotated(v, turn);
                // A steep shot is pushed outwards to at least FIRE_MIN_VX on the side it already
                // flies to. The vertical part is left alone, so such a shot is a little faster
                // than FIRE_SPEED. A horizontal speed of exactly 0 has no side and stays 0.
                if (shot.x > 0 && shot.x < FIRE_MIN_VX) shot.x = FIRE_MIN_VX;
                if (shot.x < 0 && shot.x > -FIRE_MIN_VX) shot.x = -FIRE_MIN_VX;
                skullThrowFire(start, shot);
            }
        } else if (code == EnemySkullPirate::MSG_SKELL_PIRATE_ICE) {
            const engine::Vec2 start(q.x, q.y + ICE_START_Y);
            engine::Vec2 target = h;
            // A hero running faster than ICE_LEAD_SPEED is aimed at ICE_LEAD ahead of where he is.
            // The lead is a fixed distance, not worked out from the icicle's flight time; a slower
            // hero is aimed at directly.
            const float run = hero->getV().x;
            if (run > ICE_LEAD_SPEED) target.x += ICE_LEAD;
            if (run < -ICE_LEAD_SPEED) target.x -= ICE_LEAD;
            const engine::Vec2 v = aim(target - start, ICE_SPEED, engine::Vec2(facing(enemy), 0));
            for (float turn : {ANGLE_A, 0.f, -ANGLE_A}) skullThrowIce(start, rotated(v, turn));
        }
        return;
    }
    if (enemy == laserBoss) {
        switch (code) {
            case EnemyColoLaser::MSG_MURVEL_BOSS_LASER_ON:
                castBeam(enemy);
                break;
            case EnemyColoLaser::MSG_MURVEL_BOSS_LASER_OFF:
                removeBeam();
                break;
            case EnemyColoLaser::MSG_MURVEL_BOSS_LASER_LANDING:
                earthQuake(true, LANDING_QUAKE);
                heroHitQuake(enemy);
                break;
            case EnemyColoLaser::MSG_MURVEL_BOSS_LASER_BOMB:
                throwLaserBomb(enemy);
                break;
            default:
                break;
        }
    }
}

// --- the long-haired boss -------------------------------------------------------------------------------------

void LevelColosseum::enemy3BossCallback(int code) {
    if (!kuntiBoss || !hero) return;
    const engine::Vec2 p = kuntiBoss->getPosition();
    const engine::Vec2 h = hero->getPosition();
    // A hero standing exactly at the throw point gives no direction: the
    // knife then flies the way the boss faces.
    const engine::Vec2 forward(facing(kuntiBoss), 0);
    // Shared by the three thrown attacks. The knife gets its position before it enters the level.
    // The velocity is passed ready-made, so each case aims for itself.
    auto knifeToward = [this](const engine::Vec2& from, const engine::Vec2& velocity) {
        auto* knife = new Enemy3BossKnife(kuntiBoss, velocity, 0);
        knife->setPosition(from);
        enemy3BossThrowKnife(knife);
    };
    switch (code) {
        case Enemy3Boss::MSG_KUNTI_BOSS_THROW3: {
            const engine::Vec2 v = aim(h - p, KNIFE_SPEED, forward);
            for (float turn : {ANGLE_A, 0.f, -ANGLE_A}) knifeToward(p, rotated(v, turn));
            play(KNIFE_SOUND);
            break;
        }
        case Enemy3Boss::MSG_KUNTI_BOSS_THROW_A:
            knifeToward(p, aim(h - p, KNIFE_SPEED, forward));
            play(KNIFE_SOUND);
            break;
        case Enemy3Boss::MSG_KUNTI_BOSS_THROW_B: {
            // This knife starts in front of the boss, on the side it faces. The aim is taken from
            // that point and not from the boss's centre, otherwise the line of flight would miss
            // the hero by the same offset.
            const engine::Vec2 from(p.x + (kuntiBoss->getScaleX() > 0 ? KNIFE_B_X : -KNIFE_B_X), p.y + KNIFE_B_Y);
            knifeToward(from, aim(h - from, KNIFE_SPEED, forward));
            play(KNIFE_SOUND);
            break;
        }
        case Enemy3Boss::MSG_KUNTI_BOSS_SHARPEN:
            // No knife is thrown here: the boss is handed the hero's position as it is at the
            // moment of the message.
            kuntiBoss->goSharpen2(h);
            break;
        case Enemy3Boss::MSG_KUNTI_BOSS_KNIFE_RAIN:
            // Played once for the whole rain, not once per knife.
            play(KNIFE_SOUND);
            enemy3BossKnifeRain();
            break;
        default:
            break;
    }
}

// Used for aimed knives and for the rain. The knife joins the level first, so it still flies when
// no trail can be created. The trail is a child of the level, not of the knife; the knife only
// gets a pointer to it.
void LevelColosseum::enemy3BossThrowKnife(Enemy3BossKnife* knife) {
    if (!knife) return;
    addEntity(knife);
    engine::MotionStreak* trail = engine::MotionStreak::create(TRAIL_FADE, TRAIL_SEGMENT, TRAIL_WIDTH,
                                                               engine::Color3B(228, 228, 146), "images/ribbon1.png");
    if (!trail) return;
    addChild(trail);
    knife->setTrail(trail);
}

// Knives point straight down from RAIN_HEIGHT above the hero, each at a random x within
// RAIN_SPREAD to either side. The hero's position is read once, so the rain covers the place where
// he stood even if he runs on. All knives are created at once; the last constructor argument sets
// them apart, growing as 0, RAIN_STEP, 2 * RAIN_STEP and so on.
void LevelColosseum::enemy3BossKnifeRain() {
    if (!kuntiBoss || !hero) return;
    const float hx = hero->getPositionX();
    const float hy = hero->getPositionY();
    for (int i = 0; i < RAIN_KNIVES; ++i) {
        auto* knife = new Enemy3BossKnife(kuntiBoss, engine::Vec2(0, -KNIFE_SPEED), RAIN_STEP * static_cast<float>(i));
        knife->setPosition(engine::random(hx - RAIN_SPREAD, hx + RAIN_SPREAD), hy + RAIN_HEIGHT);
        enemy3BossThrowKnife(knife);
    }
}

// --- the skull pirate -----------------------------------------------------------------------------------------------

void LevelColosseum::skullThrowFire(const engine::Vec2& start, const engine::Vec2& velocity) {
    // The flame is made before the bullet because the bullet's constructor takes it. It is added
    // to the level as a node of its own, and a null flame still leaves a working bullet.
    engine::ParticleSystemQuad* particles = relativeParticles(FIRE_PARTICLES);
    if (particles) {
        particles->setPosition(start);
        addChild(particles);
    }
    auto* bullet = new FireBullet(particles);
    bullet->setGravityRatio(FIRE_GRAVITY);
    bullet->setPosition(start);
    addEntity(bullet);
    bullet->setV(velocity);
    // Only a level with a dark layer needs the fireball to give light. If the light image can't be
    // loaded, an empty sprite is passed in its place.
    if (darkLayer) {
        engine::Sprite* light = engine::Sprite::create("images/char_light.png");
        darkLayer->addEntity(bullet, FIRE_LIGHT_SCALE, light ? light : engine::Sprite::create(), false, nullptr);
    }
    bullet->setUnblockable(true);
    if (particles) {
        particles->setStartSize(FIRE_START_SIZE);
        particles->setEndSize(FIRE_END_SIZE);
    }
}

// The icicle flies until it reports a wall, floor or ceiling; the callback then breaks it into
// debris and takes it out of the level. Other codes leave it flying.
void LevelColosseum::skullThrowIce(const engine::Vec2& start, const engine::Vec2& velocity) {
    auto* icicle = new IceKnife2();
    icicle->setPosition(start);
    icicle->throwV(velocity);
    addEntity(icicle);
    icicle->setCallback([this](Entity* e, int code) {
        if (code != IceKnife::MSG_WALL && code != IceKnife::MSG_FLOOR && code != IceKnife::MSG_CEILING) return;
        // Debris and sound are spent only on an icicle that can be seen. The removal below is
        // outside this test, so icicles that break out of view don't pile up.
        if (e->isInView()) {
            static const engine::Vec2 offsets[3] = {{18, 6}, {0, -5}, {-13, 6}};
            // Piece numbers start at 1 and the offsets at 0, hence n - 1: piece 2 appears at (0,
            // -5) from the icicle. Each piece gets its own random speed on both axes.
            for (int n = 1; n <= 3; ++n) {
                auto* piece = new IceKnifeDebris(n);
                piece->setPosition(e->getPosition() + offsets[n - 1]);
                piece->setV(static_cast<float>(engine::random(-ICE_DEBRIS_SPEED, ICE_DEBRIS_SPEED)),
                            static_cast<float>(engine::random(-ICE_DEBRIS_SPEED, ICE_DEBRIS_SPEED)));
                addEntity(piece);
            }
            play("hero_ice_break");
        }
        // Comes last because the pieces above still read the icicle's position.
        removeEntity(e, true);
    });
}

// --- the laser ghost
// --------------------------------------------------------------------------------------------------

float LevelColosseum::measureBeam(const engine::Vec2& start, const engine::Vec2& direction) const {
    // Walks from the start in BEAM_STEP strides until a point hits static ground or BEAM_MAX is
    // reached. The direction must have length 1, or the strides and the counted length would
    // differ. The result is a whole number of strides and may reach slightly into the wall: with a
    // stride of 10 and a wall 35 away, it tests 10, 20, 30 and 40 and returns 40. The start point
    // itself is not tested.
    float length = 0;
    engine::Vec2 point = start;
    while (length < BEAM_MAX) {
        point = point + engine::Vec2(direction.x * BEAM_STEP, direction.y * BEAM_STEP);
        length += BEAM_STEP;
        if (isPointHitStatic(point, true)) break;
    }
    return length;
}

// Only one beam exists at a time: a second ON message changes nothing while beam is set. The side
// and the length are fixed here from the boss's facing and the ground in front of it; the level
// does not measure again while the beam lives.
void LevelColosseum::castBeam(Enemy* boss) {
    if (beam) return;
    const bool left = boss->getScaleX() < 0;
    const engine::Vec2 direction(left ? -1.f : 1.f, 0);
    const engine::Vec2 start = boss->getPosition() + engine::Vec2(left ? -BEAM_START_X : BEAM_START_X, BEAM_START_Y);
    const float length = measureBeam(start, direction);
    beam = new EnemyColoLaserLaser(length, direction);
    addEntity(beam);
    // One above the boss, so that the beam is drawn over it.
    beam->setLocalZOrder(boss->getLocalZOrder() + 1);
    beam->setPosition(start);
    reportEvent("laser beam " + std::to_string(static_cast<int>(length)));
    if (engine::ParticleSystemQuad* effect = relativeParticles(FIRE_PARTICLES)) {
        effect->setScale(BEAM_EFFECT_SCALE);
        addChild(effect);
        effect->setLocalZOrder(BEAM_EFFECT_Z);
        beam->setParticle(effect, ParticleControl::create(effect, this));
    }
}

// Does nothing without a beam, so an OFF message may come at any time. The pointer is cleared
// before the removal so that no code run by the removal finds a beam on its way out.
void LevelColosseum::removeBeam() {
    if (!beam) return;
    EnemyColoLaserLaser* gone = beam;
    beam = nullptr;
    removeEntity(gone, true);
}

void LevelColosseum::throwLaserBomb(Enemy* boss) {
    auto* bomb = new HeroBomb();
    const float half = bomb->getContentSize().width / 2;
    // The farther away the hero is, the faster the bomb, up to BOMB_MAX_SPEED either way. The sign
    // comes from the hero's side, not from the boss's facing. Without a hero the bomb gets no
    // sideways speed.
    const float vx = hero ? std::clamp(BOMB_SPEED_RATIO * (hero->getPositionX() - boss->getPositionX()),
                                       -BOMB_MAX_SPEED, BOMB_MAX_SPEED)
                          : 0.f;
    // Half the bomb's width is added because the position is its centre: its near edge then lies
    // BOMB_GAP clear of the boss's body.
    if (boss->getScaleX() > 0)
        bomb->setPosition(boss->getRight() + BOMB_GAP + half, boss->getPositionY());
    else
        bomb->setPosition(boss->getLeft() - BOMB_GAP - half, boss->getPositionY());
    bomb->setV(vx, 0);
    addEntity(bomb);
    bomb->setEnemySide();
    bomb->setCallback([this](Entity* e, int c) { bombCallback(e, c); });
}

void LevelColosseum::stepPitRescue() {
    // Needs both pits and a living boss. The left pit throws the boss to the right and the right
    // pit to the left, back to the ground between them; the left one is tested first and wins if
    // both touch. The boss is turned to face the way it jumps.
    if (!laserBoss || laserBoss->hasDied() || !pitLeft || !pitRight) return;
    float side = 0;
    if (isCollided(laserBoss, pitLeft))
        side = 1;
    else if (isCollided(laserBoss, pitRight))
        side = -1;
    if (side == 0) return;
    laserBoss->setVY(0);
    laserBoss->setScaleX(side);
    laserBoss->setV(PIT_JUMP_VX * side, PIT_JUMP_VY);
    laserBoss->jumpFromPit();
    reportEvent("laser boss jumps out of a pit");
}

// Tests points along the beam, BEAM_TEST_STEP apart, against the hero's box and stops at the first
// hit that counts, so one call deals one hit at most. The beam's shape is read anew each time, so
// a growing beam reaches only as far as it is long now.
void LevelColosseum::stepBeamDamage() {
    if (!beam || !hero || !hero->isAttackable()) return;
    const engine::Vec2 extent = beam->getShape();
    const float length = std::sqrt(extent.x * extent.x + extent.y * extent.y);
    // A beam that has not grown yet has no direction and touches nothing.
    if (length < NO_LENGTH) return;
    const engine::Vec2 step(extent.x / length * BEAM_TEST_STEP, extent.y / length * BEAM_TEST_STEP);
    // Pushes the hero up and away from the beam's start. A hero exactly level with it in x goes
    // left.
    const engine::Vec2 push(beam->getPositionX() >= hero->getPositionX() ? -BEAM_PUSH : BEAM_PUSH, BEAM_PUSH);
    engine::Vec2 point = beam->getPosition();
    const float left = hero->getLeft();
    const float right = hero->getRight();
    const float bottom = hero->getBottom();
    const float top = hero->getTop();
    for (float walked = 0; walked <= length; walked += BEAM_TEST_STEP, point = point + step) {
        // A point on the very edge of the box does not count as a touch.
        if (point.x <= left || point.x >= right || point.y <= bottom || point.y >= top) continue;
        // The hero may turn the attack down; then there is no sound, burst or report.
        if (!hero->attackedBy(beam, push, 1, true)) continue;
        play("hero_laser");
        play("hit");
        if (engine::ParticleSystemQuad* burst = relativeParticles(FIRE_PARTICLES)) {
            burst->setPosition(hero->getPosition());
            burst->setScale(BEAM_EFFECT_SCALE);
            addChild(burst);
            burst->setLocalZOrder(hero->getLocalZOrder());
            // The burst belongs to the level and stays where the hero was hit, so its end is
            // arranged here.
            ParticleControl::create(burst, this)->remove(BEAM_HIT_STOP, BEAM_HIT_REMOVE);
        }
        reportEvent("laser hits the hero");
        return;
    }
}

void LevelColosseum::updatePlay(float dt) {
    // The base level's step runs first, so the pit and beam tests see the positions it leaves
    // behind.
    Level::updatePlay(dt);
    stepPitRescue();
    stepBeamDamage();
}
