/*
 * Shows the open missions as rows and swaps the list for one mission's detail text and back. setup
 * builds everything once and picks one of two layouts: a short list is a direct child of the
 * dialog, a tall one sits in a scroll view. Whether scroll_ is null records that choice, and
 * showing, hiding and drag detection depend on it. A row click goes through onEntryClick to
 * showDetail, and detailShown_ then decides whether closing returns to the list or reports to the
 * owner.
 */
#include "Classes/ui/MissionDialog.h"

#include <cmath>

#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/map/MissionData.h"
#include "Classes/ui/ItemCounter.h"
#include "Classes/ui/MissionDialogEntry.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "framework/audio/MediaMap.h"

namespace {

constexpr float TITLE_X = 218;
constexpr float TITLE_FROM_TOP = 27;
constexpr float TITLE_SIZE = 40;
constexpr float CLOSE_FROM_TOP = 40;
constexpr float CLOSE_BOX = 60;
constexpr float EMPTY_SIZE = 50;
constexpr float EMPTY_X = 6;
constexpr float EMPTY_Y = -4.5f;
constexpr float LIST_SHORTER = 40;
constexpr float VIEW_FROM_TOP = 70;
constexpr float FIRST_ROW_FROM_TOP = 10;
constexpr float DETAIL_SIZE = 32;
constexpr float DETAIL_W = 530;
constexpr float DETAIL_H = 322;
constexpr float DETAIL_X = 30;
constexpr float DETAIL_FROM_TOP = 80;
const engine::Color4B TITLE_COLOUR(52, 45, 31, 255);
const engine::Color4B EMPTY_COLOUR(208, 183, 166, 255);
const engine::Color4B BLACK(0, 0, 0, 255);

void buttonSound() {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
}

}  // namespace

MissionDialog* MissionDialog::create() {
    auto* dialog = new MissionDialog();
    dialog->init();
    dialog->autorelease();
    dialog->setup();
    return dialog;
}

void MissionDialog::setup() {
    // The two titles use the language from GData, while the rows, the detail and the empty-list
    // text use the one from Lang.
    const bool indonesian = GData::getInstance()->getLanguage() == 1;
    listTitle_ = indonesian ? "Misi" : "Missions";
    detailTitle_ = indonesian ? "Detil" : "Detail";
    const float w = WIDTH;
    const float h = HEIGHT;
    setContentSize(engine::Size(w, h));

    engine::Scale9Sprite* frame = engine::Scale9Sprite::create("images/dialog_bg.png");
    frame->setCapInsets(engine::Rect(409, 62, 4, 4));
    frame->setContentSize(engine::Size(w, h));
    addChild(frame);

    title_ = engine::Label::createWithTTF(listTitle_, ItemCounter::FONT, TITLE_SIZE);
    title_->setTextColor(TITLE_COLOUR);
    title_->setPosition(-w / 2 + TITLE_X, h / 2 - TITLE_FROM_TOP);
    addChild(title_);

    using engine::ui::Widget;
    auto* closeButton = engine::ui::Button::create("images/close_btn.png", "", "", Widget::TextureResType::LOCAL);
    closeButton->setScale9Enabled(true);
    closeButton->setContentSize(engine::Size(CLOSE_BOX, CLOSE_BOX));
    closeButton->setPosition(engine::Vec2(w / 2, h / 2 - CLOSE_FROM_TOP));
    closeButton->addTouchEventListener([this](engine::Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) onCloseButton();
    });
    // Order 1 keeps the button above the list, scroll view and detail label, which are added later
    // at the default order.
    addChild(closeButton, 1);

    const int lang = Lang::getInstance()->getLang();
    // Rows keep these raw pointers and a click reads the detail text through them, so the entries
    // must outlive the dialog.
    const std::vector<MissionDataEntry*> entries = MissionData::getInstance()->getEntries();
    // One row gives 50, four give 320, five give 410. No rows give -40, which is why the node's
    // size is clamped to zero below.
    const float listHeight = ROW_STEP * static_cast<float>(entries.size()) - LIST_SHORTER;
    list_ = engine::Node::create();
    list_->setContentSize(engine::Size(LIST_WIDTH, std::max(listHeight, 0.0f)));
    for (size_t i = 0; i < entries.size(); ++i) {
        MissionDialogEntry* row = MissionDialogEntry::create(entries[i], lang);
        // Rows run downwards from the list's origin: y = 0, -90, -180 and so on, so placing the
        // list means placing the top of its first row.
        row->setPosition(0, -ROW_STEP * static_cast<float>(i));
        // The row passes itself as the node, which is how its entry is recovered here.
        row->setCallback([this](engine::Node* node, int code, int) {
            if (code == MissionDialogEntry::CODE_CLICKED)
                onEntryClick(static_cast<MissionDialogEntry*>(node)->getEntry());
        });
        list_->addChild(row);
        rows_.push_back(row);
    }
    if (entries.empty()) {
        engine::Label* empty =
            engine::Label::createWithTTF(Lang::getInstance()->getText(EMPTY_TEXT), ItemCounter::FONT, EMPTY_SIZE);
        empty->setTextColor(EMPTY_COLOUR);
        empty->setPosition(EMPTY_X, EMPTY_Y);
        addChild(empty);
    }

    // The view is 398 high, so up to four rows (320) take this branch and leave scroll_ null; five
    // (410) need scrolling.
    if (listHeight <= VIEW_HEIGHT) {
        // The first row's top-left corner 26 from the left edge, 76 below the top.
        list_->setPosition(-w / 2 + LIST_X, h / 2 - LIST_TOP);
        addChild(list_);
        return;
    }
    scroll_ = engine::ui::ScrollView::create();
    scroll_->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    scroll_->setContentSize(engine::Size(LIST_WIDTH, VIEW_HEIGHT));
    // Adds back the 40 taken off above, so the content is a full 90 per row: 450 for five rows.
    const float contentHeight = listHeight + LIST_SHORTER;
    scroll_->setInnerContainerSize(engine::Size(LIST_WIDTH, contentHeight));
    scroll_->setScrollBarEnabled(true);
    scroll_->setPosition(engine::Vec2(-w / 2 + LIST_X, h / 2 - VIEW_HEIGHT - VIEW_FROM_TOP));
    // The container's y runs up from its bottom, so the list starts near the top: for five rows at
    // 450 - 10 = 440, with the last row at 80.
    list_->setPosition(0, contentHeight - FIRST_ROW_FROM_TOP);
    scroll_->addChild(list_, 0, 0);
    scroll_->addTouchEventListener([this](engine::Ref*, Widget::TouchEventType type) {
        // Records the offset at the start of a touch, so that onEntryClick can tell a click from a
        // drag when the touch ends on a row.
        if (type == Widget::TouchEventType::BEGAN) markTouchBegan();
    });
    scroll_->jumpToTop();
    addChild(scroll_);
}

