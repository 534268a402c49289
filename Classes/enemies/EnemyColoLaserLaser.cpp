/*
 * Stretches a straight beam out of a fixed origin. The constructor prepares a body of zero width
 * with a cap at each end, and update() lengthens the `beam` vector, then fits the body and the tip
 * cap to it. The same vector serves getShape() and places the tip effect.
 */
#include "Classes/enemies/EnemyColoLaserLaser.h"

#include <algorithm>
#include <cmath>

#include "Classes/app/Picture.h"
#include "Classes/objects/ParticleControl.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/sprite/Sprite.h"

namespace {
/// The game's own pi for its degree conversions.
constexpr float GAME_PI = 3.14f;
}  // namespace

EnemyColoLaserLaser::EnemyColoLaserLaser(float length, const engine::Vec2& dir)
    : direction(dir), fullLength(std::max(0.0f, length)) {
    // The finite test is needed as well, because NaN passes the length comparison and would spread
    // through the normalized direction into every position.
    if (direction.lengthSquared() <= 0 || !std::isfinite(direction.x) || !std::isfinite(direction.y))
        direction = engine::Vec2(1, 0);
    setRect(EDGE_SIZE, EDGE_SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    inViewTolerance_ = VIEW_TOLERANCE;
    body = Picture::frame("laser2.png", engine::Size(EDGE_SIZE, BODY_HEIGHT));
    body->setAnchorPoint(engine::Vec2(0, 0.5f));
    // At least 1, since update() divides by it.
    bodyWidth = std::max(1.0f, body->getContentSize().width);
    body->setScaleX(0);
    addChild(body);
    startEdge = Picture::frame("laser_edge2.png", engine::Size(EDGE_SIZE, EDGE_SIZE));
    addChild(startEdge);
    tipEdge = Picture::frame("laser_edge2.png", engine::Size(EDGE_SIZE, EDGE_SIZE));
    addChild(tipEdge);
}

EnemyColoLaserLaser::~EnemyColoLaserLaser() {
    if (control) {
        if (control->getParent()) control->remove(0, EFFECT_LINGER);
        control->release();
    }
    if (effect) effect->release();
}

void EnemyColoLaserLaser::setParticle(engine::ParticleSystem* newEffect, ParticleControl* newControl) {
    // Retaining the new pair before releasing the old one keeps an object alive when it is passed
    // in again.
    if (newEffect) newEffect->retain();
    if (newControl) newControl->retain();
    if (effect) effect->release();
    if (control) control->release();
    effect = newEffect;
    control = newControl;
    if (effect) effect->setPosition(getPosition());
}

void EnemyColoLaserLaser::update(float dt) {
    Entity::update(dt);
    if (growing) {
        // With a full length of 100, ticks of 0.02 s give 60, then 120, which is cut to 100 and
        // ends the growth.
        float length = beam.length() + GROW_SPEED * dt;
        if (length >= fullLength) {
            growing = false;
            length = fullLength;
        }
        const engine::Vec2 unit = direction.getNormalized();
        beam = unit * length;
        tipEdge->setPosition(beam);
        body->setScaleX(length / bodyWidth);
        body->setRotation(-std::atan2(unit.y, unit.x) * 180 / GAME_PI);
    }
    if (effect) effect->setPosition(getPosition() + beam);
}
