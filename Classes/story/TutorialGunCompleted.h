// The box that ends the water-gun training: a title, one line of praise
// and a button that reports (0, 0); the box has no close button.
#pragma once

#include "Classes/ui/DialogBox.h"

class TutorialGunCompleted : public DialogBox {
public:
    static constexpr float WIDTH = 530;
    static constexpr float HEIGHT = 380;
    static constexpr int TEXT_TITLE = 12;
    static constexpr int TEXT_BUTTON = 13;
    static constexpr float TEXT_SIZE = 32;
    static constexpr float TEXT_WRAP = 350;
    /// The button's centre sits this far above the box's bottom edge, px.
    static constexpr float BUTTON_ABOVE_BOTTOM = 45;
    static constexpr int CODE_CONTINUE = 0;

    static TutorialGunCompleted* create();

private:
    TutorialGunCompleted() = default;
};
