/*
 * Turns repeated hero touches into one arrival. While heroPresent keeps being called it refills a
 * short timer; update runs the timer down and hides the button once the touches stop. A passage
 * sends its message on arrival, a button door only on a click.
 */
#include "Classes/objects/Door.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/ui/HandHint.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/physics/EntityType.h"

Door::Door(const std::string& map, int doorId, int type) : map_(map), doorId_(doorId), type_(type) {
    setType(EntityType::DOOR);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    inViewTolerance_ = VIEW_TOLERANCE;
    // The door itself is drawn by the map; the button stands on its top edge.
    engine::ui::Button* button = engine::ui::Button::create("images/enter_btn.png", "images/enter_btn_down.png");
    if (button) {
        const engine::Size size = button->getContentSize();
        if (size.width < BUTTON_SIZE || size.height < BUTTON_SIZE)
            button->setContentSize(engine::Size(BUTTON_SIZE, BUTTON_SIZE));
        button->setName("enter");
        button->addClickEventListener([this](engine::Ref*) {
            // A click that arrives while the button is hidden is ignored.
            if (isButtonShowed()) sendMessage(MSG_ENTER);
        });
        button_ = button;
    } else {
        button_ = Picture::file("images/enter_btn.png", engine::Size(BUTTON_SIZE, BUTTON_SIZE));
    }
    // A button 64 px high gets its centre at 32 + 64 = 96, so its lower edge sits at 64, the top
    // of the 128 px door.
    button_->setPositionY(button_->getContentSize().height / 2 + BUTTON_LIFT);
    button_->setVisible(false);
    addChild(button_);
}

bool Door::isButtonShowed() const { return button_->isVisible(); }

void Door::heroPresent() {
    // A timer that has run out means no touch for about 0.2 s, so this counts as a new arrival; it
    // must be tested before the refill below.
    if (buttonTimer_ <= 0) {
        showButton();
        if (type_ == TYPE_PASS) sendMessage(MSG_ENTER);
    }
    buttonTimer_ = BUTTON_TIME;
    // Standing here renews a pause that is still running, so the hand needs an arrival after the
    // pause has fully run out.
    if (helpPause_ > 0) helpPause_ = HELP_PAUSE;
}

void Door::showButton() {
    if (type_ != TYPE_BUTTON) return;
    button_->setVisible(true);
    if (Settings::useReadHelp && helpPause_ <= 0 && !hand_) {
        hand_ = HandHint::create(button_->getPosition());
        if (hand_) addChild(hand_, 1);
    }
}

void Door::hideButton() {
    if (type_ != TYPE_BUTTON) return;
    button_->setVisible(false);
    removeHand();
}

void Door::removeHand() {
    if (!hand_) return;
    removeChild(hand_, true);
    hand_ = nullptr;
}

void Door::reset() {
    // Starts the timer as if the hero had already been touching; his next touches only refill it,
    // and the passage fires after he has stepped away.
    if (type_ == TYPE_PASS) buttonTimer_ = BUTTON_TIME;
    helpPause_ = 0;
}

void Door::update(float dt) {
    Entity::update(dt);
    if (buttonTimer_ > 0) {
        buttonTimer_ -= dt;
        if (buttonTimer_ <= 0) hideButton();
    }
    if (helpPause_ > 0) helpPause_ -= dt;
    if (hand_ && button_->isVisible()) hand_->step(dt);
}
