/*
 * Builds on the base's `initPanel`, refusing a missing callback, then adds its title and button to
 * the finished panel.
 */
#include "Classes/ui/DialogCompleted.h"

DialogCompleted* DialogCompleted::create(Callback callback) {
    if (!callback) return nullptr;
    auto* dialog = new DialogCompleted();
    if (!dialog->initPanel(std::move(callback))) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    dialog->setTitle("Completed");
    dialog->addButtons("Ok", "");
    return dialog;
}
