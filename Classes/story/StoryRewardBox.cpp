/*
 * Pauses the level, shows a reward dialog over it and resumes play once the dialog reports that it
 * closed. The OK button just closes the box, so both ways of closing end in the same callback.
 */
#include "Classes/story/StoryRewardBox.h"

#include <memory>

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/data/Lang.h"
#include "Classes/level/Level.h"
#include "Classes/ui/DialogBox.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"

DialogBox* StoryRewardBox::show(Level* level, int titleTextId, const std::string& picture) {
    if (!level) return nullptr;
    level->pauseLevel(false, false, true);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(SOUND, 1, 0);
    DialogBox* box = DialogBox::create(Lang::getInstance()->getText(titleTextId), WIDTH, HEIGHT);
    if (!box) {
        // The level is already paused here, so it must be resumed or play would stay stopped with
        // no box to close.
        level->resumeLevel();
        return nullptr;
    }
    box->addChild(Picture::file(picture, engine::Size(PICTURE_SIZE, PICTURE_SIZE)));
    if (engine::ui::Button* ok = Settings::createButton(Lang::getInstance()->getText(TEXT_OK))) {
        // Measured from the box's centre: -380 / 2 + 46 puts the button at y -144.
        ok->setPosition(engine::Vec2(0, -HEIGHT / 2 + BUTTON_ABOVE_BOTTOM));
        ok->addClickEventListener([box](engine::Ref*) {
            if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
            box->close();
        });
        box->addChild(ok);
    }
    // Shared so that the flag outlives this function and survives copies of the callback.
    auto closed = std::make_shared<bool>(false);
    box->setCallback([level, closed](engine::Node* node, int code, int) {
        if (code != DialogBox::CODE_CLOSED || *closed) return;
        *closed = true;
        level->resumeLevel();
        // Removal is deferred because this callback is reached from the box's own close.
        level->removeLater(node);
    });
    box->setPosition(level->getWidth() / 2, level->getHeight() / 2);
    level->addOverlayChild(box);
    return box;
}
