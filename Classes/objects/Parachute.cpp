/*
 * Lowers a payload description under a swaying canopy. update() asks for the height by message,
 * the answer comes back through onGetHeight(), and a low enough one triggers the landing message
 * and the removal.
 */
#include "Classes/objects/Parachute.h"

#include "Classes/app/Picture.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr float CANOPY_ABOVE = 32;
}  // namespace

Parachute::Parachute()
    : swayDelay_(engine::random(SWAY_DELAY_MIN, SWAY_DELAY_MAX)),
      landingHeight_(engine::random(LANDING_MIN, LANDING_MAX)) {
    setRect(WIDTH, HEIGHT);
    setContentSize(engine::Size(WIDTH, HEIGHT));
    setGravityRatio(GRAVITY);
    setMaxFallSpeed(MAX_FALL);
    // With both collisions off, the height answer and not a contact ends the descent.
    setCollision(false);
    setStaticCollision(false);
    canopy_ = Picture::frame("parachute.png", engine::Size(WIDTH, HEIGHT));
    // The canopy sways about this point, 72 px up an 80 px picture; placed 32 px above the entity,
    // the picture spans -40 to 40.
    canopy_->setAnchorPoint(engine::Vec2(0.5f, 0.9f));
    canopy_->setPositionY(CANOPY_ABOVE);
    addChild(canopy_);
}

void Parachute::setEnemy(int kind, int aggressivity, const std::string& specials) {
    enemyKind_ = kind;
    aggressivity_ = aggressivity;
    specials_ = specials;
}

void Parachute::getData(int& kind, int& aggressivity, int& pickableId, std::string& specials) const {
    kind = enemyKind_;
    aggressivity = aggressivity_;
    pickableId = pickableId_;
    specials = specials_;
}

void Parachute::onGetHeight(float height) {
    // The landing height itself is still too high: with 100, an answer of 100 is ignored and 99
    // lands.
    if (height <= 0 || height >= static_cast<float>(landingHeight_) || landed_) return;
    landed_ = true;
    sendMessage(MSG_LANDED);
    remove(true);
}

void Parachute::update(float dt) {
    Entity::update(dt);
    if (swayDelay_ > 0) {
        swayDelay_ -= dt;
        // Passed once only, as the delay then stays at or below 0, so a single endless sway is
        // started.
        if (swayDelay_ <= 0) {
            canopy_->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::RotateTo::create(SWAY_TIME, SWAY_ANGLE), engine::RotateTo::create(SWAY_TIME, -SWAY_ANGLE)})));
        }
    }
    if (landed_) return;
    heightTimer_ -= dt;
    if (heightTimer_ <= 0) {
        heightTimer_ = HEIGHT_PERIOD;
        sendMessage(MSG_HEIGHT);
    }
}
