// A stage gift being unwrapped: after 1 s the box shakes for 1 s, then the
// item and its name appear with an OK button. Reports 101 once when the item
// is shown and 102 when OK is pressed.
#pragma once

#include <string>

#include "Classes/ui/DialogBox.h"
#include "framework/scene/Delayer.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class GiftDialog : public DialogBox {
public:
    static constexpr int CODE_SHOWN = 101;
    static constexpr int CODE_OK = 102;
    static constexpr float WIDTH = 530;
    static constexpr float HEIGHT = 380;
    static constexpr float ROLL_AFTER = 1;
    static constexpr float SHAKE_STEP = 0.1f;
    static constexpr float SHAKE_ANGLE = 15;
    static constexpr int SHAKES = 9;
    static constexpr float NAME_SIZE = 36;
    /// Roll states.
    static constexpr int WAITING = 0;
    static constexpr int ROLLING = 1;
    static constexpr int SHOWN = 2;

    static GiftDialog* create(const std::string& name, const std::string& picture);

    int getRollState() const { return state_; }
    engine::ui::Button* getOkButton() const { return okButton_; }
    /// The wrapped box shown until the item takes its place.
    engine::Sprite* getBox() const { return box_; }
    void update(float dt) override;

private:
    GiftDialog() = default;
    void roll();
    void showItem();

    Delayer delayer_;
    int state_ = WAITING;
    std::string name_;
    engine::Sprite* box_ = nullptr;
    engine::Sprite* item_ = nullptr;
    engine::ui::Button* okButton_ = nullptr;
};
