/*
 * Builds the mission announcement from a common panel plus its own icon and title. addPanel() is
 * static and takes any NodeCB, so another dialog can use the same frame, heading and close button.
 * Children are placed around the panel's centre, hence the half-width and half-height terms.
 */
#include "Classes/ui/NewMissionDialog.h"

#include "Classes/data/Lang.h"
#include "Classes/ui/DialogBox.h"
#include "Classes/ui/ItemCounter.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

namespace {
/// The framed dialogs' frame and title (`DialogBox`): the picture's
/// stretchable centre, px.
const engine::Rect FRAME_CENTRE(409, 62, 4, 4);
constexpr float CLOSE_BOX = 60;
constexpr float CLOSE_FROM_TOP = 40;
constexpr float ICON_X = 32;
constexpr float ICON_FROM_TOP = 72;
constexpr float ICON_BOX = 72;
constexpr float TITLE_X = 125;
constexpr float TITLE_WIDTH = 440;
constexpr float TITLE_SIZE = 28;
const engine::Color4B HEADING_COLOUR(52, 45, 31, 255);
const engine::Color4B BLACK(0, 0, 0, 255);
}  // namespace

engine::Label* NewMissionDialog::addPanel(NodeCB* panel, const std::string& heading, float w, float h) {
    panel->setContentSize(engine::Size(w, h));
    panel->setCascadeOpacityEnabled(true);
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(FRAME_CENTRE, DialogBox::FRAME_PICTURE);
    frame->setContentSize(engine::Size(w, h));
    panel->addChild(frame);
    engine::Label* label = engine::Label::createWithTTF(heading, ItemCounter::FONT, DialogBox::TITLE_FONT_SIZE);
    label->setTextColor(HEADING_COLOUR);
    label->setMaxLineWidth(DialogBox::TITLE_PLATE_WIDTH);
    // A heading too long for the title plate is shrunk instead of running past it.
    label->setOverflow(engine::LabelOverflow::SHRINK);
    label->setPosition(-w / 2 + DialogBox::TITLE_LEFT, h / 2 - DialogBox::TITLE_BELOW_TOP);
    panel->addChild(label);
    using engine::ui::Widget;
    auto* close = engine::ui::Button::create("images/close_btn.png", "", "", Widget::TextureResType::LOCAL);
    close->setScale9Enabled(true);
    close->setContentSize(engine::Size(CLOSE_BOX, CLOSE_BOX));
    // Placed on the right edge, so half the button hangs outside: a 603 x 252 panel puts it at
    // (301.5, 86).
    close->setPosition(engine::Vec2(w / 2, h / 2 - CLOSE_FROM_TOP));
    // Captures the panel rather than a NewMissionDialog, so whatever panel is built here reports
    // code 0 on close.
    close->addTouchEventListener([panel](engine::Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) panel->call(CODE_CLOSED, 0);
    });
    panel->addChild(close, 1);
    return label;
}

NewMissionDialog* NewMissionDialog::create(const std::string& title) {
    auto* dialog = new NewMissionDialog();
    dialog->init();
    dialog->autorelease();
    dialog->missionTitle_ = title;
    const float w = WIDTH;
    const float h = HEIGHT;
    // Chosen once at creation: language 1 gets the Indonesian heading, any other value the English
    // one.
    dialog->heading_ = addPanel(dialog, Lang::getInstance()->getLang() == 1 ? "Misi Baru" : "New mission", w, h);
    engine::Sprite* icon = engine::Sprite::create("images/mission_icon.png");
    icon->setContentSize(engine::Size(ICON_BOX, ICON_BOX));
    icon->setAnchorPoint(engine::Vec2(0, 1));
    // From the top-left corner: x = 32 - 301.5 = -269.5, y = 126 - 72 = 54. The icon ends 104 px
    // from the left edge and the title starts at 125.
    icon->setPosition(ICON_X - w / 2, h / 2 - ICON_FROM_TOP);
    dialog->addChild(icon);
    // The height of 0 leaves it free, so a long title wraps at 440 px and grows downwards.
    engine::Label* label =
        engine::Label::createWithTTF(title, ItemCounter::FONT, TITLE_SIZE, engine::Size(TITLE_WIDTH, 0));
    label->setTextColor(BLACK);
    label->setAnchorPoint(engine::Vec2(0, 1));
    label->setPosition(-w / 2 + TITLE_X, icon->getPositionY());
    dialog->addChild(label);
    return dialog;
}
