// Scenes and layers. A scene is the root of what the director shows; its
// content size is the visible size. Layers are plain containers the size of
// the visible area; a colour layer also fills it with a colour.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    bool init() override;
    const char* getDescription() const override { return "Scene"; }
};

class Layer : public Node {
public:
    static Layer* create();
    Layer();
    bool init() override;
    const char* getDescription() const override { return "Layer"; }
};

class LayerColor : public Layer {
public:
    static LayerColor* create();
    /// Full visible size in the colour.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);
    /// The fill colour with its alpha as the node's opacity.
    Color4B getColor4B() const;
    const char* getDescription() const override { return "LayerColor"; }
};

}  // namespace engine
