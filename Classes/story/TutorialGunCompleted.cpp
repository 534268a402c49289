/*
 * Builds a dialog whose one button passes a code to the callback its owner set; the box does not
 * close itself, so what follows a press is up to that owner.
 */
#include "Classes/story/TutorialGunCompleted.h"

#include "Classes/app/Settings.h"
#include "Classes/data/Lang.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"

TutorialGunCompleted* TutorialGunCompleted::create() {
    auto* box = new TutorialGunCompleted();
    if (!box->initDialog("", WIDTH, HEIGHT)) {
        // Autorelease comes later, so a box that failed to initialise is deleted by hand.
        delete box;
        return nullptr;
    }
    box->autorelease();
    Lang* lang = Lang::getInstance();
    box->setTitle(lang->getText(TEXT_TITLE));
    box->showCloseButton(false);
    const char* praise = lang->getLang() == 1 ? "Kamu seorang penembak jitu sekarang" : "You are a sniper now!";
    if (engine::Label* text = engine::Label::createWithTTF(praise, FONT, TEXT_SIZE, engine::Size(TEXT_WRAP, 0),
                                                           engine::TextHAlignment::CENTER)) {
        text->setTextColor(engine::Color4B(0, 0, 0, 204));
        box->addChild(text);
    }
    if (engine::ui::Button* button = Settings::createButton(lang->getText(TEXT_BUTTON))) {
        // Children are placed from the box's centre, so -380 / 2 + 45 puts the button at y = -145.
        button->setPosition(engine::Vec2(0, -HEIGHT / 2 + BUTTON_ABOVE_BOTTOM));
        button->addClickEventListener([box](engine::Ref*) { box->call(CODE_CONTINUE, 0); });
        box->addChild(button);
    }
    return box;
}
