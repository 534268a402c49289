// The horizontal-only direction control drawn as three pictures (left,
// neutral, right) instead of a knob and arrows; it steers like the stick.
#pragma once

#include "Classes/hero/JoyStick.h"

class JoyStickButton : public JoyStick {
public:
    /// Size (px) of a picture box when the sheet lacks the frame.
    static constexpr float PICTURE_BOX = 120;

    JoyStickButton();

    /// The stick's knob and value, then the picture of the value's side.
    void updatePosition(float dx, float dy) override;

    engine::Sprite* getNeutralPicture() const { return neutral_; }
    engine::Sprite* getLeftPicture() const { return left_; }
    engine::Sprite* getRightPicture() const { return right_; }

private:
    engine::Sprite* neutral_ = nullptr;
    engine::Sprite* left_ = nullptr;
    engine::Sprite* right_ = nullptr;
};
