/*
 * Fills a node of the given width with one opaque blue layer whose lower-left corner is the node's
 * origin.
 */
#include "Classes/objects/WaterAnimDeep.h"

#include "engine/scene/Scene.h"

WaterAnimDeep::WaterAnimDeep(float width) {
    autorelease();
    setContentSize(engine::Size(width, HEIGHT));
    engine::LayerColor* band = engine::LayerColor::create(engine::Color4B(79, 136, 253, 255), width, HEIGHT);
    band->setAnchorPoint(engine::Vec2(0, 0));
    band->setPosition(engine::Vec2(0, 0));
    addChild(band);
}
