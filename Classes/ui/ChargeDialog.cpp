/*
 * Builds a bag-styled dialog that moves charge from a battery into a tapped lantern, a little each
 * frame. `initDialog` lays out the slots and wires each lantern's button to `charge`, which picks
 * the target and rate; `update` then drains the gauge and fills the record until one of them
 * reaches its end and `stopCharge` clears the target. The battery and the equipment list belong to
 * the caller and are changed in place, so both must outlive the dialog.
 */
#include "Classes/ui/ChargeDialog.h"

#include <algorithm>

#include "Classes/app/Settings.h"
#include "Classes/data/Lang.h"
#include "Classes/ui/BagDialog.h"
#include "Classes/ui/IconBattery.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"

namespace {

const engine::Rect SLOT_CENTRE(12, 12, 2, 2);
const engine::Size SLOT_SIZE(100, 100);
constexpr float SLOT_X = 8;
constexpr float SLOT_Y = 62;
constexpr float SLOT_STEP = 110;
const engine::Vec2 ICON_AT(50, 54);
constexpr float ICON_SCALE = 0.8f;
const engine::Rect BAR_CENTRE(2, 2, 2, 2);
const engine::Size TRACK_SIZE(64, 8);
const engine::Vec2 TRACK_AT(50, 10);
const engine::Size BAR_SIZE(60, 4);
const engine::Vec2 BAR_AT(20, 10);
const engine::Vec2 GAUGE_AT(-232, 68);
constexpr float GAUGE_SCALE = 0.7f;
const engine::Vec2 HINT_AT(-275, 148);
const engine::Vec2 TEXT_BUTTON_AT(-282, -208);

}  // namespace

