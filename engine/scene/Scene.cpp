/*
 * Builds the root and container nodes, sized from the director's visible area. Every factory
 * follows the same path: construct, initialise, then hand the node to autorelease, or delete it
 * and return null when initialisation fails. The colour layer's initialisers all funnel into the
 * one taking a width and height, which keeps its fill in the node's own colour, opacity and
 * content size.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

namespace {

template <typename T>
T* createInitialised(T* node) {
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace

// --- Scene ------------------------------------------------------------------

Scene* Scene::create() { return createInitialised(new Scene()); }

Scene::Scene() { ignoreAnchor_ = true; }

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

// --- Layer ------------------------------------------------------------------

Layer* Layer::create() { return createInitialised(new Layer()); }

Layer::Layer() { ignoreAnchor_ = true; }

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

// --- LayerColor -------------------------------------------------------------

LayerColor* LayerColor::create() { return createInitialised(new LayerColor()); }

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Alpha 0 makes a layer created without a colour start fully transparent.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size visible = Director::getInstance()->getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain `init()` would dispatch back to `LayerColor::init` and
    // recurse without end.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow `Layer::init`, which has already set the full visible size and would overwrite
    // this one.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float w) { setContentSize(Size(w, contentSize_.height)); }

void LayerColor::changeHeight(float h) { setContentSize(Size(contentSize_.width, h)); }

void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

// Reads the layer's own values, not the displayed ones, so an alpha of 128 stays 128 under a faded
// parent.
Color4B LayerColor::getColor4B() const { return Color4B(color_, opacity_); }

}  // namespace engine
