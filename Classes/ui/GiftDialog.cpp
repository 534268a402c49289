/*
 * Plays a short unwrapping in three states. `create` builds everything up front with the item and
 * button hidden, and the delayer calls `roll`, which starts the shaking. `update` then watches the
 * box's actions and calls `showItem` once they have ended, so the length of the shake alone
 * decides when the item appears.
 */
#include "Classes/ui/GiftDialog.h"

#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/data/Lang.h"
#include "engine/actions/ActionInterval.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"

namespace {

const engine::Vec2 BOX_AT(0, -30);
// Measured from the dialog's centre: y is -190 + 48 = -142 here, and 190 - 98 = 92 for the name.
const engine::Vec2 OK_AT(0, -GiftDialog::HEIGHT / 2 + 48);
const engine::Vec2 NAME_AT(0, GiftDialog::HEIGHT / 2 - 98);

}  // namespace

GiftDialog* GiftDialog::create(const std::string& name, const std::string& picture) {
    auto* dialog = new GiftDialog();
    const char* title = Lang::getInstance()->getLang() == 1 ? "Hadiah" : "Gift";
    if (!dialog->initDialog(title, WIDTH, HEIGHT)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    dialog->showCloseButton(false);
    dialog->name_ = name;
    dialog->box_ = engine::Sprite::create("images/stage_gift_dialog.png");
    // A picture that fails to load is left out, and the later steps test for it, so the dialog
    // still reaches its button.
    if (dialog->box_) {
        dialog->box_->setPosition(BOX_AT);
        dialog->addChild(dialog->box_);
    }
    dialog->item_ = engine::Sprite::create(picture);
    if (dialog->item_) {
        dialog->item_->setPosition(BOX_AT);
        dialog->item_->setVisible(false);
        dialog->addChild(dialog->item_);
    }
    dialog->okButton_ = Settings::createButton("OK");
    if (dialog->okButton_) {
        dialog->okButton_->setPosition(OK_AT);
        dialog->okButton_->setVisible(false);
        dialog->okButton_->addClickEventListener([dialog](engine::Ref*) { dialog->call(CODE_OK, 0); });
        dialog->addChild(dialog->okButton_);
    }
    dialog->scheduleUpdate();
    dialog->delayer_.addDelay(
        ROLL_AFTER, [dialog] { dialog->roll(); }, -1);
    return dialog;
}

void GiftDialog::roll() {
    state_ = ROLLING;
    if (box_) {
        std::vector<engine::FiniteTimeAction*> shakes;
        // Even steps turn to 15 and odd ones to -15 degrees. Nine of them and the return to 0 take
        // 10 x 0.1 = 1 s and leave the box upright.
        for (int i = 0; i < SHAKES; ++i) {
            shakes.push_back(engine::RotateTo::create(SHAKE_STEP, i % 2 == 0 ? SHAKE_ANGLE : -SHAKE_ANGLE));
        }
        shakes.push_back(engine::RotateTo::create(SHAKE_STEP, 0));
        box_->runAction(engine::Sequence::create(shakes));
    }
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("roll.ogg", 1, 0);
}

void GiftDialog::showItem() {
    if (box_) box_->setVisible(false);
    if (item_) item_->setVisible(true);
    if (engine::Label* label = makeText(name_, NAME_SIZE)) {
        label->setPosition(NAME_AT);
        addChild(label);
    }
    if (okButton_) okButton_->setVisible(true);
    // Reported last, when the item, name and button are already in place for the receiver.
    call(CODE_SHOWN, 0);
}

void GiftDialog::update(float dt) {
    // The delayer runs first, so when `roll` starts in this update the box already has its action
    // and the test below waits. Without a box the item follows in the same update.
    delayer_.update(dt);
    if (state_ == ROLLING && (!box_ || box_->getNumberOfRunningActions() == 0)) {
        // Set before `showItem`, so the item is shown and reported a single time.
        state_ = SHOWN;
        showItem();
    }
}
