/*
 * Assembles a dialog on the base's initDialog, adding picture, text and OK button around its
 * centre. A part that comes back null is left out, and the dialog is still returned.
 */
#include "Classes/ui/ItemConfirmation.h"

#include "Classes/app/Settings.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

namespace {

const engine::Vec2 PICTURE_AT(0, 30);
const engine::Vec2 TEXT_AT(0, -100);

}  // namespace

ItemConfirmation* ItemConfirmation::create(const std::string& title, const std::string& picture,
                                           const std::string& text) {
    auto* dialog = new ItemConfirmation();
    if (!dialog->initDialog(title, WIDTH, HEIGHT)) {
        // Deleted directly because it has not been autoreleased yet.
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    if (engine::Sprite* image = engine::Sprite::create(picture)) {
        image->setPosition(PICTURE_AT);
        dialog->addChild(image);
    }
    if (engine::Label* label = makeText(text, TEXT_SIZE)) {
        label->setPosition(TEXT_AT);
        dialog->addChild(label);
    }
    dialog->okButton_ = Settings::createButton3("OK");
    if (dialog->okButton_) {
        // Measured from the dialog's centre: a button 60 high gets y = 30 - 228 + 20 = -178, so
        // its lower edge at -208 lies 20 above the dialog's -228.
        const float y = dialog->okButton_->getContentSize().height / 2 - HEIGHT / 2 + OK_MARGIN;
        dialog->okButton_->setPosition(engine::Vec2(0, y));
        dialog->okButton_->addClickEventListener([dialog](engine::Ref*) { dialog->call(CODE_OK, 0); });
        dialog->addChild(dialog->okButton_);
    }
    return dialog;
}
