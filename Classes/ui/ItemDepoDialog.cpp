/*
 * Shows one page at a time inside a balloon: front, deposit or withdraw, each built anew when it
 * is opened. A button press hides the current page and builds the next, while a press outside the
 * balloon goes through back. Choices leave through pick, which lets one through, and carry an
 * index that the owner must match against the same list. Hidden pages are forgotten at once but
 * removed later by the delayer, so the dialog depends on its scheduled update.
 */
#include "Classes/ui/ItemDepoDialog.h"

#include <optional>

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/ui/BagDialog.h"
#include "engine/draw/DrawNode.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/InvButton.h"
#include "framework/ui/LayerBlock.h"

namespace {

const engine::Color4B BACKDROP(49, 57, 73, 255);
const engine::Color3B TEXT_COLOUR(84, 62, 26);
const engine::Color4F DOT_COLOUR(84 / 255.0f, 76 / 255.0f, 57 / 255.0f, 174 / 255.0f);
const engine::Rect BALLOON_CENTRE(93, 51, 4, 4);
constexpr float HEAD_GAP = 20;
const engine::Vec2 HEADING_AT(-30, 140);
constexpr float TITLE_SIZE = 32;
constexpr float TEXT_SIZE = 30;
constexpr float COST_BELOW = 36;
const engine::Vec2 DEPOSIT_BUTTON_AT(130, -140);
const engine::Vec2 WITHDRAW_BUTTON_AT(-150, -140);
// Slots are laid out by column k % 3 and row k / 3. Slot 5 is column 2, row 1, so x = -133 + 220 =
// 87 and y = 60 - 95 = -35.
constexpr float SLOT_LEFT = -133;
constexpr float SLOT_STEP_X = 110;
constexpr float SLOT_TOP = 60;
constexpr float SLOT_STEP_Y = 95;
constexpr float DOT_RADIUS = 10;
constexpr float ICON_MIN = 64;

bool indonesian() { return Lang::getInstance()->getLang() == 1; }

void playButton() {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
}

engine::Node* makeDot() {
    engine::DrawNode* dot = engine::DrawNode::create();
    dot->drawDot(engine::Vec2(0, 0), DOT_RADIUS, DOT_COLOUR);
    return dot;
}

}  // namespace

