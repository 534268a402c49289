// A framed number of the HUD: the frame "item_counter.png", an optional
// icon at its left end and a right-aligned number.
#pragma once

#include "framework/ui/NodeCB.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class ItemCounter : public NodeCB {
public:
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";
    static constexpr float FONT_SIZE = 28;
    /// The icon's centre from the frame's left edge (px).
    static constexpr float ICON_X = 13;
    /// The number's right end from the frame's right edge (px).
    static constexpr float LABEL_INSET = 10;
    /// Size of the frame's placeholder box when the sheet lacks the frame.
    static constexpr float BOX_W = 120;
    static constexpr float BOX_H = 44;

    /// `icon` may be null.
    static ItemCounter* create(engine::Sprite* icon);

    virtual void setCount(int count);
    engine::Label* getLabel() const { return label_; }
    engine::Sprite* getFrame() const { return frame_; }

protected:
    ItemCounter() = default;
    void setup(engine::Sprite* icon);

    engine::Sprite* frame_ = nullptr;
    engine::Label* label_ = nullptr;
};
