#include "Classes/ui/Owl.h"

#include "engine/sprite/Sprite.h"

Owl::Owl() : NPC("owl", "icon_owl.png") {}

void Owl::bring(engine::Sprite* picture) {
    if (!picture) return;
    if (brought_) brought_->removeFromParent();
    brought_ = picture;
    addChild(picture);
}
