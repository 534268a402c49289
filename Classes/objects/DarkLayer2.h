// A simpler darkness kept beside `DarkLayer`: one large texture filled with
// opaque black each frame, with a single burn picture drawn into it. No map
// makes one; it stays for tools that try the effect on its own.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

class DarkLayer2 : public engine::Node {
public:
    static constexpr int TEXTURE_SIZE = 2048;
    static constexpr const char* PICTURE = "images/burn.png";
    static constexpr float PICTURE_SCALE = 6;
    static constexpr float PICTURE_X = 300;
    static constexpr float PICTURE_Y = 300;

    /// `layer` is the map layer the darkness belongs to (kept, not drawn).
    explicit DarkLayer2(engine::Node* layer);
    ~DarkLayer2() override;

    engine::RenderTexture* getTexture() const { return texture_; }
    engine::Sprite* getPicture() const { return picture_; }
    engine::Node* getLayer() const { return layer_; }
    /// Clears the texture to opaque black and draws the picture into it.
    void update(float dt) override;

private:
    engine::Node* layer_;
    engine::RenderTexture* texture_ = nullptr;
    engine::Sprite* picture_ = nullptr;
};
