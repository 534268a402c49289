/*
 * Builds one clickable mission row: a background button with the icon, the title and, if the
 * mission has a detail text, a small mark. The row's origin is its top-left corner, so its
 * contents lie at positive x and negative y. A finished touch on the background goes to click,
 * which notifies the callback only for rows with a detail.
 */
#include "Classes/ui/MissionDialogEntry.h"

#include "Classes/map/MissionData.h"
#include "Classes/ui/ItemCounter.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

namespace {
constexpr float ICON_INSET = 4;
constexpr float ICON_BOX = 72;
constexpr float TITLE_X = 100;
constexpr float TITLE_WIDTH = 440;
constexpr float TITLE_SIZE = 28;
constexpr float MARK_SIZE = 16;
constexpr float MARK_INSET = 10;
const engine::Color4B BLACK(0, 0, 0, 255);
const engine::Color4B MARK_COLOUR(144, 144, 144, 255);
}  // namespace

MissionDialogEntry* MissionDialogEntry::create(MissionDataEntry* entry, int lang) {
    auto* row = new MissionDialogEntry();
    row->init();
    row->autorelease();
    // Only the pointer is kept, and it is read at once below, so entry must be non-null and must
    // outlive the row.
    row->entry_ = entry;
    // Decided once, for the language given here; it controls both the mark and whether clicks are
    // reported.
    row->hasDetail_ = !entry->getDetail(lang).empty();
    row->setContentSize(engine::Size(WIDTH, HEIGHT));

    using engine::ui::Widget;
    auto* background = engine::ui::Button::create("images/mission_entry_bg.png", "images/mission_entry_bg_down.png", "",
                                                  Widget::TextureResType::LOCAL);
    background->setScale9Enabled(true);
    background->setContentSize(engine::Size(WIDTH, HEIGHT));
    background->setAnchorPoint(engine::Vec2(0, 1));
    // Touches go on to the scroll view under the rows.
    background->setSwallowTouches(false);
    // Capturing the raw row pointer works because the button is the row's own child.
    background->addTouchEventListener([row](engine::Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) row->click();
    });
    row->addChild(background);

    engine::Sprite* icon = engine::Sprite::create("images/mission_icon.png");
    icon->setContentSize(engine::Size(ICON_BOX, ICON_BOX));
    icon->setAnchorPoint(engine::Vec2(0, 1));
    icon->setPosition(ICON_INSET, -ICON_INSET);
    row->addChild(icon);

    // A fixed width with height 0 wraps a long title at 440 and lets it grow downwards from its
    // top-left anchor. The icon ends at 4 + 72 = 76, so the text at 100 stays clear of it.
    engine::Label* title = engine::Label::createWithTTF(entry->getTitle(lang), ItemCounter::FONT, TITLE_SIZE,
                                                        engine::Size(TITLE_WIDTH, 0));
    title->setTextColor(BLACK);
    title->setAnchorPoint(engine::Vec2(0, 1));
    title->setPosition(TITLE_X, -ICON_INSET);
    row->addChild(title);

    if (row->hasDetail_) {
        engine::Label* mark = engine::Label::createWithTTF("Detail", ItemCounter::FONT, MARK_SIZE);
        mark->setTextColor(MARK_COLOUR);
        mark->setAnchorPoint(engine::Vec2(1, 0.5f));
        // Anchored at the middle of its right edge, 10 in from the row's right side and 10 up from
        // its bottom.
        mark->setPosition(WIDTH - MARK_INSET, -HEIGHT + MARK_INSET);
        row->addChild(mark);
    }
    return row;
}

void MissionDialogEntry::click() {
    // A row without a detail stays silent, so the dialog does not open an empty detail page for
    // it.
    if (hasDetail_) call(CODE_CLICKED, 0);
}
