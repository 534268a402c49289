// Wraps a subtree so that fading the wrapper fades the picture as a whole.
// While the wrapper's displayed opacity is strictly between 0 and 255 the
// subtree is drawn every frame into a width x height render texture, and a
// sprite of that texture is drawn with the wrapper's opacity; fully opaque
// or fully transparent, the subtree is drawn directly.
//
// The switch is made in the frame step, which runs while the wrapper is in
// the running scene: the frame that turns the mode back to direct draws
// nothing into the texture.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

class NodeRTT : public engine::Node {
public:
    /// `width` x `height` pixels of off-screen picture. Autoreleased; null
    /// for no node.
    static NodeRTT* create(engine::Node* node, int width, int height);
    ~NodeRTT() override;

    /// Schedules the frame step.
    void onEnter() override;
    /// Unschedules the frame step.
    void onExit() override;
    /// Also pause or resume the wrapped node.
    void pause() override;
    void resume() override;

    /// Frame step (s): picks the mode by the displayed opacity and, while
    /// rendering, redraws the subtree into the texture.
    void update(float dt) override;

    bool isRendering() const { return rendering_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    engine::RenderTexture* getRenderTexture() const { return renderTexture_; }
    engine::Node* getContainer() const { return container_; }
    engine::Node* getNode() const { return node_; }
    engine::Sprite* getPicture() const { return picture_; }

private:
    NodeRTT(engine::Node* node, int width, int height);
    void setRendering(bool rendering);

    int width_;
    int height_;
    engine::RenderTexture* renderTexture_ = nullptr;
    engine::Node* container_ = nullptr;
    engine::Node* node_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    bool rendering_ = true;
};
