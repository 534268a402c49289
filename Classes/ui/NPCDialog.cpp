#include "Classes/ui/NPCDialog.h"

#include "Classes/ui/NPC.h"

NPCDialog* NPCDialog::create(float width, float height, NPC* npc, Callback callback) {
    auto* dialog = new NPCDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    dialog->setContentSize(engine::Size(width, height));
    dialog->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    dialog->npc_ = npc;
    dialog->callback_ = std::move(callback);
    return dialog;
}

void NPCDialog::next() {
    if (done_ || asking_) return;
    const size_t lines = npc_ ? npc_->getTalks().size() : 0;
    if (line_ + 1 < lines) {
        ++line_;
        return;
    }
    if (npc_ && npc_->hasQuestion()) {
        asking_ = true;
        return;
    }
    report(CODE_ENDED);
}

void NPCDialog::answer(bool yes) {
    if (done_ || !asking_) return;
    asking_ = false;
    report(yes ? CODE_YES : CODE_ENDED);
}

void NPCDialog::report(int code) {
    // Once only: the owner removes the dialog later, taps meanwhile do nothing.
    done_ = true;
    if (callback_) callback_(this, code);
}
