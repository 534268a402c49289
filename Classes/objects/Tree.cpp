/*
 * Sets up a fixed body and counts down to each check only while in view; a derived kind can raise
 * the timer to rest.
 */
#include "Classes/objects/Tree.h"

Tree::Tree() {
    setRect(WIDTH, HEIGHT);
    setContentSize(engine::Size(WIDTH, HEIGHT));
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    inViewTolerance_ = IN_VIEW_TOLERANCE;
}

void Tree::update(float dt) {
    Entity::update(dt);
    if (!isInView()) return;
    checkTimer -= dt;
    if (checkTimer < 0) {
        checkTimer = CHECK_PERIOD;
        sendMessage(MSG_CHECK);
    }
}
