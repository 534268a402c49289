// A readable sign. While the hero stands at it a read button shows; the
// button sends message 1 and the level opens the reading panel.
#pragma once

#include <string>

#include "framework/physics/Entity.h"

class HandHint;

namespace engine::ui {
class Button;
}  // namespace engine::ui

class Sign : public Entity {
public:
    static constexpr int MSG_READ = 1;
    /// The read button stays this long after the last meeting (s).
    static constexpr float BUTTON_TIME = 0.3f;
    /// The read button's height above the sign's centre, whatever its size, px.
    static constexpr float BUTTON_Y = 120;
    /// The board's size when the sheet lacks its frame, px.
    static constexpr float BOARD_SIZE = 64;

    /// Size in px; `name` is also its node name.
    Sign(const std::string& name, float width, float height);

    void setText(const std::string& text) { text_ = text; }
    const std::string& getText() const { return text_; }
    void setImage(const std::string& image) { image_ = image; }
    const std::string& getImage() const { return image_; }
    void meetHero();
    bool isButtonShowed() const { return buttonTimer_ > 0; }
    void showButton(bool show);
    engine::ui::Button* getButton() const { return button_; }
    /// The read button was pressed.
    void read() { sendMessage(MSG_READ); }

    void update(float dt) override;

protected:
    std::string text_;
    std::string image_;
    /// Replaces the board picture (a newspaper shows its own).
    void setBoard(const std::string& frame);

    float buttonTimer_ = 0;
    engine::ui::Button* button_ = nullptr;
    /// The pointing hand while the button shows and the read help is on.
    HandHint* hand_ = nullptr;
    engine::Node* board_ = nullptr;
};
