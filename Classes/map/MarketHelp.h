// The description popup of a shop card: the item's name, big picture and
// description over a dimmed screen. Reports (1, 0) when its close button is
// pressed; the shop removes it.
#pragma once

#include "framework/ui/NodeCB.h"

class MarketItem;

namespace engine::ui {
class Button;
}  // namespace engine::ui

class MarketHelp : public NodeCB {
public:
    static constexpr int CODE_CLOSE = 1;
    static constexpr float PANEL_WIDTH = 604;
    static constexpr float PANEL_HEIGHT = 456;

    /// Over a `width` x `height` screen. Autoreleased.
    static MarketHelp* create(const MarketItem* card, float width, float height);

    engine::ui::Button* getCloseButton() const { return closeButton_; }

private:
    MarketHelp() = default;
    void build(const MarketItem* card, float width, float height);

    engine::ui::Button* closeButton_ = nullptr;
};
