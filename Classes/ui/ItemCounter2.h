// A framed bar of the HUD ("item_counter2.png" with a 71 px bar) carrying a
// type that orders it in the counter column. Reports 1 when tapped.
#pragma once

#include "framework/ui/NodeCB.h"

namespace engine {
class Scale9Sprite;
class Sprite;
}  // namespace engine

class ItemCounter2 : public NodeCB {
public:
    static constexpr int CODE_TAPPED = 1;
    static constexpr float ICON_X = 21;
    /// The bar's lower-left corner from the frame's lower-left corner (px).
    static constexpr float BAR_X = 41;
    static constexpr float BAR_Y = 24.5f;
    static constexpr float BAR_W = 71;
    static constexpr float BAR_H = 10;
    /// Size of the frame's placeholder box when the sheet lacks the frame.
    static constexpr float BOX_W = 130;
    static constexpr float BOX_H = 44;

    /// `icon` may be null.
    static ItemCounter2* create(engine::Sprite* icon, int type);

    /// Fill, held to 0 to 1.
    virtual void setValue(float value);
    int getType() const { return type_; }
    /// Null in the subclasses that draw their own look.
    engine::Scale9Sprite* getBar() const { return bar_; }

protected:
    ItemCounter2() = default;
    void setup(engine::Sprite* icon, int type);

    int type_ = 0;
    engine::Scale9Sprite* bar_ = nullptr;
};
