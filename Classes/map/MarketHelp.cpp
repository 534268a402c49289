/*
 * Builds a popup in one pass: a dimming backdrop, a panel centred on the given screen size, then a
 * close button, title, big picture and description placed from the panel's centre and edges. The
 * card is read only while building, so the popup keeps no pointer to it. Closing is only reported
 * through the callback; the popup does not remove itself.
 */
#include "Classes/map/MarketHelp.h"

#include "Classes/app/Picture.h"
#include "Classes/map/MarketItem.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/LayerBlock.h"

namespace {

const engine::Color4B BACKDROP(0, 0, 0, 170);
const engine::Rect PANEL_INSETS(409, 62, 4, 4);
constexpr float TITLE_FONT = 40;
constexpr float TITLE_LEFT = 214;
constexpr float TITLE_BELOW_TOP = 28;
const engine::Color4B TEXT_COLOUR(52, 45, 31, 255);
const engine::Vec2 BIG_ICON_OFFSET(0, 30);
const engine::Size BIG_ICON_SIZE(180, 180);
constexpr float DESCRIPTION_FONT = 32;
constexpr float DESCRIPTION_WIDTH = 500;
constexpr float DESCRIPTION_ABOVE_BOTTOM = 80;

}  // namespace

// Autoreleased before it is returned, so the caller has to add it to a node or retain it to keep
// it.
MarketHelp* MarketHelp::create(const MarketItem* card, float width, float height) {
    auto* popup = new MarketHelp();
    popup->build(card, width, height);
    popup->autorelease();
    return popup;
}

void MarketHelp::build(const MarketItem* card, float width, float height) {
    setName("MarketHelp");
    if (LayerBlock* backdrop = LayerBlock::create(BACKDROP)) addChild(backdrop);

    engine::Scale9Sprite* panel = engine::Scale9Sprite::create(PANEL_INSETS, "images/dialog_bg.png");
    panel->setContentSize(engine::Size(PANEL_WIDTH, PANEL_HEIGHT));
    const engine::Vec2 centre(width / 2, height / 2);
    panel->setPosition(centre);
    addChild(panel);
    // On an 800 x 480 screen the centre is (400, 240), so left is 98, top 468 and bottom 12; the
    // title then goes to (312, 440) and the description to y 92.
    const float left = centre.x - PANEL_WIDTH / 2;
    const float top = centre.y + PANEL_HEIGHT / 2;
    const float bottom = centre.y - PANEL_HEIGHT / 2;

    closeButton_ = engine::ui::Button::create("images/close_btn.png");
    // Centred on the panel's right edge and lowered by half its own height, so its top lines up
    // with the panel's top.
    closeButton_->setPosition(centre + engine::Vec2(PANEL_WIDTH / 2, PANEL_HEIGHT / 2 -
                                                                          closeButton_->getContentSize().height / 2));
    // The report may lead the shop to remove this popup, so nothing after it uses a member.
    closeButton_->addClickEventListener([this](engine::Ref*) {
        call(CODE_CLOSE, 0);
        if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
    });
    addChild(closeButton_);

    engine::Label* title = engine::Label::createWithTTF(card->getItemName(), MarketItem::FONT, TITLE_FONT);
    title->setTextColor(TEXT_COLOUR);
    title->setPosition(left + TITLE_LEFT, top - TITLE_BELOW_TOP);
    addChild(title);

    engine::Sprite* icon = Picture::file(card->getIconBig(), BIG_ICON_SIZE);
    icon->setPosition(centre + BIG_ICON_OFFSET);
    addChild(icon);

    engine::Label* description =
        engine::Label::createWithTTF(card->getItemDescription(), MarketItem::FONT, DESCRIPTION_FONT,
                                     engine::Size(DESCRIPTION_WIDTH, 0), engine::TextHAlignment::CENTER);
    description->setTextColor(TEXT_COLOUR);
    description->setPosition(centre.x, bottom + DESCRIPTION_ABOVE_BOTTOM);
    addChild(description);
}
