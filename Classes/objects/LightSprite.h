// A light picture whose children are drawn subtracting from what lies below
// (the erase blend), each child's own blend function coming back after it
// is drawn. No map makes one; it stays for tools that try the effect.
#pragma once

#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class LightSprite : public engine::Node {
public:
    static constexpr const char* PICTURE = "images/light.png";
    /// What a child is drawn with: it takes away from the colour below in
    /// proportion to its alpha.
    static constexpr engine::BlendFunc SUBTRACT{engine::BlendFactor::ZERO, engine::BlendFactor::ONE_MINUS_SRC_ALPHA};

    LightSprite();

    engine::Sprite* getPicture() const { return picture_; }
    void visit(const Visitor& visitor, const engine::AffineTransform& parentWorld) override;

private:
    engine::Sprite* picture_ = nullptr;
};
