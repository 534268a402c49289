// A check box with its text on a 150 x 44 inner button skin. A click on an
// unchecked box checks it and reports (1, 0); a click on a checked box does
// nothing. `setChecked` changes the mark without a report.
#pragma once

#include <string>

#include "framework/ui/NodeCB.h"

namespace engine {
class Sprite;
}  // namespace engine

class ButtonCheck : public NodeCB {
public:
    static constexpr int CODE_CHECKED = 1;
    static constexpr float WIDTH = 150;
    static constexpr float HEIGHT = 44;
    /// The box's centre from the left edge, and the text's left edge from
    /// the box's centre, px.
    static constexpr float BOX_FROM_LEFT = 20;
    static constexpr float TEXT_FROM_BOX = 20;
    static constexpr float TEXT_SIZE = 24;

    /// Autoreleased.
    static ButtonCheck* create(const std::string& text);

    void setChecked(bool checked);
    bool isChecked() const { return checked_; }
    /// The click of the touch area.
    void onClick();

private:
    ButtonCheck() = default;
    bool initCheck(const std::string& text);

    engine::Sprite* mark_ = nullptr;
    bool checked_ = false;
};
