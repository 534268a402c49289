#include "Classes/ui/Owl.h"

#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

Owl::Owl() : NPC("owl", "icon_owl") {
    setRect(BODY_WIDTH, BODY_HEIGHT);
    setStaticCollision(false);
    setGravityRatio(0);
    if (talkButton_) talkButton_->setPositionY(OWL_TALK_BUTTON_Y);
}

void Owl::bring(engine::Sprite* picture) {
    if (brought_) brought_->removeFromParent();
    brought_ = picture;
    if (picture) addChild(picture);
}

void Owl::leave() {
    state_ = STATE_LEAVING;
    setV(0, LEAVE_SPEED);
    setEnable(false);
}

void Owl::update(float dt) {
    NPC::update(dt);
    // Once out of the camera's view the owl is gone for good.
    if (state_ == STATE_LEAVING && !isInView()) remove(true);
}
