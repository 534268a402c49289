// The race's rules: the time limit in words and the forbidden items.
// Reports (0, 0) when OK is pressed.
#pragma once

#include <string>

#include "Classes/ui/DialogBox.h"

class RuleDialog : public DialogBox {
public:
    static constexpr float LIMIT_FONT = 32;
    static constexpr float LIMIT_BELOW = 40;
    static constexpr float FORBIDDEN_BELOW = 50;
    static constexpr float PICTURE_X = 30;

    /// Autoreleased.
    static RuleDialog* create(int seconds);

    /// The limit in words in the current language ("1 minute 30 seconds").
    static std::string limitInWords(int seconds);
    engine::ui::Button* getOkButton() const { return ok_; }

private:
    RuleDialog() = default;

    engine::ui::Button* ok_ = nullptr;
};
