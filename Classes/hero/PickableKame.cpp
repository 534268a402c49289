#include "Classes/hero/PickableKame.h"

#include "engine/particles/ParticleSystemQuad.h"
#include "engine/sprite/Sprite.h"

PickableKame::PickableKame(engine::ParticleSystemQuad* glow) : glow_(glow) {
    setItemType(KAME);
    engine::Sprite* picture = createPicture(PICTURE_FRAME, KAME, PICTURE_SIZE, PICTURE_SIZE);
    setImage(picture);
    // The glow is the item's look; without one (or with an effect file that
    // did not load) the shell shows its picture.
    picture->setVisible(glow_ == nullptr || !glow_->isLoaded());
    inViewTolerance_ = IN_VIEW_TOLERANCE;
}

void PickableKame::update(float dt) {
    PickableItem::update(dt);
    if (glow_ == nullptr) return;
    if (isInView()) {
        glow_->resume();
        glow_->setVisible(true);
    } else {
        glow_->pause();
        glow_->setVisible(false);
    }
}

void PickableKame::onPicked() {
    if (glow_ == nullptr) return;
    glow_->removeFromParent();
    glow_ = nullptr;
}
