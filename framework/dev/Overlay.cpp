/*
 * Creates the layer in two phases; a failed init yields null.
 */
#include "framework/dev/Overlay.h"

Overlay* Overlay::create() {
    auto* layer = new Overlay();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
