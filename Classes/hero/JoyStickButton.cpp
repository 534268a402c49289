/*
 * Reuses the stick's touch handling and shows one of three pictures by the sign of its x value,
 * with neutral only at exactly zero.
 */
#include "Classes/hero/JoyStickButton.h"

#include "engine/sprite/Sprite.h"

JoyStickButton::JoyStickButton() : JoyStick(true) {
    // Only the three pictures show; the knob and arrows still exist.
    for (engine::Node* child : getChildren()) child->setVisible(false);
    // Created after the loop above, which hides whatever children exist at that point.
    neutral_ = makePicture("dir_n_btn.png", PICTURE_BOX);
    left_ = makePicture("dir_l_btn.png", PICTURE_BOX);
    right_ = makePicture("dir_r_btn.png", PICTURE_BOX);
    left_->setVisible(false);
    right_->setVisible(false);
    addChild(neutral_);
    addChild(left_);
    addChild(right_);
}

void JoyStickButton::updatePosition(float dx, float dy) {
    JoyStick::updatePosition(dx, dy);
    const float x = getValue().x;
    neutral_->setVisible(x == 0);
    left_->setVisible(x < 0);
    right_->setVisible(x > 0);
}
