/*
 * Makes a pendulum inert: hides its ball, if it has one, and overrides the stepping.
 */
#include "Classes/objects/Chain.h"

Chain::Chain(Entity* ball, float chainLength) : Pendulum(ball, chainLength) {
    if (!ball_) return;
    ball_->setCollision(false);
    ball_->setVisible(false);
}

// Deliberately skips the base `update`, so no motion is computed.
void Chain::update(float) {}
