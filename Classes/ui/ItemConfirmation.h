// An item's picture and a text with an OK button (1001); the close button
// reports the base's 0.
#pragma once

#include <string>

#include "Classes/ui/DialogBox.h"

class ItemConfirmation : public DialogBox {
public:
    static constexpr int CODE_OK = 1001;
    static constexpr float WIDTH = 604;
    static constexpr float HEIGHT = 456;
    static constexpr float TEXT_SIZE = 32;
    /// The OK button's lower edge lies this far above the dialog's, px.
    static constexpr float OK_MARGIN = 20;

    static ItemConfirmation* create(const std::string& title, const std::string& picture, const std::string& text);
    engine::ui::Button* getOkButton() const { return okButton_; }

private:
    ItemConfirmation() = default;
    engine::ui::Button* okButton_ = nullptr;
};
