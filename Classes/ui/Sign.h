// A readable sign. While the hero stands at it a read button shows; the
// button sends message 1 and the level opens the reading panel.
#pragma once

#include <string>

#include "framework/physics/Entity.h"

class Sign : public Entity {
public:
    static constexpr int MSG_READ = 1;
    /// The read button stays this long after the last meeting (s).
    static constexpr float BUTTON_TIME = 0.3f;

    /// Size in px; `name` is also its node name.
    Sign(const std::string& name, float width, float height);

    void setText(const std::string& text) { text_ = text; }
    const std::string& getText() const { return text_; }
    void setImage(const std::string& image) { image_ = image; }
    const std::string& getImage() const { return image_; }
    void meetHero() { buttonTimer_ = BUTTON_TIME; }
    bool isButtonShowed() const { return buttonTimer_ > 0; }
    /// The read button was pressed.
    void read() { sendMessage(MSG_READ); }

    void update(float dt) override;

protected:
    std::string text_;
    std::string image_;
    float buttonTimer_ = 0;
};
