#include "Classes/ui/Thinker.h"

#include "Classes/app/Settings.h"
#include "Classes/ui/HandHint.h"
#include "engine/ui/Button.h"
#include "framework/physics/EntityType.h"

namespace {

/// A missing button picture still gets a touch area this big, px.
constexpr float BUTTON_MIN_SIZE = 64;

}  // namespace

Thinker::Thinker(int id) : id_(id) {
    setType(EntityType::THINKER);
    button_ = engine::ui::Button::create("images/talk_btn.png", "images/talk_btn_down.png");
    if (button_) {
        const engine::Size size = button_->getContentSize();
        if (size.width < BUTTON_MIN_SIZE || size.height < BUTTON_MIN_SIZE)
            button_->setContentSize(engine::Size(BUTTON_MIN_SIZE, BUTTON_MIN_SIZE));
        button_->setName("think");
        button_->setPosition(engine::Vec2(0, BUTTON_Y));
        button_->setVisible(false);
        button_->addClickEventListener([this](engine::Ref*) {
            if (button_->isVisible()) think();
        });
        addChild(button_);
    }
}

void Thinker::addText(const std::string& text, const std::string& img) {
    texts_.push_back(text);
    images_.push_back(img);
}

void Thinker::meetHero(Entity*) {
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
