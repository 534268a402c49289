/*
 * Lays the dialog out from top to bottom with a running y, lowered before the next block is
 * placed: the goal line, the limit, then the forbidden line with two pictures under it. The base
 * dialog must be set up first, and creation stops if that fails. Texts follow the language held by
 * Lang, and a click on OK leaves through the dialog's own call.
 */
#include "Classes/challenge/RuleDialog.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "Classes/challenge/LevelBonus.h"
#include "Classes/data/Lang.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

namespace {

const engine::Size PICTURE_SIZE(64, 64);
constexpr int MINUTE = 60;
constexpr int TWO_MINUTES = 120;

engine::Label* ruleLine(const std::string& text, float x, float y) {
    engine::Label* label = DialogBox::makeText(text, LevelBonus::RULE_FONT);
    LevelBonus::fitRuleLine(label);
    // Anchored at the left middle, so lines of different length share the same left edge.
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(x, y);
    return label;
}

}  // namespace

// In English 45 gives "45 seconds", 90 gives "1 minute 30 seconds" and 120 gives "2 minutes 0
// seconds".
std::string RuleDialog::limitInWords(int seconds) {
    const std::string m = Util::to_string(seconds / MINUTE);
    const std::string s = Util::to_string(seconds % MINUTE);
    // Indonesian has no plural ending here, so one test for a full minute is enough.
    if (Lang::getInstance()->getLang() == 1) return seconds >= MINUTE ? m + " menit " + s + " detik" : s + " detik";
    if (seconds < MINUTE) return s + " seconds";
    if (seconds < TWO_MINUTES) return "1 minute " + s + " seconds";
    return m + " minutes " + s + " seconds";
}

RuleDialog* RuleDialog::create(int seconds) {
    auto* dialog = new RuleDialog();
    if (!dialog->initDialog(LevelBonus::inLanguage("Rules", "Peraturan"), LevelBonus::RULES_WIDTH,
                            LevelBonus::RULES_HEIGHT)) {
        // Deleted by hand because the dialog is not in the autorelease pool yet.
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    dialog->showCloseButton(false);
    const float x = LevelBonus::ruleX();
    float y = LevelBonus::ruleY();
    dialog->addChild(ruleLine(
        LevelBonus::inLanguage("- Complete the level within the time:", "- Selesaikan level dalam waktu :"), x, y));
    y -= LIMIT_BELOW;
    engine::Label* limit = engine::Label::createWithTTF(limitInWords(seconds), LevelBonus::FONT, LIMIT_FONT);
    limit->setTextColor(engine::Color4B(0, 0, 0, 255));
    limit->setName("limit");
    limit->setPosition(0, y);
    dialog->addChild(limit);
    y -= FORBIDDEN_BELOW;
    dialog->addChild(ruleLine("- " + Lang::getInstance()->getText(LevelBonus::TEXT_FORBIDDEN) + " :", x, y));
    const std::pair<const char*, float> pictures[] = {{"images/items_cp.png", -PICTURE_X},
                                                      {"images/items_cemi.png", PICTURE_X}};
    for (const auto& [file, at] : pictures) {
        engine::Sprite* picture = Picture::file(file, PICTURE_SIZE);
        // Anchored at the top middle, so the pictures hang down from the gap below the forbidden
        // line.
        picture->setAnchorPoint(engine::Vec2(0.5f, 1));
        picture->setPosition(at, y - LevelBonus::RULE_LINE_GAP);
        dialog->addChild(picture);
    }
    dialog->ok_ = Settings::createButton3("OK");
    dialog->ok_->setPosition(engine::Vec2(0, -LevelBonus::RULES_HEIGHT / 2 + LevelBonus::OK_ABOVE_BOTTOM));
    dialog->ok_->addClickEventListener([dialog](engine::Ref*) { dialog->call(0, 0); });
    dialog->addChild(dialog->ok_);
    return dialog;
}
