// The item deposit booth of a map: its picture with the deposited items'
// icons on it, and a talk button while the hero touches it. The button
// sends message 1; the level opens the deposit dialog.
#pragma once

#include "framework/physics/Entity.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

class ItemDepo : public Entity {
public:
    static constexpr int MSG_TALK = 1;
    static constexpr float SIZE = 100;
    /// The talk button stays this long after the last touch (s).
    static constexpr float BUTTON_TIME = 0.2f;
    static constexpr float ICON_STEP = 40;

    ItemDepo();

    /// Draws the deposited items again from the stored deposit list.
    void refresh();
    /// The hero touches the booth in this world step.
    void hitHero();
    void showButton();
    void hideButton();
    bool isButtonShowed() const;
    engine::ui::Button* getTalkButton() const { return talkButton_; }
    /// The icons of the deposited items, left to right.
    engine::Node* getItems() const { return items_; }

    void update(float dt) override;

private:
    engine::Node* picture_ = nullptr;
    engine::ui::Button* talkButton_ = nullptr;
    engine::Node* items_ = nullptr;
    float talkTimer_ = 0;
};
