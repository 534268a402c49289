/*
 * Lays out a corner panel with a bag button and a mission button, and opens one sub-view at a time
 * over a dark backdrop. Opening the bag parses the saved texts into member lists and hands their
 * addresses to the view. Closing drops the backdrop at once, queues the view in the delayer and
 * clears its pointer, so the pointers tell what is open. Events go up through the callback, and
 * the owner's back press comes in through onBack.
 */
#include "Classes/map/MapMenu.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/map/MapMenuEvent.h"
#include "Classes/map/MapRecord.h"
#include "Classes/map/MissionData.h"
#include "Classes/ui/Bag.h"
#include "Classes/ui/HudPicture.h"
#include "Classes/ui/MissionDialog.h"
#include "Classes/ui/MissionIcon.h"
#include "engine/base/Log.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/InvButton.h"
#include "framework/ui/LayerBlock.h"

namespace {

const engine::Size BEAT_SIZE(120, 80);

void playButtonSound() {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
}

// The kind of list is part of the key, so the same broken text in the item and equipment lists
// gives one line for each.
void logSkipped(const std::string& what, const std::string& record) {
    engine::Log::getInstance()->writeOnce("map menu|" + what + "|" + record,
                                          "side menu: skipped saved " + what + " record \"" + record + "\"");
}

}  // namespace

MapMenu* MapMenu::create(float width, float height) {
    auto* menu = new MapMenu();
    menu->init();
    menu->autorelease();
    menu->setup(width, height);
    return menu;
}

void MapMenu::setup(float w, float h) {
    setName("MapMenu");
    width_ = w;
    height_ = h;
    setContentSize(engine::Size(w, h));
    // Added first, so the panel and the click areas lie above it and still get their touches.
    if (LayerBlock* block = LayerBlock::create(engine::Color4B(0, 0, 0, 0))) addChild(block);
    // Two areas form an L around the panel: a full-height strip to its left and a block below it.
    // On a 960 x 640 screen the strip is 740 x 640 centred at (370, 320), and the block is 220 x
    // 448 centred at (850, 224).
    addOutsideArea(w - PANEL_WIDTH, h, (w - PANEL_WIDTH) / 2, h / 2);
    addOutsideArea(PANEL_WIDTH, h - PANEL_HEIGHT, w - PANEL_WIDTH / 2, (h - PANEL_HEIGHT) / 2);

    engine::Scale9Sprite* panel = engine::Scale9Sprite::create(
        engine::Rect(PANEL_INSET, PANEL_INSET, PANEL_INSET_SIZE, PANEL_INSET_SIZE), "images/menu_bg.png");
    panel->setName("panel");
    panel->setContentSize(engine::Size(PANEL_WIDTH, PANEL_HEIGHT));
    panel->setAnchorPoint(engine::Vec2(1, 1));
    panel->setPosition(w, h);
    addChild(panel);

    engine::Sprite* beat = Picture::file("images/enemies_beat2.png", BEAT_SIZE);
    beat->setPosition(BEAT_X, BEAT_Y);
    panel->addChild(beat);

    bagButton_ = HudPicture::button("bag2.png", "", engine::Size(BAG_BOX, BAG_BOX));
    bagButton_->setName("bag");
    bagButton_->setAnchorPoint(engine::Vec2(1, 0));
    bagButton_->setPosition(engine::Vec2(BAG_X, BAG_Y));
    bagButton_->addClickEventListener([this](engine::Ref*) { openItems(); });
    panel->addChild(bagButton_);

    MissionData* missions = MissionData::getInstance();
    // Loaded before the count is read below, so the icon shows the entries as they stand when the
    // menu is built.
    missions->load();
    missionIcon_ = MissionIcon::create();
    missionIcon_->setAnchorPoint(engine::Vec2(0, 0));
    missionIcon_->setPosition(MISSION_X, MISSION_Y);
    missionIcon_->getButton()->addClickEventListener([this](engine::Ref*) { showMissions(); });
    missionIcon_->setCount(static_cast<int>(missions->getEntries().size()));
    panel->addChild(missionIcon_);
}

void MapMenu::addOutsideArea(float w, float h, float x, float y) {
    InvButton* area = InvButton::create(w, h, false);
    area->setPosition(x, y);
    area->setListener([this, area](int code) {
        if (code != InvButton::CLICKED) return;
        // Switched off before the report, so a second click on the same area does not send CLOSE
        // again.
        area->setEnable(false);
        call(MapMenuEvent::CLOSE, 0);
    });
    addChild(area);
    outside_.push_back(area);
}

