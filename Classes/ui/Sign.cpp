/*
 * Shows a board and, for a short while after each meeting with the hero, a read button. meetHero
 * sets buttonTimer_, update counts it down and hides the button when it runs out, so the button
 * stays as long as meetings keep coming in time. Pressing it sends MSG_READ.
 */
#include "Classes/ui/Sign.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/ui/HandHint.h"
#include "Classes/ui/NPC.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/physics/EntityType.h"

Sign::Sign(const std::string& name, float width, float height) {
    setType(EntityType::SIGN);
    setName(name);
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
    setBoard("sign_board.png");
    button_ = NPC::createTalkButton("read", BUTTON_Y, [this] { read(); });
    if (button_) addChild(button_);
}

void Sign::setBoard(const std::string& frame) {
    if (board_) removeChild(board_, true);
    board_ = Picture::frame(frame, engine::Size(BOARD_SIZE, BOARD_SIZE));
    board_->setName("board");
    addChild(board_, -1);
}

void Sign::meetHero() {
    // Only the first meeting of a visit shows the button; later ones just renew the 0.3 s.
    if (buttonTimer_ <= 0) showButton(true);
    buttonTimer_ = BUTTON_TIME;
}

void Sign::showButton(bool show) {
    if (button_) button_->setVisible(show);
    if (show && Settings::useReadHelp && !hand_) {
        hand_ = HandHint::create(engine::Vec2(0, BUTTON_Y));
        if (hand_) addChild(hand_, 1);
    } else if (!show && hand_) {
        removeChild(hand_, true);
        hand_ = nullptr;
    }
}

void Sign::update(float dt) {
    Entity::update(dt);
    if (hand_) hand_->step(dt);
    if (buttonTimer_ > 0) {
        buttonTimer_ -= dt;
        if (buttonTimer_ <= 0) showButton(false);
    }
}
