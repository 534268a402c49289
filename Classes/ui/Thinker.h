// A thought trigger: a zone where the hero stops to think. Its button sends
// message 1 and the level opens the thought screen with its lines.
#pragma once

#include <string>
#include <vector>

#include "framework/physics/Entity.h"

class HandHint;

namespace engine::ui {
class Button;
}  // namespace engine::ui

class Thinker : public Entity {
public:
    static constexpr int MSG_THINK = 1;
    /// The think button stays this long after the last meeting (s).
    static constexpr float BUTTON_TIME = 0.3f;
    static constexpr float BUTTON_Y = 120;

    explicit Thinker(int id);

    int getId() const { return id_; }
    int getID() const { return id_; }
    void addText(const std::string& text, const std::string& img);
    const std::vector<std::string>& getTexts() const { return texts_; }
    const std::vector<std::string>& getImages() const { return images_; }
    void meetHero(Entity* hero);
    bool isButtonShowed() const { return buttonTimer_ > 0; }
    void showButton(bool show);
    engine::ui::Button* getButton() const { return button_; }
    /// The think button was pressed.
    void think() { sendMessage(MSG_THINK); }

    void update(float dt) override;

protected:
    int id_;
    std::vector<std::string> texts_;
    std::vector<std::string> images_;
    float buttonTimer_ = 0;
    engine::ui::Button* button_ = nullptr;
    /// The pointing hand while the button shows and the read help is on.
    HandHint* hand_ = nullptr;
};