void MapMenu::onEnter() {
    NodeCB::onEnter();
    // Without the update schedule the delayer would not advance, and closed sub-views would stay
    // on the screen.
    scheduleUpdate();
}

void MapMenu::update(float dt) { delayer_.update(dt, false); }

// Call this before adding the sub-view, so that the backdrop lies beneath it. A layer that could
// not be created is tolerated here and in dropBackdrop.
void MapMenu::addBackdrop() {
    backdrop_ = LayerBlock::create(engine::Color4B(0, 0, 0, BACKDROP_ALPHA));
    if (backdrop_) addChild(backdrop_);
}

void MapMenu::dropBackdrop() {
    if (backdrop_) backdrop_->removeFromParentAndCleanup(true);
    backdrop_ = nullptr;
}

// The views close from inside their own callbacks, so removing one on the spot could destroy it
// while its code is still running.
void MapMenu::detachLater(engine::Node* node) {
    // The view stays a child (alive) until the entry runs; the delayer dies
    // with the menu, so the entry never outlives it.
    delayer_.addDelay(
        0, [node] { node->removeFromParentAndCleanup(true); }, -1);
}

// Rebuilds the three lists from the saved texts, so reopening the bag shows the current save and
// no duplicates. An item record "3,12,-1" gives kind 3, value 12 and sourceTid -1. Missing numbers
// read as 0, but a record is dropped when its kind, read that way or not, is unknown.
void MapMenu::loadLists() {
    items_.clear();
    equipment_.clear();
    weapons_.clear();
    GData* data = GData::getInstance();
    for (const std::string& record : Util::split(data->getItemData(), "|")) {
        const std::vector<std::string> fields = Util::split(record, ",");
        const int kind = MapRecord::intField(fields, 0, record);
        if (!PickableData::isKnownId(kind)) {
            logSkipped("item", record);
            continue;
        }
        PickableData item(kind);
        item.value = static_cast<float>(MapRecord::intField(fields, 1, record));
        item.sourceTid = MapRecord::intField(fields, 2, record);
        items_.push_back(item);
    }
    for (const std::string& record : Util::split(data->getEquipments(), "|")) {
        const std::vector<std::string> fields = Util::split(record, ",");
        const int kind = MapRecord::intField(fields, 0, record);
        if (!Equipment::isKnownKind(kind)) {
            logSkipped("equipment", record);
            continue;
        }
        equipment_.emplace_back(kind, MapRecord::floatField(fields, 1, record));
    }
    for (const std::string& record : Util::split(data->getWeaponStr(), "|")) {
        // A record that does not parse as a weapon yields no value and is left out; the others
        // keep their order.
        if (std::optional<Weapon> weapon = Weapon::fromRecord(record)) weapons_.push_back(*weapon);
    }
}

void MapMenu::openItems() {
    // Either open sub-view blocks both buttons, which lets the two views share the single
    // backdrop_ pointer.
    if (bag_ || missionDialog_) return;
    playButtonSound();
    addBackdrop();
    loadLists();
    bag_ = Bag::create(width_, height_, &items_, &equipment_, &weapons_);
    bag_->setReadOnly();
    bag_->setPosition(0, 0);
    addChild(bag_);
    bag_->setCallback([this](engine::Node*, int code, int) {
        if (code == Bag::CODE_VIDEO) {
            // The bag stays open here; asking for a video does not close it.
            call(MapMenuEvent::REWARDED_VIDEO, 0);
        } else if (code == Bag::CODE_CLOSE) {
            closeItems();
        }
    });
}

void MapMenu::closeItems() {
    if (!bag_) return;
    dropBackdrop();
    detachLater(bag_);
    // Cleared before the report, so an owner that calls onBack in answer to BAG_CLOSED finds the
    // bag already closed.
    bag_ = nullptr;
    call(MapMenuEvent::BAG_CLOSED, 0);
}

void MapMenu::showMissions() {
    if (bag_ || missionDialog_) return;
    playButtonSound();
    addBackdrop();
    missionDialog_ = MissionDialog::create();
    missionDialog_->setPosition(width_ / 2, height_ / 2);
    addChild(missionDialog_);
    missionDialog_->setCallback([this](engine::Node*, int code, int) {
        if (code == MissionDialog::CODE_CLOSE) hideMissions();
    });
}

// Unlike closeItems, this reports nothing to the owner.
void MapMenu::hideMissions() {
    if (!missionDialog_) return;
    dropBackdrop();
    detachLater(missionDialog_);
    missionDialog_ = nullptr;
}

bool MapMenu::onBack() {
    if (bag_) {
        closeItems();
        return false;
    }
    if (missionDialog_) {
        hideMissions();
        return false;
    }
    return true;
}