ItemDepoDialog* ItemDepoDialog::create(float width, float height, const std::vector<PickableData>& items, int coins) {
    auto* dialog = new ItemDepoDialog();
    // Still unmanaged at this point, so a failed dialog is deleted by hand; autorelease comes
    // after success.
    if (!dialog->initDialog(width, height, items, coins)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool ItemDepoDialog::initDialog(float width, float height, const std::vector<PickableData>& items, int coins) {
    if (!init()) return false;
    setContentSize(engine::Size(width, height));
    setAnchorPoint(engine::Vec2(0, 0));
    scheduleUpdate();
    // A copy: the indices reported later refer to the bag as it was when the dialog opened.
    items_ = items;
    coins_ = coins;
    if (LayerBlock* backdrop = LayerBlock::create(BACKDROP)) {
        backdrop->setContentSize(engine::Size(width, height));
        // The dialog's origin is the middle of its area, so the backdrop starts half a size to the
        // left and below.
        backdrop->setPosition(-width / 2, -height / 2);
        addChild(backdrop);
    }
    if (auto* balloon = engine::Scale9Sprite::create(BALLOON_CENTRE, "images/hero_dialog_baloon.png")) {
        balloon->setContentSize(engine::Size(BALLOON_WIDTH, BALLOON_HEIGHT));
        balloon->setScaleX(-1);
        addChild(balloon);
    }
    if (engine::Sprite* head = Picture::file("images/e3_head.png", engine::Size(120, 120))) {
        const engine::Size size = head->getContentSize();
        head->setPosition(BALLOON_WIDTH / 2 + size.width / 2 + HEAD_GAP, BALLOON_HEIGHT / 2 - size.height / 2);
        addChild(head);
    }
    // Four strips around the balloon: a touch there goes back.
    const float side = (width - BALLOON_WIDTH) / 2;
    // In a 1000 by 600 area, side is 191 and band is 100; the left strip is centred at x -404.5
    // and reaches from -500 to -309, the balloon's left edge.
    const float band = (height - BALLOON_HEIGHT) / 2;
    const struct {
        float w, h, x, y;
    } strips[] = {{side, height, -width / 2 + side / 2, 0},
                  {side, height, width / 2 - side / 2, 0},
                  {width, band, 0, -height / 2 + band / 2},
                  {width, band, 0, height / 2 - band / 2}};
    for (const auto& strip : strips) {
        if (strip.w <= 0 || strip.h <= 0) continue;
        InvButton* area = InvButton::create(strip.w, strip.h, false);
        if (!area) continue;
        area->setPosition(strip.x, strip.y);
        area->setListener([this](int code) {
            if (code == InvButton::PRESSED) back();
        });
        addChild(area, 1);
    }
    showFrontPage();
    return true;
}

// Runs the delayed removals queued by hidePage; without it hidden pages would stay as children.
void ItemDepoDialog::update(float dt) { delayer_.update(dt); }

engine::Node* ItemDepoDialog::makePage(const std::string& heading) {
    engine::Node* page = engine::Node::create();
    // Layer 2 keeps the page's buttons above the touch strips on layer 1.
    addChild(page, 2);
    // Points at the newest page's heading, so callers can change its text or size right after
    // makePage.
    pageLabel_ = BagDialog::makeLabel(heading, TEXT_SIZE, TEXT_COLOUR);
    if (pageLabel_) {
        pageLabel_->setName("heading");
        pageLabel_->setPosition(HEADING_AT);
        page->addChild(pageLabel_);
    }
    return page;
}

// Takes the member pointer by reference and clears it at once, so back sees the page as closed and
// a new one can be built in the same call.
void ItemDepoDialog::hidePage(engine::Node*& page) {
    if (!page) return;
    engine::Node* gone = page;
    page = nullptr;
    gone->setVisible(false);
    // Removed on a later frame: the press that hid it is still running.
    delayer_.addDelay(0, [this, gone]() { removeChild(gone, true); });
}

void ItemDepoDialog::showFrontPage() {
    if (front_) return;
    const bool id = indonesian();
    front_ = makePage(id ? "Penitipan Item" : "Items Deposit");
    if (pageLabel_) pageLabel_->setSystemFontSize(TITLE_SIZE);
    const std::string cost = std::string(id ? "Biaya : " : "Cost : ") + std::to_string(PRICE) + " per item";
    if (engine::Label* line = BagDialog::makeLabel(cost, TEXT_SIZE, TEXT_COLOUR)) {
        line->setName("cost");
        line->setPosition(HEADING_AT.x, HEADING_AT.y - COST_BELOW);
        front_->addChild(line);
    }
    if (engine::ui::Button* deposit = Settings::createButton3(id ? "Titip" : "Deposit")) {
        deposit->setName("deposit");
        deposit->setPosition(DEPOSIT_BUTTON_AT);
        deposit->addClickEventListener([this](engine::Ref*) {
            hideFrontPage();
            showDeposit();
        });
        front_->addChild(deposit);
    }
    if (engine::ui::Button* withdraw = Settings::createButton2(id ? "Ambil" : "Withdraw")) {
        withdraw->setName("withdraw");
        withdraw->setPosition(WITHDRAW_BUTTON_AT);
        withdraw->addClickEventListener([this](engine::Ref*) {
            hideFrontPage();
            showTake();
        });
        front_->addChild(withdraw);
    }
}

void ItemDepoDialog::showDeposit() {
    if (deposit_) return;
    const bool id = indonesian();
    deposit_ = makePage(id ? "Pilih item yang akan dititipkan" : "Select an item to be deposited");
    // Fullness is tested before money, so with three records and too few coins the full message
    // wins.
    if (getDepositedCount() >= PLACES) {
        if (pageLabel_) pageLabel_->setString(id ? "Maaf, sudah penuh" : "Sorry, it's full ");
        return;
    }
    // Exactly 500 coins are enough.
    if (coins_ < PRICE) {
        if (pageLabel_) pageLabel_->setString(id ? "Maaf, koinmu tidak cukup" : "Sorry, you don't have enough coins");
        return;
    }
    for (int k = 0; k < DEPOSIT_SLOTS; ++k) {
        const engine::Vec2 at(SLOT_LEFT + SLOT_STEP_X * (k % 3), SLOT_TOP - SLOT_STEP_Y * (k / 3));
        if (k >= static_cast<int>(items_.size())) {
            engine::Node* dot = makeDot();
            dot->setPosition(at);
            deposit_->addChild(dot);
            continue;
        }
        engine::ui::Button* button = BagDialog::makePictureButton(items_[static_cast<size_t>(k)].icon, ICON_MIN);
        if (!button) continue;
        button->setTag(k);
        button->setPosition(at);
        button->addClickEventListener([this, k](engine::Ref*) {
            playButton();
            pick(CODE_DEPOSIT, k);
        });
        deposit_->addChild(button);
    }
}

void ItemDepoDialog::showTake() {
    if (take_) return;
    take_ = makePage(indonesian() ? "Pilih item yang akan diambil" : "Select an item to be withdrawn");
    const std::vector<std::string> records = Util::split(GData::getInstance()->getDepositItems(), "|");
    for (int i = 0; i < PLACES; ++i) {
        const engine::Vec2 at(SLOT_LEFT + SLOT_STEP_X * i, 0);
        // A damaged record shows as an empty place: it names no item to take.
        std::optional<PickableData> item;
        // i counts raw records, damaged ones included, so the reported index is the record's place
        // in the stored list.
        if (i < static_cast<int>(records.size())) item = PickableData::fromRecord(records[static_cast<size_t>(i)]);
        if (!item) {
            engine::Node* dot = makeDot();
            dot->setPosition(at);
            take_->addChild(dot);
            continue;
        }
        engine::ui::Button* button = BagDialog::makePictureButton(item->icon, ICON_MIN);
        if (!button) continue;
        button->setTag(i);
        button->setPosition(at);
        button->addClickEventListener([this, i](engine::Ref*) {
            playButton();
            pick(CODE_WITHDRAW, i);
        });
        take_->addChild(button);
    }
}

void ItemDepoDialog::hideFrontPage() { hidePage(front_); }
void ItemDepoDialog::hideDeposit() { hidePage(deposit_); }
void ItemDepoDialog::hideTake() { hidePage(take_); }

bool ItemDepoDialog::back() {
    playButton();
    if (front_) {
        // Goes out directly and not through pick, so an earlier choice does not hold it back.
        // front_ stays set: the page is not hidden here.
        call(CODE_CLOSED, 0);
        return true;
    }
    // hidePage ignores a null page, so both can be called without asking which one is open.
    hideDeposit();
    hideTake();
    showFrontPage();
    return false;
}

// Counts the pieces without reading them, so a damaged record takes up a place too.
int ItemDepoDialog::getDepositedCount() {
    return static_cast<int>(Util::split(GData::getInstance()->getDepositItems(), "|").size());
}

// Same route as a tap on a deposit slot, without the sound. The index is passed on unchecked.
void ItemDepoDialog::depositItemID(int index) { pick(CODE_DEPOSIT, index); }

void ItemDepoDialog::pick(int code, int index) {
    // Two taps in one frame would name two items while the owner has taken
    // only the first out of the bag: one pick per opening.
    if (picked_) return;
    // Set before the call, so a listener that comes back into pick is already stopped. Nothing
    // resets it: another choice needs a new dialog.
    picked_ = true;
    call(code, index);
}
