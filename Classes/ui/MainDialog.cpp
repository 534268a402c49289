/*
 * Shows three tabs over lists owned by the caller and rebuilds the whole grid each time a tab is
 * opened or refreshed. Each show method starts with beginTab, which marks the tab, sets the title
 * and replaces the grid, and then fills cells in list order. A press on a cell goes out as a code
 * for the kind of list plus the index in it, so the panel changes no record itself. A blinking
 * signal marker, drawn on an active sensor, is a small node with its own update.
 */
#include "Classes/ui/MainDialog.h"

#include <algorithm>
#include <string>

#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/ui/BagGrid.h"
#include "Classes/ui/IconPowerBank.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"

// Shared by all panels, so a newly opened one starts on the tab tapped last. It is written in the
// tab listener; refresh and the show methods leave it alone.
int MainDialog::lastTabId = MainDialog::TAB_WEAPONS;

namespace {

const engine::Rect HILITE_CENTRE(9, 9, 2, 2);
const engine::Size HILITE_SIZE(146, 106);
constexpr float HILITE_X = BagDialog::WIDTH / 2 - 9.1f;
constexpr float TAB_X = BagDialog::WIDTH / 2 - 70;
constexpr float TAB_TOP_Y = 96;
constexpr float TAB_STEP = 100;
constexpr float TAB_MIN_SIZE = 80;
// Indexed by tab id, like TAB_TITLES, so both must keep the order of the tab constants.
const char* const TAB_PICTURES[] = {"images/items_armor_btn.png", "images/items_equipment_btn.png",
                                    "images/items_item_btn.png"};
const int TAB_TITLES[] = {19, 20, 21};
const engine::Rect TITLE_PLATE_CENTRE(8, 8, 2, 2);
const engine::Size TITLE_PLATE(336, 38);
constexpr float TITLE_PLATE_DROP = 2;
const engine::Vec2 GRID_POSITION(88 - BagDialog::WIDTH / 2, BagDialog::HEIGHT / 2 - 120);
const engine::Size BIG_CELL(123, 110);
const engine::Size SMALL_CELL(100, 90);
constexpr float SMALL_GAP_X = 10;
constexpr float SMALL_GAP_Y = 8;
constexpr float CELL_BUTTON_MIN = 64;
const engine::Rect GAUGE_CENTRE(2, 2, 2, 2);
const engine::Size GUN_GAUGE_SIZE(49, 10);
const engine::Vec2 GUN_GAUGE_POSITION(-28.11f, 10);
constexpr float FULL = 100;
constexpr float POWER_BANK_SCALE = 0.5f;
const engine::Vec2 BATTERY_POSITION(32, -36);
constexpr float BATTERY_FILL_Y = 3.3f;
const engine::Vec2 SHIELD_TAG_POSITION(55, -40);
constexpr float SHIELD_LABEL_SHIFT = 6;
constexpr float SHIELD_LABEL_SIZE = 16;
const engine::Vec2 SIGNAL_POSITION(-18, 40);
constexpr float SIGNAL_BAR2_Y = 5.5f;
constexpr float SIGNAL_DARK_UNTIL = 0.6f;
constexpr float SIGNAL_ONE_BAR = 0.4f;
constexpr float SIGNAL_TWO_BARS = 0.2f;

void playButton() {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
}

// Compares with exact values; anything but 1 or 3 falls back to the water picture.
const char* gunGauge(float liquid) {
    if (liquid == 1) return "gun_indicator_lava.png";
    if (liquid == 3) return "gun_indicator_toxic.png";
    return "gun_indicator_water.png";
}

}  // namespace

// --- signal marker ---------------------------------------------------------------------------

MainDialog::SignalOn* MainDialog::SignalOn::create() {
    auto* signal = new SignalOn();
    if (!signal->init()) {
        delete signal;
        return nullptr;
    }
    signal->autorelease();
    signal->bar1_ = engine::Sprite::create("images/sensor_sig1.png");
    signal->bar2_ = engine::Sprite::create("images/sensor_sig2.png");
    if (signal->bar1_) signal->addChild(signal->bar1_);
    if (signal->bar2_) {
        signal->bar2_->setPosition(0, SIGNAL_BAR2_Y);
        signal->addChild(signal->bar2_);
    }
    signal->scheduleUpdate();
    return signal;
}

