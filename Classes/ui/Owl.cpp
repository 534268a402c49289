/*
 * Sets up a character without gravity or static collision around a looping skeleton animation, and
 * lets a picture ride on one of its bones. Each update moves the base first, then the picture, and
 * removes the owl when it has left the view.
 */
#include "Classes/ui/Owl.h"

#include "Classes/app/Picture.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

Owl::Owl() : NPC("", ICON) {
    flyer_ = Picture::skeleton(SKELETON, engine::Size(BODY_WIDTH, BODY_HEIGHT));
    flyer_->setName("owl");
    // A placeholder box fails this cast; carryBoneY then stays 0 and a carried picture keeps its
    // height.
    if (auto* anim = dynamic_cast<spine::SkeletonAnimation*>(flyer_)) {
        anim->setAnimation(0, FLY_ANIMATION, true);
        anim->setTimeScale(FLY_TIME_SCALE);
        // The skeleton's root is at its feet: they go to the body's bottom.
        anim->setPositionY(-BODY_HEIGHT / 2);
    }
    addChild(flyer_);
    setStaticCollision(false);
    setGravityRatio(0);
    setRect(BODY_WIDTH, BODY_HEIGHT);
    if (talkButton_) talkButton_->setPositionY(OWL_TALK_BUTTON_Y);
}

float Owl::carryBoneY() const {
    auto* anim = dynamic_cast<spine::SkeletonAnimation*>(flyer_);
    if (!anim) return 0;
    spine::Bone* bone = anim->findBone(CARRY_BONE);
    return bone ? anim->getPositionY() + bone->getY() : 0;
}

void Owl::bring(engine::Sprite* picture) {
    if (brought_) brought_->removeFromParent();
    brought_ = picture;
    if (!picture) return;
    // Remembers the gap to the bone, so the picture doesn't jump: picture at 30, bone at -20 gives
    // 50, and a bone at -15 later puts it at 35.
    broughtOffset_ = picture->getPositionY() - carryBoneY();
    addChild(picture);
}

void Owl::leave() {
    state_ = STATE_LEAVING;
    setV(0, LEAVE_SPEED);
    setEnable(false);
}

void Owl::update(float dt) {
    NPC::update(dt);
    if (state_ == STATE_FLYING && brought_) brought_->setPositionY(carryBoneY() + broughtOffset_);
    // Once out of the camera's view the owl is gone for good.
    if (state_ == STATE_LEAVING && !isInView()) remove(true);
}
