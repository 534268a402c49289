/*
 * Puts three check buttons, a bonus line and an OK button into the base dialog and makes the check
 * buttons act as one choice. A checked report from one of them leads to `setSelected`, which
 * updates the index, the check marks and the bonus shown. OK reports the index held at that
 * moment.
 */
#include "Classes/ui/DifficultySelect.h"

#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "Classes/data/Lang.h"
#include "Classes/ui/ButtonCheck.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"

DifficultySelect* DifficultySelect::create(int bonusCoward, int bonusNormal, int bonusPro) {
    auto* dialog = new DifficultySelect();
    if (!dialog->initSelect(bonusCoward, bonusNormal, bonusPro)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool DifficultySelect::initSelect(int bonusCoward, int bonusNormal, int bonusPro) {
    const bool indonesian = Lang::getInstance()->getLang() == 1;
    if (!initDialog(indonesian ? "Tingkat Kesulitan" : "Difficulty Level", WIDTH, HEIGHT)) return false;
    showCloseButton(false);

    const char* const names[CHOICES] = {indonesian ? "Cemen" : "Coward", "Normal", "PRO"};
    for (int i = 0; i < CHOICES; ++i) {
        ButtonCheck* check = ButtonCheck::create(names[i]);
        // The tag is the choice's index; `setSelected` compares it to decide which button is
        // checked.
        check->setTag(i);
        // Indices 0, 1 and 2 land at x = -160, 0 and 160, with y = 190 - 100 = 90.
        check->setPosition((i - 1) * CHOICE_SPACING, HEIGHT / 2 - CHOICES_BELOW_TOP);
        check->setCallback([this, i](engine::Node*, int code, int) {
            if (code != ButtonCheck::CODE_CHECKED) return;
            if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
            setSelected(i);
        });
        addChild(check);
        checks_[i] = check;
    }

    engine::Sprite* price = engine::Sprite::create("images/market_price_bg.png");
    price->setPosition(0, PRICE_Y);
    addChild(price);
    engine::Label* bonus = makeText("Bonus:", TEXT_SIZE);
    bonus->setPosition(0, BONUS_LABEL_Y);
    addChild(bonus);
    valueLabel_ = makeText("", TEXT_SIZE);
    // Anchored at its right edge, so a longer number grows to the left and keeps its distance from
    // the plate's edge.
    valueLabel_->setAnchorPoint(engine::Vec2(1, 0.5f));
    valueLabel_->setPosition(price->getContentSize().width / 2 - VALUE_FROM_RIGHT, PRICE_Y);
    addChild(valueLabel_);

    bonus_[0] = bonusCoward;
    bonus_[1] = bonusNormal;
    bonus_[2] = bonusPro;
    // Needs the check buttons, the value label and the bonuses in place, as it uses all three.
    setSelected(NORMAL);

    okButton_ = Settings::createButton3("OK");
    okButton_->setPosition(engine::Vec2(0, -HEIGHT / 2 + OK_ABOVE_BOTTOM));
    okButton_->addClickEventListener([this](engine::Ref*) { call(CODE_CHOSEN, selected_); });
    addChild(okButton_);
    return true;
}

void DifficultySelect::setSelected(int index) {
    // An index outside 0 to 2 keeps the current choice and never reaches the `bonus_` lookup.
    if (index < 0 || index >= CHOICES) return;
    selected_ = index;
    for (ButtonCheck* check : checks_) check->setChecked(check->getTag() == index);
    valueLabel_->setString(Util::to_string(bonus_[index]));
}
