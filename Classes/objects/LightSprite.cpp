/*
 * Swaps the subtracting blend into its direct sprite children just for the span of the normal
 * visit, then restores what each had.
 */
#include "Classes/objects/LightSprite.h"

#include <utility>
#include <vector>

#include "engine/sprite/Sprite.h"

LightSprite::LightSprite() {
    picture_ = engine::Sprite::create(PICTURE);
    // Being a child, the picture itself is drawn with the subtracting blend too.
    if (picture_) addChild(picture_);
}

void LightSprite::visit(const Visitor& visitor, const engine::AffineTransform& parentWorld) {
    std::vector<std::pair<engine::Sprite*, engine::BlendFunc>> saved;
    for (engine::Node* child : getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
            saved.emplace_back(sprite, sprite->getBlendFunc());
            sprite->setBlendFunc(SUBTRACT);
        }
    }
    engine::Node::visit(visitor, parentWorld);
    for (auto& [sprite, blend] : saved) sprite->setBlendFunc(blend);
}
