// The framed panel every bag screen uses: 604 x 456 px centred on the node's
// origin, with a close button on the top right that reports (1, 0).
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "framework/ui/NodeCB.h"

namespace engine {
class Label;
class Scale9Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class BagDialog : public NodeCB {
public:
    static constexpr int KIND_BAG = 0;
    static constexpr int KIND_DETAIL = 1;
    static constexpr int CODE_CLOSE = 1;
    static constexpr float WIDTH = 604;
    static constexpr float HEIGHT = 456;
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";
    static constexpr float TITLE_SIZE = 40;
    /// The title's centre: 218 px from the left edge, 27 px below the top.
    static constexpr float TITLE_X = -WIDTH / 2 + 218;
    static constexpr float TITLE_Y = HEIGHT / 2 - 27;
    static engine::Color3B dark() { return engine::Color3B(52, 45, 31); }
    static engine::Color3B ink() { return engine::Color3B(57, 40, 26); }
    static engine::Color3B slate() { return engine::Color3B(32, 50, 59); }

    /// Kind 1 is the detail frame, any other the bag frame.
    static BagDialog* create(int kind);

    engine::ui::Button* getCloseButton() const { return closeButton_; }

    /// A label in the bag font.
    static engine::Label* makeLabel(const std::string& text, float size, const engine::Color3B& colour);
    /// A picture button; a missing picture still gets a touch area of
    /// `minimum` x `minimum` px so the outline shows where to tap.
    static engine::ui::Button* makePictureButton(const std::string& picture, float minimum);

protected:
    BagDialog() = default;
    bool initFrame(int kind);

    engine::Scale9Sprite* frame_ = nullptr;
    engine::ui::Button* closeButton_ = nullptr;
};
