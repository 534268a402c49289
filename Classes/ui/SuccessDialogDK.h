// The double-coins offer that slides into the success dialog: a text, a
// picture, "X2" and a video button that reports (1, 0).
#pragma once

#include "framework/ui/NodeCB.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

class SuccessDialogDK : public NodeCB {
public:
    static constexpr int CODE_WATCH = 1;
    static constexpr float WIDTH = 335;
    static constexpr float HEIGHT = 232;
    static constexpr int TEXT_OFFER = 46;
    static constexpr int TEXT_BUTTON = 37;

    static SuccessDialogDK* create();
    engine::ui::Button* getButton() const { return button_; }

private:
    SuccessDialogDK() = default;
    engine::ui::Button* button_ = nullptr;
};
