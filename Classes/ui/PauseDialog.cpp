#include "Classes/ui/PauseDialog.h"

#include "Classes/app/Settings.h"

PauseDialog* PauseDialog::create() {
    auto* dialog = new PauseDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    dialog->setContentSize(engine::Size(WIDTH, HEIGHT));
    dialog->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    dialog->finishButton_ = Settings::debug;
    return dialog;
}

void PauseDialog::press(int code) {
    if (code == CODE_FINISH && !finishButton_) return;
    call(code, 0);
}