ChargeDialog* ChargeDialog::create(PickableData& battery, std::vector<Equipment>* equipment) {
    auto* dialog = new ChargeDialog(battery);
    if (!dialog->initDialog(equipment)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool ChargeDialog::initDialog(std::vector<Equipment>* equipment) {
    if (!init()) return false;
    equipment_ = equipment;
    // The gauge is the battery's value as a fraction: 40 gives 0.4. A value over 100 counts as
    // full, and the first charging frame writes the clamped amount back to the battery.
    gauge_ = std::clamp(battery_.value / FULL, 0.0f, 1.0f);
    BagDialog* frame = BagDialog::create(BagDialog::KIND_DETAIL);
    if (!frame) return false;
    // Whatever code the frame reports, the owner hears it as a close.
    frame->setCallback([this](engine::Node*, int, int) { call(CODE_CLOSE, 0); });
    addChild(frame);
    setContentSize(frame->getContentSize());
    setAnchorPoint(engine::Vec2(0, 0));
    Lang* lang = Lang::getInstance();
    if (engine::Label* title = BagDialog::makeLabel(lang->getText(26), BagDialog::TITLE_SIZE, BagDialog::dark())) {
        title->setPosition(BagDialog::TITLE_X, BagDialog::TITLE_Y);
        addChild(title);
    }
    if (engine::Label* hint = BagDialog::makeLabel(lang->getText(27), 28, BagDialog::dark())) {
        hint->setAnchorPoint(engine::Vec2(0, 0.5f));
        hint->setPosition(HINT_AT);
        addChild(hint);
    }
    if (IconBattery* gauge = IconBattery::create(gauge_)) {
        gauge->setName("gauge");
        gaugeIcon_ = gauge;
        gauge->setScale(GAUGE_SCALE);
        gauge->setPosition(GAUGE_AT);
        addChild(gauge);
    }
    // Filled with nulls first, so that the getters can index any slot and a slot without a lantern
    // yields null.
    slotButtons_.assign(SLOTS, nullptr);
    bars_.assign(SLOTS, nullptr);
    for (int k = 0; k < SLOTS; ++k) {
        // Slots run left to right, then down: k = 5 is row 1, column 2, placed at x = 8 + 220 =
        // 228 and y = 62 - 110 = -48.
        const int r = k / COLUMNS, c = k % COLUMNS;
        auto* slot = engine::Scale9Sprite::create(SLOT_CENTRE, "images/round_rect.png");
        if (!slot) continue;
        slot->setContentSize(SLOT_SIZE);
        slot->setPosition(SLOT_X + SLOT_STEP * c, SLOT_Y - SLOT_STEP * r);
        addChild(slot);
        // The empty slot is already drawn, so a null or short list still shows all nine frames.
        // Records after the ninth get no slot.
        if (!equipment_ || k >= static_cast<int>(equipment_->size())) continue;
        const Equipment& record = (*equipment_)[static_cast<size_t>(k)];
        if (record.kind != Equipment::TYPE_LANTERN) continue;
        if (engine::ui::Button* button = BagDialog::makePictureButton(record.icon, 64)) {
            button->setScale(ICON_SCALE);
            button->setPosition(ICON_AT);
            button->setTag(k);
            // The index is captured, not the record's address, so the list may reallocate while
            // the dialog is open, but its order must not change.
            button->addClickEventListener([this, k](engine::Ref*) { charge(k); });
            slot->addChild(button, 1);
            slotButtons_[static_cast<size_t>(k)] = button;
        }
        if (auto* track = engine::Scale9Sprite::create(BAR_CENTRE, "images/battery_track.png")) {
            track->setContentSize(TRACK_SIZE);
            track->setPosition(TRACK_AT);
            slot->addChild(track, 1);
        }
        if (auto* bar = engine::Scale9Sprite::create(BAR_CENTRE, "images/battery_bar.png")) {
            bar->setContentSize(BAR_SIZE);
            // Anchored at its left edge, the bar grows rightwards from x = 20 as its scale rises;
            // a lantern at 40 gets scale 0.4, or 24 of the 60 px.
            bar->setAnchorPoint(engine::Vec2(0, 0.5f));
            bar->setPosition(BAR_AT);
            bar->setScaleX(record.value / FULL);
            slot->addChild(bar, 2);
            bars_[static_cast<size_t>(k)] = bar;
        }
    }
    if (engine::ui::Button* button = Settings::createButton(lang->getText(1))) {
        button->setAnchorPoint(engine::Vec2(0, 0));
        button->setPosition(TEXT_BUTTON_AT);
        button->addClickEventListener([this](engine::Ref*) { call(CODE_BUTTON, 0); });
        addChild(button, 1);
    }
    return true;
}

engine::Node* ChargeDialog::getSlotButton(int index) const {
    return index >= 0 && index < SLOTS ? slotButtons_[static_cast<size_t>(index)] : nullptr;
}

engine::Node* ChargeDialog::getBar(int index) const {
    return index >= 0 && index < SLOTS ? bars_[static_cast<size_t>(index)] : nullptr;
}

void ChargeDialog::onEnter() {
    NodeCB::onEnter();
    scheduleUpdate();
}

void ChargeDialog::charge(int index) {
    if (gauge_ <= 0 || charging_ || !equipment_ || index < 0 || index >= static_cast<int>(equipment_->size())) return;
    Equipment& record = (*equipment_)[static_cast<size_t>(index)];
    charging_ = true;
    target_ = index;
    // The rate scales only the gain, not the drain: a second of battery gives a lantern 75, and a
    // record of another kind 100.
    rate_ = record.kind == Equipment::TYPE_LANTERN ? LANTERN_RATE : 1;
    // A full record stops before any frame runs, so the battery loses nothing. The exact
    // comparison works for records filled here, because `update` caps them at `FULL`.
    if (record.value == FULL) stopCharge();
}

void ChargeDialog::stopCharge() {
    charging_ = false;
    target_ = -1;
}

// The gauge falls by 1 per second and what is left stays in the battery: a lantern at 70 needs 30
// / 75 = 0.4 s, which takes a full battery down to about 60.
void ChargeDialog::update(float dt) {
    if (!charging_ || !equipment_ || target_ < 0 || target_ >= static_cast<int>(equipment_->size())) return;
    Equipment& record = (*equipment_)[static_cast<size_t>(target_)];
    // Fetched before the charge can end: `stopCharge` sets the target to -1, for which `getBar`
    // returns null, and the bar would miss its last update.
    engine::Node* bar = getBar(target_);
    gauge_ = std::max(0.0f, gauge_ - dt);
    battery_.value = gauge_ * FULL;
    if (gaugeIcon_) gaugeIcon_->setValue(gauge_);
    record.value += dt * FULL * rate_;
    if (record.value > FULL) {
        record.value = FULL;
        stopCharge();
    }
    if (bar) bar->setScaleX(record.value / FULL);
    if (gauge_ <= 0) {
        battery_.value = 0;
        stopCharge();
    }
}
