/*
 * Lays a keypad out around its own origin and turns taps into a number. `pressButton` builds
 * `entry_` and `digits_`, and the fourth digit queues `check` on the delayer, which either reports
 * and opens the gate or clears both for another try. `report` is the common exit for success and
 * closing. It sets `reported_`, which `pressButton`, `check` and `pressClose` test first.
 */
#include "Classes/ui/GatePDWDialog.h"

#include <string>

#include "Classes/data/GData.h"
#include "Classes/objects/GatePWD.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/scene/Delayer.h"
#include "framework/ui/LayerBlock.h"

namespace {
constexpr const char* FONT = "fonts/Loosey Sans.otf";
const engine::Color4B BACKDROP(49, 57, 73, 255);
const engine::Rect FRAME_INSETS(45, 42, 4, 4);
constexpr float TITLE_SIZE = 36;
constexpr float TITLE_BELOW_TOP = 60;
constexpr float FIELD_BELOW_TITLE = 50;
constexpr float ENTRY_SIZE = 36;
const engine::Color4B ENTRY_COLOUR(206, 14, 14, 255);
constexpr float DIGIT_SIZE = 42;
const engine::Color3B DIGIT_COLOUR(52, 45, 31);
/// Buttons smaller than this (px) are grown so that they stay tappable.
constexpr float BUTTON_MIN_SIZE = 56;
/// The phone grid: column x from the frame's left, row y from its bottom.
constexpr float COLUMNS[3] = {150, 222, 294};
constexpr float ROWS[4] = {250, 186, 122, 58};

void play(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

// Gives null when the button cannot be created, so callers test the result before using it.
engine::ui::Button* pictureButton(const std::string& picture) {
    engine::ui::Button* button = engine::ui::Button::create(picture, picture);
    if (!button) return nullptr;
    const engine::Size size = button->getContentSize();
    if (size.width < BUTTON_MIN_SIZE || size.height < BUTTON_MIN_SIZE)
        button->setContentSize(engine::Size(BUTTON_MIN_SIZE, BUTTON_MIN_SIZE));
    return button;
}
}  // namespace

// The object puts itself in the autorelease pool, so it must be created with new and handed to a
// parent or retained, not deleted by the caller.
GatePDWDialog::GatePDWDialog(float w, float h, GatePWD* gate) : gate_(gate), delayer_(std::make_unique<Delayer>()) {
    init();
    autorelease();
    setContentSize(engine::Size(w, h));
    setAnchorPoint(engine::Vec2(0, 0));
    if (LayerBlock* block = LayerBlock::create(BACKDROP)) {
        block->setContentSize(engine::Size(w, h));
        // Shifted by half its size because the panel's centre is the node's origin; the backdrop
        // covers the screen when the node stands at the screen's centre.
        block->setPosition(-w / 2, -h / 2);
        addChild(block, -1);
    }
    if (auto* frame = engine::Scale9Sprite::create(FRAME_INSETS, "images/pwd_dialog.png")) {
        frame->setContentSize(engine::Size(FRAME_WIDTH, FRAME_HEIGHT));
        addChild(frame);
    }
    const float left = -FRAME_WIDTH / 2;
    const float top = FRAME_HEIGHT / 2;
    const float bottom = -FRAME_HEIGHT / 2;

    closeButton_ = pictureButton("images/close_btn.png");
    if (closeButton_) {
        closeButton_->setName("close");
        closeButton_->setPosition(engine::Vec2(FRAME_WIDTH / 2, top));
        closeButton_->addClickEventListener([this](engine::Ref*) { pressClose(); });
        addChild(closeButton_, 2);
    }
    const float titleY = top - TITLE_BELOW_TOP;
    if (engine::Label* title = engine::Label::createWithTTF("Password", FONT, TITLE_SIZE)) {
        title->setTextColor(engine::Color4B(0, 0, 0, 255));
        title->setPosition(0, titleY);
        addChild(title, 1);
    }
    const float fieldY = titleY - FIELD_BELOW_TITLE;
    if (engine::Sprite* field = engine::Sprite::create("images/pwd_tf.png")) {
        field->setPosition(0, fieldY);
        addChild(field, 1);
    }
    entryLabel_ = engine::Label::createWithTTF("", FONT, ENTRY_SIZE);
    if (entryLabel_) {
        entryLabel_->setName("entry");
        entryLabel_->setTextColor(ENTRY_COLOUR);
        entryLabel_->setPosition(0, fieldY);
        addChild(entryLabel_, 2);
    }
    for (int digit = 0; digit <= 9; ++digit) {
        engine::ui::Button* button = pictureButton("images/pwd_btn.png");
        if (!button) continue;
        // Digits 1 to 9 fill the rows from the top left, and 0 sits in the middle of the last row.
        // For 6: column 5 % 3 = 2, row 5 / 3 = 1, so x = -225 + 294 = 69 and y = -220 + 186 = -34.
        const int column = digit == 0 ? 1 : (digit - 1) % 3;
        const int row = digit == 0 ? 3 : (digit - 1) / 3;
        button->setPosition(engine::Vec2(left + COLUMNS[column], bottom + ROWS[row]));
        button->setTag(digit);
        button->setTitleFontName(FONT);
        button->setTitleFontSize(DIGIT_SIZE);
        button->setTitleText(std::to_string(digit));
        button->setTitleColor(DIGIT_COLOUR);
        button->addClickEventListener([this, digit](engine::Ref*) { pressButton(digit); });
        addChild(button, 1);
        digitButtons_[digit] = button;
    }
}

// Defined here because the header only declares `Delayer`, and the unique_ptr needs the full type
// to delete it.
GatePDWDialog::~GatePDWDialog() = default;

engine::ui::Button* GatePDWDialog::getDigitButton(int digit) const {
    return digit >= 0 && digit <= 9 ? digitButtons_[digit] : nullptr;
}

// The delayer moves on only through `update`; without this scheduling the queued check would not
// run.
void GatePDWDialog::onEnter() {
    NodeCB::onEnter();
    scheduleUpdate();
}

void GatePDWDialog::update(float dt) { delayer_->update(dt); }

// The entry is a number, so a leading 0 would count as a digit but not show; refusing it keeps
// full entries within 1000 to 9999. Tapping 4, 0, 7, 2 gives 4, 40, 407, 4072. A fifth digit is
// ignored while the check is due.
void GatePDWDialog::pressButton(int digit) {
    if (reported_ || digit < 0 || digit > 9) return;
    if (digits_ >= DIGITS || (digits_ == 0 && digit == 0)) return;
    entry_ = entry_ * 10 + digit;
    ++digits_;
    if (entryLabel_) entryLabel_->setString(std::to_string(entry_));
    play("abs-robot2");
    // One check is queued at a time. If `clear` is called during the wait and four new digits
    // arrive, the check already queued compares the new entry.
    if (digits_ == DIGITS && !checkPending_) {
        checkPending_ = true;
        delayer_->addDelay(CHECK_DELAY, [this] {
            checkPending_ = false;
            check();
        });
    }
}

void GatePDWDialog::check() {
    if (reported_) return;
    const int code = GData::getInstance()->getPassword();
    // A stored 0 never matches. An empty entry is also 0, so without this test calling `check` on
    // an empty keypad could open the gate.
    if (code != 0 && code == entry_) {
        play("abs-ting");
        report();
        if (gate_) gate_->open(false);
        GData::getInstance()->setGatePWDHasOpened(true);
        return;
    }
    play("abs-tet");
    clear();
}

void GatePDWDialog::clear() {
    entry_ = 0;
    digits_ = 0;
    if (entryLabel_) entryLabel_->setString("");
}

// Closing during the 0.3 s wait wins: the queued check finds `reported_` set and leaves the gate
// shut.
void GatePDWDialog::pressClose() {
    if (reported_) return;
    play("button");
    report();
}

void GatePDWDialog::report() {
    // Set before the call, so whatever the receiver triggers from inside it already finds the
    // keypad finished.
    reported_ = true;
    call(CODE_DONE, 0);
}
