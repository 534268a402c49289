/*
 * Assembles the frame, title and close button around the origin, then lets `createContent` add
 * more. A press on the close button runs the virtual `onCloseButton`, whose base version reports
 * through `call`, while `close` reports directly. The title and close button stay null when they
 * could not be made, so the later setters check them.
 */
#include "Classes/ui/DialogBox.h"

#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"

namespace {

/// The stretchable centre of the frame picture, px.
const engine::Rect FRAME_CENTRE(409, 62, 4, 4);
constexpr int CLOSE_Z = 1;
/// A close picture smaller than this (a missing one) still gets a touch area, px.
constexpr float CLOSE_MIN_SIZE = 48;

}  // namespace

DialogBox* DialogBox::create(const std::string& title, float width, float height) {
    auto* dialog = new DialogBox();
    if (!dialog->initDialog(title, width, height)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

engine::Label* DialogBox::makeText(const std::string& text, float size) {
    engine::Label* label = engine::Label::createWithTTF(text, FONT, size);
    if (label) label->setTextColor(textColour());
    return label;
}

bool DialogBox::initDialog(const std::string& title, float width, float height) {
    if (!init()) return false;
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create(FRAME_CENTRE, FRAME_PICTURE)) {
        frame->setContentSize(engine::Size(width, height));
        addChild(frame);
    }
    setContentSize(engine::Size(width, height));
    // Children are placed around the origin, the frame's centre.
    setAnchorPoint(engine::Vec2(0, 0));

    title_ = makeText(title, TITLE_FONT_SIZE);
    if (title_) {
        title_->setMaxLineWidth(TITLE_PLATE_WIDTH);
        title_->setOverflow(engine::LabelOverflow::SHRINK);
        // For a 530 x 380 dialog this is (-265 + 218, 190 - 27) = (-47, 163).
        title_->setPosition(-width / 2 + TITLE_LEFT, height / 2 - TITLE_BELOW_TOP);
        addChild(title_);
    }

    closeButton_ = engine::ui::Button::create(CLOSE_PICTURE);
    if (closeButton_) {
        closeButton_->setPosition(engine::Vec2(width / 2, height / 2 - CLOSE_BELOW_TOP));
        closeButton_->setLocalZOrder(CLOSE_Z);
        const engine::Size size = closeButton_->getContentSize();
        // One short side replaces both: a 60 x 40 picture gets a 48 x 48 area.
        if (size.width < CLOSE_MIN_SIZE || size.height < CLOSE_MIN_SIZE) {
            closeButton_->setContentSize(engine::Size(CLOSE_MIN_SIZE, CLOSE_MIN_SIZE));
        }
        closeButton_->addClickEventListener([this](engine::Ref*) {
            // One press only: the closing is reported once.
            closeButton_->setTouchEnabled(false);
            // The owner may remove the dialog on this report; the sound line after it uses no
            // member.
            onCloseButton();
            if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
        });
        addChild(closeButton_);
    }
    // Runs after construction has finished, so a derived override is reached, and it finds the
    // title and close button already set up.
    createContent();
    return true;
}

void DialogBox::createContent() {}

void DialogBox::onCloseButton() { call(CODE_CLOSED, 0); }

// Does not pass through `onCloseButton`, so a derived override of that is not run.
void DialogBox::close() { call(CODE_CLOSED, 0); }

void DialogBox::setTitle(const std::string& text) {
    if (title_) title_->setString(text);
}

void DialogBox::showCloseButton(bool visible) {
    if (closeButton_) closeButton_->setVisible(visible);
}
