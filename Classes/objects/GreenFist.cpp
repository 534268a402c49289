/*
 * Runs a punch cycle over a zone, from the touch to the arm's return. attack queues the warning,
 * strike and punch in delayer_, and update advances those delays and then moves the arm. length_
 * is the state shared by both halves: it grows while punching_, stays during the hold and shrinks
 * while retracting_, and placeArm derives the sensor box and the picture from it.
 */
#include "Classes/objects/GreenFist.h"

#include <algorithm>

#include "Classes/app/Picture.h"
#include "engine/draw/ClippingRectangleNode.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/Delayer.h"

namespace {
/// Frame sizes (px) when the sheet lacks them.
const engine::Size FIST_SIZE(48, 40);
const engine::Size ARM_SIZE(32, 16);
/// A frame narrower than this still advances the strip by it.
constexpr float MIN_PIECE = 1;

void play(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}
}  // namespace

GreenFist::GreenFist(float w, float h, Entity* arm, float delay, bool toLeft)
    : arm_(arm), delay_(delay), toLeft_(toLeft), width_(w), height_(h), delayer_(std::make_unique<Delayer>()) {
    setType(EntityType::GREEN_FIST);
    setRect(w, h);
    setGravityRatio(0);
    setStaticCollision(false);
    if (arm_) {
        arm_->setType(EntityType::FIST_SENSOR);
        arm_->setGravityRatio(0);
        arm_->setStaticCollision(false);
        arm_->setCollision(false);
        // The sensor starts with no width and its collision off; placeArm widens it later, and
        // startPunch makes it touchable.
        arm_->setRect(0, h);
        arm_->setTag(toLeft ? -1 : 1);
    }
    const float clipW = w + CLIP_EXTRA_W;
    const float clipH = h + CLIP_EXTRA_H;
    engine::Node* clip = engine::ClippingRectangleNode::create(engine::Rect(-clipW / 2, -clipH / 2, clipW, clipH));
    addChild(clip);
    strip_ = engine::Node::create();
    float x = 0;
    engine::Sprite* fist = Picture::frame("fist.png", FIST_SIZE);
    fist->setAnchorPoint(engine::Vec2(0, 0.5f));
    strip_->addChild(fist);
    x += std::max(fist->getContentSize().width, MIN_PIECE);
    // Pieces are laid until they cover the zone. With w 200, a 48 px fist and 32 px pieces, x goes
    // 48, 80, 112, 144, 176, 208, so five are laid.
    for (int pieces = 0; pieces < MAX_ARM_PIECES && x < w; ++pieces) {
        engine::Sprite* piece = Picture::frame("arm.png", ARM_SIZE);
        piece->setAnchorPoint(engine::Vec2(0, 0.5f));
        piece->setPositionX(x);
        strip_->addChild(piece);
        x += std::max(piece->getContentSize().width, MIN_PIECE);
    }
    // The strip is built with the fist at x 0 and the arm to its right, which suits a punch to the
    // left; mirroring it serves the other direction.
    if (!toLeft) strip_->setScaleX(-1);
    strip_->setVisible(false);
    clip->addChild(strip_);
}

// Defined here, where Delayer is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
GreenFist::~GreenFist() = default;

void GreenFist::onEnter() { Entity::onEnter(); }

bool GreenFist::targetInside() const {
    return target_ && target_->getLeft() < getRight() && target_->getRight() > getLeft() &&
           target_->getTop() > getBottom() && target_->getBottom() < getTop();
}

void GreenFist::attack(Entity* target) {
    setCollision(false);
    // cycle_ covers the wait, the two flags cover the movement, and length_ > 0 covers the hold,
    // when no flag is set.
    if (cycle_ || punching_ || retracting_ || length_ > 0) return;
    cycle_ = true;
    target_ = target;
    delayer_->addDelay(delay_, [this] {
        if (!targetInside()) {
            // Clearing the target also cancels the strike and the punch, since both later
            // callbacks test it; the last one then turns the zone's collision back on.
            target_ = nullptr;
            return;
        }
        sendMessage(MSG_WARNING);
        play("green_hand1");
    });
    delayer_->addDelay(delay_ + STRIKE_AFTER, [this] {
        if (target_) sendMessage(MSG_STRIKE);
    });
    delayer_->addDelay(delay_ + PUNCH_AFTER, [this] {
        cycle_ = false;
        if (target_) {
            startPunch();
        } else {
            setCollision(true);
        }
    });
}

void GreenFist::startPunch() {
    punching_ = true;
    if (arm_) arm_->setCollision(true);
    play("green_hand2");
}

void GreenFist::placeArm() {
    if (arm_) {
        arm_->setRect(length_, height_);
        // The box grows from the edge the punch starts at. For a zone 200 wide punching left with
        // length_ 50, its centre is 25 px inside the right edge and the strip sits at x 50.
        const float x = toLeft_ ? getRight() - length_ / 2 : getLeft() + length_ / 2;
        arm_->setPosition(x, getPositionY());
    }
    const float farEdge = toLeft_ ? getRight() - length_ : getLeft() + length_;
    strip_->setPositionX(farEdge - getPositionX());
}

void GreenFist::update(float dt) {
    Entity::update(dt);
    delayer_->update(dt);
    if (punching_) {
        strip_->setVisible(true);
        length_ += PUNCH_SPEED * dt;
        if (length_ >= width_) {
            length_ = width_;
            punching_ = false;
            delayer_->addDelay(HOLD_TIME, [this] {
                retracting_ = true;
                if (arm_) arm_->setCollision(false);
            });
        }
    } else if (retracting_) {
        length_ -= RETRACT_SPEED * dt;
        if (length_ <= 0) {
            length_ = 0;
            retracting_ = false;
            target_ = nullptr;
            setCollision(true);
            strip_->setVisible(false);
        }
    }
    // This also runs during the hold, so the arm stays on the zone if the zone moves.
    if (punching_ || retracting_ || length_ > 0) placeArm();
}
