/*
 * Builds the panel that bag screens are laid out on: a stretched background of WIDTH x HEIGHT with
 * a close button above it. create() picks the background by kind and gives an autoreleased node,
 * or null when init fails. The static helpers also serve other screens, as Book does for its next
 * button. A tap on the close button only reports; the panel does not remove itself.
 */
#include "Classes/ui/BagDialog.h"

#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"

namespace {

// Only the 4 x 4 px piece at (409, 62) stretches both ways; the 409 px to its left keep their
// width.
const engine::Rect DETAIL_CENTRE(409, 62, 4, 4);
const engine::Rect BAG_CENTRE(48, 62, 4, 4);
constexpr float CLOSE_MIN_SIZE = 48;
constexpr int CLOSE_Z = 2;

}  // namespace

BagDialog* BagDialog::create(int kind) {
    auto* dialog = new BagDialog();
    if (!dialog->initFrame(kind)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

engine::Label* BagDialog::makeLabel(const std::string& text, float size, const engine::Color3B& colour) {
    engine::Label* label = engine::Label::createWithTTF(text, FONT, size);
    if (label) label->setTextColor(engine::Color4B(colour.r, colour.g, colour.b, 255));
    return label;
}

engine::ui::Button* BagDialog::makePictureButton(const std::string& picture, float minimum) {
    engine::ui::Button* button = engine::ui::Button::create(picture, picture);
    if (!button) return nullptr;
    const engine::Size size = button->getContentSize();
    // One side under the minimum is enough to set both.
    if (size.width < minimum || size.height < minimum) button->setContentSize(engine::Size(minimum, minimum));
    return button;
}

bool BagDialog::initFrame(int kind) {
    if (!init()) return false;
    const bool detail = kind == KIND_DETAIL;
    frame_ = engine::Scale9Sprite::create(detail ? DETAIL_CENTRE : BAG_CENTRE,
                                          detail ? "images/dialog_bg.png" : "images/ivt_dialog_bg.png");
    if (frame_) {
        frame_->setContentSize(engine::Size(WIDTH, HEIGHT));
        addChild(frame_);
    }
    setContentSize(engine::Size(WIDTH, HEIGHT));
    // Children are placed around the origin, the frame's centre.
    setAnchorPoint(engine::Vec2(0, 0));
    closeButton_ = makePictureButton("images/close_btn.png", CLOSE_MIN_SIZE);
    if (closeButton_) {
        closeButton_->setName("close");
        closeButton_->setLocalZOrder(CLOSE_Z);
        // The centre lies on the right edge, x = 302, so half the button sticks out; a 48 px high
        // one gets y = 228 - 24 = 204, its top level with the frame's.
        closeButton_->setPosition(engine::Vec2(WIDTH / 2, HEIGHT / 2 - closeButton_->getContentSize().height / 2));
        closeButton_->addClickEventListener([this](engine::Ref*) {
            call(CODE_CLOSE, 0);
            if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
        });
        addChild(closeButton_);
    }
    return true;
}
