// The choice of one of three difficulties (coward, normal, pro) before a
// challenge level, each with its coin bonus; the dialog shows the bonus of
// the current choice and reports (1, chosen index) on OK.
#pragma once

#include "Classes/ui/DialogBox.h"

namespace engine {
class Label;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine
class ButtonCheck;

class DifficultySelect : public DialogBox {
public:
    static constexpr int CODE_CHOSEN = 1;
    static constexpr int CHOICES = 3;
    static constexpr int NORMAL = 1;
    static constexpr float WIDTH = 530;
    static constexpr float HEIGHT = 380;
    /// The row of choices below the top, and their spacing, px.
    static constexpr float CHOICES_BELOW_TOP = 100;
    static constexpr float CHOICE_SPACING = 160;
    static constexpr float PRICE_Y = -60;
    static constexpr float BONUS_LABEL_Y = -10;
    static constexpr float VALUE_FROM_RIGHT = 20;
    static constexpr float TEXT_SIZE = 30;
    static constexpr float OK_ABOVE_BOTTOM = 50;

    /// Autoreleased; the bonuses in the order coward, normal, pro.
    static DifficultySelect* create(int bonusCoward, int bonusNormal, int bonusPro);

    void setSelected(int index);
    int getSelected() const { return selected_; }
    ButtonCheck* getChoice(int index) const { return index >= 0 && index < CHOICES ? checks_[index] : nullptr; }
    engine::Label* getValueLabel() const { return valueLabel_; }
    engine::ui::Button* getOkButton() const { return okButton_; }

private:
    DifficultySelect() = default;
    bool initSelect(int bonusCoward, int bonusNormal, int bonusPro);

    int bonus_[CHOICES] = {};
    ButtonCheck* checks_[CHOICES] = {};
    int selected_ = NORMAL;
    engine::Label* valueLabel_ = nullptr;
    engine::ui::Button* okButton_ = nullptr;
};
