/*
 * Runs a pointing animation from a countdown the owner drives through `step`. The timer starts at
 * 0, so the first step with a positive dt shows the hand at once.
 */
#include "Classes/ui/HandHint.h"

#include "Classes/app/Picture.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Sprite.h"

namespace {

/// The hand starts below right of the button and ends on its corner, px.
const engine::Vec2 FROM(68, -93);
const engine::Vec2 TO(30, -40);
const engine::Size HAND_BOX(48, 48);

}  // namespace

HandHint* HandHint::create(const engine::Vec2& button) {
    auto* hint = new HandHint();
    if (!hint->init()) {
        delete hint;
        return nullptr;
    }
    hint->autorelease();
    hint->setName("hand");
    hint->button_ = button;
    engine::Sprite* hand = Picture::file("images/hand.png", HAND_BOX);
    hand->setOpacity(0);
    hint->addChild(hand);
    hint->hand_ = hand;
    return hint;
}

void HandHint::step(float dt) {
    timer_ -= dt;
    if (timer_ >= 0) return;
    // The sequence lasts 0.2 + 0.6 + 0.2 = 1 s, so the hand rests unseen for about the second half
    // of each period.
    timer_ = PERIOD;
    hand_->stopAllActions();
    // Each round starts over from the far point: for a button at (100, 100) the hand goes from
    // (168, 7) to (130, 60).
    hand_->setPosition(button_ + FROM);
    hand_->runAction(
        engine::Sequence::create({engine::FadeIn::create(FADE_TIME),
                                  engine::EaseOut::create(engine::MoveTo::create(MOVE_TIME, button_ + TO), EASE_RATE),
                                  engine::FadeOut::create(FADE_TIME)}));
}
