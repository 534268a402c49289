/*
 * Keeps the think button up while the hero stays in the zone. Each meeting refills a countdown
 * that update drains, and when it runs out the button and its hint hand go away.
 */
#include "Classes/ui/Thinker.h"

#include "Classes/app/Settings.h"
#include "Classes/ui/HandHint.h"
#include "Classes/ui/NPC.h"
#include "engine/ui/Button.h"
#include "framework/physics/EntityType.h"

Thinker::Thinker(int id) : id_(id) {
    setType(EntityType::THINKER);
    button_ = NPC::createTalkButton("think", BUTTON_Y, [this] { think(); });
    if (button_) addChild(button_);
}

void Thinker::addText(const std::string& text, const std::string& img) {
    // Both lists grow together, so one index gives a line and its picture; a line without one
    // needs an empty name.
    texts_.push_back(text);
    images_.push_back(img);
}

void Thinker::meetHero(Entity*) {
    // Shows only when the countdown had run out; later meetings just refill it.
    if (buttonTimer_ <= 0) showButton(true);
    buttonTimer_ = BUTTON_TIME;
}

void Thinker::showButton(bool show) {
    if (button_) button_->setVisible(show);
    if (show && Settings::useReadHelp && !hand_) {
        hand_ = HandHint::create(engine::Vec2(0, BUTTON_Y));
        if (hand_) addChild(hand_, 1);
    } else if (!show && hand_) {
        removeChild(hand_, true);
        hand_ = nullptr;
    }
}

void Thinker::update(float dt) {
    Entity::update(dt);
    if (hand_) hand_->step(dt);
    if (buttonTimer_ > 0) {
        buttonTimer_ -= dt;
        if (buttonTimer_ <= 0) showButton(false);
    }
}
