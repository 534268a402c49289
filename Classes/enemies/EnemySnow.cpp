/*
 * Cycles an ambusher through hidden, seen and attack. While hidden and in view, a timer sends
 * sight checks; an answer with a hero in range starts a short delay, after which it pops up and
 * the clip drives the rest: one tile triggers the throw and the end of the frame list hides it
 * again. It collides only while up.
 */
#include "Classes/enemies/EnemySnow.h"

#include <cmath>

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

EnemySnow::EnemySnow(int aggressivity) : aggressivity(aggressivity) {
    setType(EntityType::ENEMY_SNOW);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    checkTimer = engine::random(2.0f, 3.0f);
    makeClip("images/enemy_snow.png", CLIP_Y);
}

void EnemySnow::makeClip(const char* file, float y) {
    if (clip) clip->removeFromParent();
    clip = Clip::create(Picture::file(file, engine::Size(TILE_WIDTH, TILE_HEIGHT)), TILE_WIDTH, TILE_HEIGHT);
    clip->setFPS(CLIP_FPS);
    clip->setPositionY(y);
    clip->setVisible(false);
    clip->setListener([this](Clip::ClipStateType state, int frame) { onClip(state, frame); });
    addChild(clip);
}

void EnemySnow::onClip(Clip::ClipStateType state, int frame) {
    // Reports from a clip outside the attack must neither throw nor hide it.
    if (phase != SNOW_ATTACK) return;
    if (state == Clip::CLIP_END) {
        idle();
        return;
    }
    // Tile 5 first comes ninth in the attack list, so at 12 frames per second the throw falls
    // about 0.67 s after popping up, nearly a second after the sighting.
    if (frame != throwTile) return;
    const bool facesRight = getScaleX() > 0;
    // A hero who ran past it before the throw is behind it: it dives back without throwing.
    if (hero && (facesRight ? hero->getPositionX() < getPositionX() : hero->getPositionX() > getPositionX())) {
        // This list has no tile 5, so no throw can follow, and its end leads to idle as usual.
        clip->playFrames(missFrames, false);
        hero = nullptr;
        return;
    }
    sendMessage(MSG_THROW);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("enemy_snow_attack", 1, 0);
    hero = nullptr;
}

void EnemySnow::onSeeHero(Entity* seen) {
    hero = seen;
    if (!hero) return;
    const float dx = hero->getPositionX() - getPositionX();
    const float dy = hero->getBottom() - getBottom();
    // Both height limits are exclusive: feet 100 px above its own pass, 192 px do not.
    if (std::fabs(dx) >= SIGHT_X || !(SIGHT_DOWN < dy && dy < SIGHT_UP)) return;
    setScaleX(dx > 0 ? 1.0f : -1.0f);
    phase = SNOW_SEEN;
    delayer.addDelay(POP_UP_DELAY, [this] { attack(); });
    sendMessage(MSG_DUST);
    target = hero->getPosition();
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("enemy_snow_appear", 1, 0);
}

void EnemySnow::attack() {
    phase = SNOW_ATTACK;
    clip->setVisible(true);
    clip->playFrames(attackFrames, false);
    setCollision(true);
}

void EnemySnow::idle() {
    phase = SNOW_HIDDEN;
    clip->setVisible(false);
    setCollision(false);
}

void EnemySnow::update(float dt) {
    delayer.update(dt);
    // The delayer above runs regardless, so an ambush already begun goes on out of view, while the
    // check timer pauses.
    if (phase != SNOW_HIDDEN || !inView_) return;
    checkTimer -= dt;
    if (checkTimer < 0) {
        sendMessage(MSG_CHECK_HERO);
        checkTimer = nextCheckTime();
    }
}

float EnemySnow::nextCheckTime() const {
    switch (aggressivity) {
        case 0:
            return engine::random(2.0f, 3.0f);
        case 1:
            return engine::random(1.0f, 2.0f);
        case 2:
            return engine::random(1.0f, 1.5f);
        default:
            return engine::random(1.0f, 1.1f);
    }
}