void MainDialog::SignalOn::update(float dt) {
    // The timer runs down and starts again at PERIOD. Above 0.6 both bars are dark, below 0.4 the
    // first lights, below 0.2 the second joins it; between 0.6 and 0.4 nothing changes. At 0.3 one
    // bar shows, at 0.1 both.
    timer_ -= dt;
    if (timer_ < 0) timer_ = PERIOD;
    if (timer_ > SIGNAL_DARK_UNTIL) {
        if (bar1_) bar1_->setVisible(false);
        if (bar2_) bar2_->setVisible(false);
    }
    if (timer_ < SIGNAL_ONE_BAR && bar1_) bar1_->setVisible(true);
    if (timer_ < SIGNAL_TWO_BARS && bar2_) bar2_->setVisible(true);
}

// --- main panel --------------------------------------------------------------------------------

MainDialog* MainDialog::create(std::vector<PickableData>* items, std::vector<Equipment>* equipment,
                               std::vector<Weapon>* weapons, bool readOnly) {
    auto* dialog = new MainDialog();
    if (!dialog->initMain(items, equipment, weapons, readOnly)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool MainDialog::initMain(std::vector<PickableData>* items, std::vector<Equipment>* equipment,
                          std::vector<Weapon>* weapons, bool readOnly) {
    if (!initFrame(KIND_BAG)) return false;
    // The pointers are kept and the lists are not copied: they must outlive the panel, and changes
    // to them show at the next rebuild. A null list gives an empty tab.
    items_ = items;
    equipment_ = equipment;
    weapons_ = weapons;
    readOnly_ = readOnly;
    if (auto* hilite = engine::Scale9Sprite::create(HILITE_CENTRE, "images/items_hilite.png")) {
        hilite->setContentSize(HILITE_SIZE);
        // Held by the middle of its right edge, so later only its height has to follow the chosen
        // tab.
        hilite->setAnchorPoint(engine::Vec2(1, 0.5f));
        hilite->setPositionX(HILITE_X);
        addChild(hilite);
        hilite_ = hilite;
    }
    for (int tab = TAB_WEAPONS; tab <= TAB_ITEMS; ++tab) {
        engine::ui::Button* button = makePictureButton(TAB_PICTURES[tab], TAB_MIN_SIZE);
        if (!button) continue;
        button->setName(std::string("tab") + std::to_string(tab));
        button->setPosition(engine::Vec2(TAB_X, TAB_TOP_Y - TAB_STEP * tab));
        button->addClickEventListener([this, tab](engine::Ref*) {
            if (tab == TAB_WEAPONS) showWeapons();
            if (tab == TAB_EQUIPMENT) showEquipments();
            if (tab == TAB_ITEMS) showItems();
            lastTabId = tab;
            playButton();
        });
        addChild(button, 1);
        tabButtons_.push_back(button);
    }
    // The frame picture has no title plate: one is laid under the title.
    if (engine::Scale9Sprite* plate = engine::Scale9Sprite::create(TITLE_PLATE_CENTRE, "images/ivt_dialog_bg2.png")) {
        plate->setContentSize(TITLE_PLATE);
        plate->setPosition(TITLE_X, TITLE_Y - TITLE_PLATE_DROP);
        plate->setName("title plate");
        addChild(plate);
    }
    title_ = makeLabel("", TITLE_SIZE, dark());
    if (title_) {
        title_->setPosition(TITLE_X, TITLE_Y);
        title_->setMaxLineWidth(TITLE_PLATE.width);
        title_->setOverflow(engine::LabelOverflow::SHRINK);
        addChild(title_);
    }
    // Comes last, because showing a tab uses the highlight, the tab buttons and the title made
    // above.
    if (lastTabId == TAB_WEAPONS) showWeapons();
    if (lastTabId == TAB_EQUIPMENT) showEquipments();
    if (lastTabId == TAB_ITEMS) showItems();
    return true;
}

engine::ui::Button* MainDialog::getTabButton(int tab) const {
    if (tab < 0 || tab >= static_cast<int>(tabButtons_.size())) return nullptr;
    return tabButtons_[static_cast<size_t>(tab)];
}

void MainDialog::setHilite(engine::ui::Button* button) {
    if (!button) return;
    // The shown tab's button is disabled, so tapping it again does not rebuild the grid; the
    // others are enabled again.
    for (engine::ui::Button* tab : tabButtons_) tab->setEnabled(tab != button);
    if (hilite_) hilite_->setPositionY(button->getPositionY());
}

void MainDialog::setTitle(const std::string& text) {
    if (title_) title_->setString(text);
}

void MainDialog::beginTab(int tab, int titleText, int rows, int columns, const engine::Size& cell, float gapX,
                          float gapY) {
    setHilite(getTabButton(tab));
    setTitle(Lang::getInstance()->getText(titleText));
    currentTab_ = tab;
    // Removing the old grid takes its cell buttons with it, so every tab starts from empty cells.
    if (grid_) removeChild(grid_, true);
    grid_ = BagGrid::create(rows, columns, cell, gapX, gapY);
    if (grid_) {
        grid_->setPosition(GRID_POSITION);
        addChild(grid_);
    }
}

void MainDialog::addCellButton(int index, engine::Node* button, int code) {
    // A picture that could not be made leaves its cell empty; later records still keep the cell of
    // their own index.
    if (!grid_ || !button) return;
    grid_->setButton(index, button);
    if (auto* tappable = dynamic_cast<engine::ui::Button*>(button)) {
        tappable->addClickEventListener([this, code, index](engine::Ref*) {
            playButton();
            call(code, index);
        });
    }
}

void MainDialog::showWeapons() {
    beginTab(TAB_WEAPONS, TAB_TITLES[TAB_WEAPONS], 3, 3, BIG_CELL, BagGrid::DEFAULT_GAP_X, BagGrid::DEFAULT_GAP_Y);
    if (!weapons_) return;
    // Records beyond the cell count are not drawn; without a grid the count is 0 and the loop does
    // nothing.
    const int cells = grid_ ? grid_->getCellCount() : 0;
    for (int i = 0; i < static_cast<int>(weapons_->size()) && i < cells; ++i) {
        const Weapon& weapon = (*weapons_)[static_cast<size_t>(i)];
        engine::ui::Button* button = makePictureButton(weapon.getIcon(), CELL_BUTTON_MIN);
        if (!button) continue;
        if (weapon.getType() == Weapon::WATER_GUN) {
            if (auto* gauge =
                    engine::Scale9Sprite::createWithSpriteFrameName(gunGauge(weapon.getValue2()), GAUGE_CENTRE)) {
                gauge->setContentSize(GUN_GAUGE_SIZE);
                gauge->setAnchorPoint(engine::Vec2(0, 0));
                gauge->setPosition(GUN_GAUGE_POSITION);
                // The value is a percentage: 35 gives 0.35 of the width and 140 is held at 1. The
                // left anchor above makes the gauge shrink from the right.
                gauge->setScaleX(std::clamp(weapon.getValue() / FULL, 0.0f, 1.0f));
                gauge->setName("gauge");
                button->addChild(gauge);
            }
        }
        addCellButton(i, button, CODE_WEAPON);
    }
    updateArmorState();
}

engine::Node* MainDialog::makeEquipmentButton(const Equipment& record) {
    if (record.kind == Equipment::TYPE_POWER_BANK) {
        // The gauge is the button's picture: a bare touch area under it.
        engine::ui::Button* button = engine::ui::Button::create();
        IconPowerBank* gauge = IconPowerBank::create(record.value);
        if (!button || !gauge) {
            // The gauge is not yet autoreleased here, so it is deleted by hand when the button is
            // missing. If the gauge is the missing one, the bare button is returned.
            delete gauge;
            return button;
        }
        gauge->autorelease();
        gauge->setName("gauge");
        gauge->setScale(POWER_BANK_SCALE);
        // setScale leaves the content size alone, so the scale is applied by hand. A gauge 100 px
        // wide counts as 50 and gets a 64 px button; one 200 px wide gets 100.
        const engine::Size size(std::max(CELL_BUTTON_MIN, gauge->getContentSize().width * POWER_BANK_SCALE),
                                std::max(CELL_BUTTON_MIN, gauge->getContentSize().height * POWER_BANK_SCALE));
        button->setContentSize(size);
        gauge->setPosition(size.width / 2, size.height / 2);
        button->addChild(gauge);
        return button;
    }
    if (record.kind == Equipment::TYPE_ROBOT_MAGNETA) {
        if (GData::getInstance()->isMagnetaDied())
            return makePictureButton("images/icon_mag_dead.png", CELL_BUTTON_MIN);
        engine::ui::Button* button = makePictureButton(record.icon, CELL_BUTTON_MIN);
        engine::Sprite* battery = engine::Sprite::create("images/battery_icon.png");
        if (button && battery) {
            battery->setAnchorPoint(engine::Vec2(0, 0));
            battery->setPosition(BATTERY_POSITION);
            battery->setName("battery");
            if (engine::Sprite* fill = engine::Sprite::create("images/battery_icon_pct.png")) {
                // Fixed at the bottom edge, so the charge grows upwards: a value of 50 fills to
                // half the height.
                fill->setAnchorPoint(engine::Vec2(0.5f, 0));
                fill->setPosition(battery->getContentSize().width / 2, BATTERY_FILL_Y);
                // Not clamped: an overcharged robot shows it.
                fill->setScaleY(record.value / FULL);
                fill->setName("fill");
                battery->addChild(fill);
            }
            button->addChild(battery);
        }
        return button;
    }
    engine::ui::Button* button = makePictureButton(record.icon, CELL_BUTTON_MIN);
    if (!button) return nullptr;
    if (record.kind == Equipment::TYPE_SHIELD) {
        if (engine::Sprite* tag = engine::Sprite::create("images/rrect1.png")) {
            tag->setAnchorPoint(engine::Vec2(1, 0.5f));
            tag->setPosition(SHIELD_TAG_POSITION);
            button->addChild(tag);
        }
        // Converting a float outside int's range is undefined, so values beyond a billion either
        // way become 0. NaN fails both comparisons and becomes 0 too. Within range the fraction is
        // cut: 57.9 reads 57%.
        const float whole = record.value > -1e9f && record.value < 1e9f ? record.value : 0;
        if (engine::Label* label = makeLabel(std::to_string(static_cast<int>(whole)) + "%", SHIELD_LABEL_SIZE,
                                             engine::Color3B(255, 255, 255))) {
            // Anchored on the right, so longer numbers grow to the left and the text ends 6 px
            // inside the tag's right edge, at x 49.
            label->setAnchorPoint(engine::Vec2(1, 0.5f));
            label->setPosition(SHIELD_TAG_POSITION.x - SHIELD_LABEL_SHIFT, SHIELD_TAG_POSITION.y);
            label->setName("value");
            button->addChild(label);
        }
    }
    // Decided while the button is built, so a sensor switched on or off later shows it after the
    // next rebuild.
    if (record.kind == Equipment::TYPE_SENSOR && !readOnly_ && Equipment::isSensorActive()) {
        if (SignalOn* signal = SignalOn::create()) {
            signal->setPosition(SIGNAL_POSITION);
            signal->setName("signal");
            button->addChild(signal);
        }
    }
    return button;
}

void MainDialog::showEquipments() {
    beginTab(TAB_EQUIPMENT, TAB_TITLES[TAB_EQUIPMENT], 3, 3, BIG_CELL, BagGrid::DEFAULT_GAP_X, BagGrid::DEFAULT_GAP_Y);
    if (!equipment_) return;
    const int cells = grid_ ? grid_->getCellCount() : 0;
    for (int i = 0; i < static_cast<int>(equipment_->size()) && i < cells; ++i)
        addCellButton(i, makeEquipmentButton((*equipment_)[static_cast<size_t>(i)]), CODE_EQUIPMENT);
}

void MainDialog::showItems() {
    beginTab(TAB_ITEMS, TAB_TITLES[TAB_ITEMS], 4, 4, SMALL_CELL, SMALL_GAP_X, SMALL_GAP_Y);
    if (!items_) return;
    // Two limits apply, the cells of the grid and MAX_ITEM_CELLS; the smaller one wins.
    const int cells = grid_ ? std::min(grid_->getCellCount(), MAX_ITEM_CELLS) : 0;
    for (int i = 0; i < static_cast<int>(items_->size()) && i < cells; ++i)
        addCellButton(i, makePictureButton((*items_)[static_cast<size_t>(i)].icon, CELL_BUTTON_MIN), CODE_ITEM);
}

// Rebuilds the open tab from the lists as they are now; call it after changing them, since drawn
// cells do not follow the records.
void MainDialog::refresh() {
    if (currentTab_ == TAB_WEAPONS) showWeapons();
    if (currentTab_ == TAB_EQUIPMENT) showEquipments();
    if (currentTab_ == TAB_ITEMS) showItems();
}

void MainDialog::setReadOnly(bool readOnly) {
    // An unchanged flag skips the rebuild; a changed one needs it, because the signal marker
    // depends on the flag.
    if (readOnly_ == readOnly) return;
    readOnly_ = readOnly;
    refresh();
}

// Marks the first weapon of the active type and stops. It works on whatever grid is open, by list
// index, so it belongs to the weapons tab, and it turns no earlier mark off: after a change of
// weapon, rebuild with showWeapons.
void MainDialog::updateArmorState() {
    if (!grid_ || !weapons_) return;
    const int active = GData::getInstance()->getActiveWeapon();
    for (size_t i = 0; i < weapons_->size(); ++i) {
        if ((*weapons_)[i].getType() != active) continue;
        if (BagGrid::Cell* cell = grid_->getCell(static_cast<int>(i))) cell->setHilite(true);
        return;
    }
}
