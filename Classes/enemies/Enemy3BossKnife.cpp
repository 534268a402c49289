/*
 * Replaces the base knife's picture with a longer blade, can hold it still and hidden until a
 * delay runs out, and pulls an attached trail node along until the first bounce. The launch
 * happens inside the update, ahead of the base step.
 */
#include "Classes/enemies/Enemy3BossKnife.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

Enemy3BossKnife::Enemy3BossKnife(Entity* owner, const engine::Vec2& velocity, float delay)
    : Knife(owner, velocity), launchDelay(delay), launchVelocity(velocity) {
    if (look_) look_->removeFromParent();
    look_ = Picture::frame("knife3.png", engine::Size(WIDTH, HEIGHT));
    addChild(look_);
    setRect(WIDTH, HEIGHT);
    inViewTolerance_ = VIEW_TOLERANCE;
    if (launchDelay > 0) {
        setVisible(false);
        setV(0, 0);
    }
}

Enemy3BossKnife::~Enemy3BossKnife() { removeTrail(); }

// The new node is retained before the old one goes, and passing the current one changes nothing.
// It is not added to a parent here.
void Enemy3BossKnife::setTrail(engine::Node* node) {
    if (node == trail) return;
    if (node) node->retain();
    removeTrail();
    trail = node;
    if (trail) trail->setPosition(getPosition());
}

void Enemy3BossKnife::removeTrail() {
    if (!trail) return;
    trail->removeFromParent();
    trail->release();
    trail = nullptr;
}

void Enemy3BossKnife::update(float dt) {
    if (launchDelay > 0) {
        launchDelay -= dt;
        if (launchDelay <= 0) {
            setVisible(true);
            setV(launchVelocity);
            setScaleY(launchVelocity.x < 0 ? -1 : 1);
            setRotation(flightAngle(launchVelocity));
        }
    }
    // Runs after the launch check, so a knife released in this step already has its launch
    // velocity, and the trail then copies the position the step ended on.
    Knife::update(dt);
    if (trail && trailFollows) trail->setPosition(getPosition());
}

void Enemy3BossKnife::bounce() {
    Knife::bounce();
    trailFollows = false;
}

void Enemy3BossKnife::onHitStatic(Entity* s) {
    Knife::onHitStatic(s);
    setLocalZOrder(STUCK_Z_ORDER);
}
