// 9-slice pictures and buttons of the HUD widgets: the sheet frame of that
// name, or, when the loaded sheets lack it, the texture cache's placeholder
// under the same name (the window draws it as an outlined box labelled with
// the name) at the size the widget needs to lay itself out. Plain pictures
// come from `Picture::frame`.
#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {
class Scale9Sprite;
namespace ui {
class Button;
}
}  // namespace engine

class HudPicture {
public:
    /// A 9-slice picture of the frame with the cap insets, sized `size`.
    static engine::Scale9Sprite* frame9(const std::string& name, const engine::Rect& insets, const engine::Size& size);
    /// A button of the frame and its pressed frame (`pressed` may be empty);
    /// placeholder boxes of `box` points when the sheet lacks the frame.
    static engine::ui::Button* button(const std::string& normal, const std::string& pressed, const engine::Size& box);
    /// Whether the loaded sheets hold the frame; false for an empty name,
    /// which is not asked for.
    static bool hasFrame(const std::string& name);
};
