/*
 * Turns the cat towards a hero inside its watch box, and sends MSG_CHECK on a timer.
 */
#include "Classes/ui/Cat.h"

#include <cmath>

Cat::Cat() : NPC("cat", "cat_icon") {
    setName("cat");
    setScaleX(-1);
}

void Cat::onHeroCheck(const engine::Vec2& heroPosition) {
    const float dx = heroPosition.x - getPositionX();
    if (std::fabs(heroPosition.y - getPositionY()) >= WATCH_HEIGHT || std::fabs(dx) >= WATCH_WIDTH) return;
    setScaleX(dx > 0 ? 1.0f : -1.0f);
}

void Cat::update(float dt) {
    NPC::update(dt);
    checkTimer -= dt;
    if (checkTimer < 0) {
        // Restarts in full, so a long frame sends one message.
        checkTimer = CHECK_PERIOD;
        sendMessage(MSG_CHECK);
    }
}