float MissionDialog::scrollOffset() const {
    if (scroll_ == nullptr) return 0;
    // Turns the percentage into a share of the inner height: with five rows (450) 20 percent gives
    // 90, and the drag limit of 200 is a change of about 44 percent.
    return scroll_->getScrolledPercentVertical() * scroll_->getInnerContainerSize().height / 100;
}

void MissionDialog::markTouchBegan() { touchOffset_ = scrollOffset(); }

void MissionDialog::onEntryClick(MissionDataEntry* entry) {
    // A list without a scroll view cannot be dragged, so its clicks go straight through.
    if (scroll_ != nullptr && std::fabs(scrollOffset() - touchOffset_) > DRAG_LIMIT) return;
    hideList();
    showDetail(entry);
    buttonSound();
}

// Call it with no detail on display: detail_ is overwritten here, and hideDetail removes only the
// label it points to. It does not hide the list; onEntryClick does that first.
void MissionDialog::showDetail(MissionDataEntry* entry) {
    detailShown_ = true;
    setTitle(detailTitle_);
    detail_ = engine::Label::createWithTTF(entry->getDetail(Lang::getInstance()->getLang()), ItemCounter::FONT,
                                           DETAIL_SIZE, engine::Size(DETAIL_W, DETAIL_H));
    detail_->setTextColor(BLACK);
    detail_->setAnchorPoint(engine::Vec2(0, 1));
    detail_->setPosition(DETAIL_X - WIDTH / 2, HEIGHT / 2 - DETAIL_FROM_TOP);
    addChild(detail_);
}

void MissionDialog::hideDetail() {
    // Without a detail on display this does nothing, so a repeated call is harmless to the title
    // and list.
    if (!detailShown_) return;
    detailShown_ = false;
    if (detail_ != nullptr) detail_->removeFromParent();
    // The parent held the label, so the pointer must not be used after removal; the getter then
    // returns null.
    detail_ = nullptr;
    setTitle(listTitle_);
    showList();
}

void MissionDialog::showList() {
    if (scroll_ != nullptr) {
        // The list is a child of the scroll view here, so switching the view covers the rows and
        // the scrolling area together.
        scroll_->setVisible(true);
    } else {
        list_->setVisible(true);
    }
}

void MissionDialog::hideList() {
    if (scroll_ != nullptr) {
        scroll_->setVisible(false);
    } else {
        list_->setVisible(false);
    }
}

void MissionDialog::setTitle(const std::string& text) { title_->setString(text); }

void MissionDialog::onCloseButton() {
    buttonSound();
    if (detailShown_) {
        hideDetail();
        return;
    }
    // Reached only from the list. The owner may remove the dialog in response, so keep this as the
    // last step.
    call(CODE_CLOSE, 0);
}

// Lets the owner send a close request from outside the button: the first call in a detail goes
// back to the list and returns false, the next returns true. Unlike onCloseButton it reports
// through its result and makes no callback.
bool MissionDialog::close() {
    buttonSound();
    if (!detailShown_) return true;
    hideDetail();
    return false;
}
