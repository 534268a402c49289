/*
 * Centres a titled dialog box over a fully transparent blocker that fills the same area.
 */
#include "Classes/map/GameMapRewardDialog.h"

#include "Classes/ui/DialogBox.h"
#include "framework/ui/LayerBlock.h"

GameMapRewardDialog* GameMapRewardDialog::create(float width, float height) {
    auto* dialog = new GameMapRewardDialog();
    dialog->init();
    dialog->autorelease();
    dialog->setup(width, height);
    return dialog;
}

void GameMapRewardDialog::setup(float w, float h) {
    setContentSize(engine::Size(w, h));
    // The dialog is still built when no blocker could be made. The blocker goes in first, so it
    // lies beneath the dialog.
    if (LayerBlock* block = LayerBlock::create(engine::Color4B(0, 0, 0, 0))) {
        block->setContentSize(engine::Size(w, h));
        addChild(block);
    }
    dialog_ = DialogBox::create("Reward", DIALOG_WIDTH, DIALOG_HEIGHT);
    dialog_->setPosition(w / 2, h / 2);
    addChild(dialog_);
}
