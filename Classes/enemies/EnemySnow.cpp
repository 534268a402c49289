#include "Classes/enemies/EnemySnow.h"

#include <cmath>

#include "engine/base/Random.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

EnemySnow::EnemySnow(int aggressivity) : aggressivity(aggressivity) {
    setType(EntityType::ENEMY_SNOW);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    checkTimer = engine::random(2.0f, 3.0f);
}

void EnemySnow::onSeeHero(Entity* seen) {
    hero = seen;
    if (!hero) return;
    const float dx = hero->getPositionX() - getPositionX();
    const float dy = hero->getBottom() - getBottom();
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
    setCollision(true);
}

void EnemySnow::idle() {
    phase = SNOW_HIDDEN;
    setCollision(false);
}

void EnemySnow::update(float dt) {
    delayer.update(dt);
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
