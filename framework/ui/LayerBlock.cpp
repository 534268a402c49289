/*
 * Stops touches by claiming each one offered to it, with no test of position or visibility. The
 * listener is tied to the layer's place in the scene graph.
 */
#include "framework/ui/LayerBlock.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

LayerBlock* LayerBlock::create(const engine::Color4B& colour) {
    auto* layer = new LayerBlock();
    if (!layer->initWithColor(colour)) {
        delete layer;
        return nullptr;
    }
    layer->listener_ = engine::EventListenerTouchOneByOne::create();
    layer->listener_->retain();
    layer->listener_->setSwallowTouches(true);
    layer->listener_->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(layer->listener_, layer);
    layer->autorelease();
    return layer;
}

LayerBlock::~LayerBlock() {
    // Null when initWithColor failed, as create deletes the layer before making the listener.
    if (listener_) {
        if (engine::Director::peekInstance()) getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
}
