/*
 * Swings a separate ball entity and a chain node about a pivot. update() advances a phase and
 * turns it into an angle by a sine; setSpikeAngle() compares that with the previous angle for
 * direction and bottom crossings, and placeBall() applies it to both parts. The ball has to
 * outlive its use here, as the pivot only keeps its pointer.
 */
#include "Classes/objects/Pendulum.h"

#include <algorithm>
#include <cmath>

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {
/// The game turns radians into degrees with pi taken as 3.14.
constexpr float TO_DEGREES = 180 / 3.14f;
constexpr float FULL_TURN = 6.28f;
/// Link size (px) when the sheet lacks its frame.
constexpr float LINK_WIDTH = 12;
constexpr float LINK_HEIGHT = 24;
constexpr int SWING_COUNT_MAX = 5;
}  // namespace

Pendulum::Pendulum(Entity* ball, float chainLength)
    : ball_(ball), length_(chainLength), radius_(std::max(chainLength - RADIUS_SHORTER, MIN_RADIUS)) {
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    inViewTolerance_ = VIEW_DISTANCE;
    setMaxUpdateDist(VIEW_DISTANCE);
    if (ball_) {
        ball_->setType(EntityType::PENDULUM);
        ball_->setGravityRatio(0);
        ball_->setStaticCollision(false);
        ball_->addChild(Picture::frame("pendulum_spike.png", engine::Size(BALL_SIZE, BALL_SIZE)));
    }
    chain_ = engine::Node::create();
    addChild(chain_);
    const float end = chainLength - CHAIN_SHORTER;
    if (end > CHAIN_START) {
        float c = CHAIN_START;
        // For a length of 300, end is 200; links 24 px high advance by 16 from -4, so the 13th
        // starts at 188 and the fill stops.
        for (int links = 0; links < MAX_LINKS && c < end; ++links) {
            engine::Sprite* link = Picture::frame("pendulum_chain.png", engine::Size(LINK_WIDTH, LINK_HEIGHT));
            link->setAnchorPoint(engine::Vec2(0.5f, 1));
            link->setPosition(0, -c);
            chain_->addChild(link);
            c += std::max(link->getContentSize().height - LINK_OVERLAP, MIN_LINK_STEP);
        }
    }
    setSpikeAngle(0);
    // A random start shifts which crossing plays the first sound.
    swingCount_ = engine::random(0, SWING_COUNT_MAX);
}

int Pendulum::getLinkCount() const { return static_cast<int>(chain_->getChildren().size()); }

void Pendulum::setPosition(const engine::Vec2& position) {
    Entity::setPosition(position);
    placeBall(angle_);
}

void Pendulum::placeBall(float angle) {
    // A positive angle swings right but needs a negative rotation: 0.785 rad at radius 220 puts
    // the ball about 156 px right and 156 px down, turned by about -45 degrees.
    const float degrees = -angle * TO_DEGREES;
    if (chain_) chain_->setRotation(degrees);
    if (!ball_) return;
    ball_->setPosition(getPosition() + engine::Vec2(std::sin(angle) * radius_, -std::cos(angle) * radius_));
    ball_->setRotation(degrees);
}

void Pendulum::setSpikeAngle(float angle) {
    angle_ = angle;
    placeBall(angle);
    if (ball_) ball_->setTag(angle > prevAngle_ ? 1 : 0);
    // Zero counts as crossed when coming from the left. The phase wrap relies on this, as it jumps
    // from a small negative angle to exactly 0.
    const bool crossed = (angle < 0 && prevAngle_ > 0) || (angle >= 0 && prevAngle_ < 0);
    if (!crossed) return;
    ++swingCount_;
    if (swingCount_ % SWINGS_PER_SOUND == 0)
        if (MediaMap* media = MediaMap::getInstance()) media->playSound("pendulum", 1, 0);
}

void Pendulum::update(float dt) {
    Entity::update(dt);
    if (!isInView()) return;
    // Longer chains swing slower: radius 256 gives 4 radians per second, radius 512 gives 2.
    phase_ += PHASE_RATE * dt * (PHASE_SCALE / radius_);
    if (phase_ > FULL_TURN) phase_ = 0;
    const float angle = std::sin(phase_) * MAX_SWING;
    setSpikeAngle(angle);
    // Has to follow setSpikeAngle(), which needs the old value; set earlier, no crossing would be
    // found and the tag would stay 0.
    prevAngle_ = angle;
}
