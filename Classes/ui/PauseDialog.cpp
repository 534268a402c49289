/*
 * Builds a dialog whose buttons all end in press, which turns a click into a code for the owner.
 * The quitting_ flag is shared by press and the close button, so that nothing is reported once
 * quitting has begun.
 */
#include "Classes/ui/PauseDialog.h"

#include "Classes/app/Settings.h"
#include "Classes/data/Lang.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"

namespace {

void playButton() {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
}

}  // namespace

PauseDialog* PauseDialog::create() {
    auto* dialog = new PauseDialog();
    // Autorelease comes only after a successful set-up, so a failed dialog is deleted directly
    // here.
    if (!dialog->initDialog(TITLE, WIDTH, HEIGHT)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    Lang* lang = Lang::getInstance();
    const float buttonY = -HEIGHT / 2 + BUTTON_RAISE;

    dialog->quitButton_ = Settings::createButton2(lang->getText(TEXT_QUIT));
    if (dialog->quitButton_) {
        // Positions are from the dialog's centre: quit at (-143, -145), resume at (143, -145).
        dialog->quitButton_->setPosition(engine::Vec2(-WIDTH / 2 + BUTTON_INSET, buttonY));
        dialog->quitButton_->addClickEventListener([dialog](engine::Ref*) { dialog->press(CODE_QUIT); });
        dialog->addChild(dialog->quitButton_);
    }
    dialog->resumeButton_ = Settings::createButton(lang->getText(TEXT_RESUME));
    if (dialog->resumeButton_) {
        dialog->resumeButton_->setPosition(engine::Vec2(WIDTH / 2 - BUTTON_INSET, buttonY));
        dialog->resumeButton_->addClickEventListener([dialog](engine::Ref*) { dialog->press(CODE_CONTINUE); });
        dialog->addChild(dialog->resumeButton_);
    }
    if (engine::Sprite* picture = engine::Sprite::create(PICTURE)) dialog->addChild(picture);
    if (Settings::debug) {
        // Outside debug mode finishButton_ stays null, which is what makes press ignore the finish
        // code.
        dialog->finishButton_ = Settings::createButton2("Finish");
        if (dialog->finishButton_) {
            dialog->finishButton_->setPosition(engine::Vec2(0, -HEIGHT / 2 - FINISH_BELOW));
            dialog->finishButton_->addClickEventListener([dialog](engine::Ref*) { dialog->press(CODE_FINISH); });
            dialog->addChild(dialog->finishButton_);
        }
    }
    return dialog;
}

void PauseDialog::press(int code) {
    if (code == CODE_FINISH && !finishButton_) return;
    // Quitting leaves the level on the next frame: a second press before
    // then would quit (and save) twice.
    if (quitting_) return;
    // Set before the report, so a press made from inside the owner's callback is already ignored.
    if (code == CODE_QUIT) quitting_ = true;
    // The sound after the report: the owner may act on the report first.
    retain();
    // The owner may drop the dialog during this call. The extra reference keeps it alive until
    // release(), which may destroy it, so no member may be used after that.
    call(code, 0);
    playButton();
    release();
}

void PauseDialog::onCloseButton() {
    // Reports directly, without the sound that press plays.
    if (!quitting_) call(CODE_CONTINUE, 0);
}

void PauseDialog::setNegativeLabel(const std::string& text) {
    if (quitButton_) quitButton_->setTitleText(text);
}
