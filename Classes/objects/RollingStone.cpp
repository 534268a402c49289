/*
 * Waits until it is first in view, then rolls at a fixed speed until a wall or a steep slope
 * breaks it or it drops below y = 0. Breaking sends a message and removes the stone. The debris is
 * made up front, and `getDebris` passes the duty to release it to the caller; otherwise the
 * destructor does so.
 */
#include "Classes/objects/RollingStone.h"

#include <cmath>

#include "Classes/app/Picture.h"
#include "Classes/objects/RollingStoneDebris.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

RollingStone::RollingStone(bool rollsLeft) : WalkEntity(SIZE, SIZE, FOOT_ANGLE), speed(rollsLeft ? -SPEED : SPEED) {
    setType(EntityType::ROLLING_STONE);
    setContentSize(engine::Size(SIZE, SIZE));
    setGravityRatio(1);
    setStaticCollision(true);
    setCollision(false);
    friction_ = 0;
    inViewTolerance_ = IN_VIEW_TOLERANCE;
    addChild(Picture::frame("stone.png", engine::Size(SIZE, SIZE)));
    for (int n = 1; n <= PIECES; ++n) debris.push_back(new RollingStoneDebris(n));
}

RollingStone::~RollingStone() {
    if (handedOver) return;
    for (RollingStoneDebris* piece : debris) piece->release();
}

std::vector<RollingStoneDebris*> RollingStone::getDebris() {
    handedOver = true;
    return debris;
}

void RollingStone::onHitWall(Entity*) {
    // Breaking twice in one step would throw the pieces twice.
    if (broken) return;
    broken = true;
    sendMessage(MSG_BREAK);
    remove(true);
}

void RollingStone::update(float dt) {
    WalkEntity::update(dt);
    if (isInView() && !started) {
        started = true;
        setVX(speed);
    }
    if (!started || broken) return;
    // Set again each step, so the stone keeps its speed whatever the base update left.
    setVX(speed);
    const bool flat = std::fabs(getPositionY() - _getLastPosition().y) < FLAT_MOVE;
    const float spin = flat ? SPIN_FLAT : SPIN_SLOPE;
    setAngularSpeed(speed > 0 ? spin : -spin);
    // Only a slope whose sign matches the rolling direction breaks the stone; an equally steep one
    // of the other sign does not.
    if ((speed > 0 && getSlope() > SLOPE_LIMIT) || (speed < 0 && getSlope() < -SLOPE_LIMIT)) {
        onHitWall(nullptr);
        return;
    }
    if (getTop() < 0) {
        remove(true);
        return;
    }
    if (!soundPlayed) {
        soundPlayed = true;
        if (MediaMap* media = MediaMap::getInstance()) media->playSound("rolling_stone", 1, 0);
    }
}
