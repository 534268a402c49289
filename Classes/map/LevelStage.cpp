/*
 * Runs the level screen of one stage: a tile map carrying the levels, extra levels, bonuses and
 * gifts, under an overlay of buttons and dialogs. build() loads the map, whose objects become
 * icons, and updateProgress then locks or highlights them by the stored progress. A click leaves
 * as a StageScreenEvent; where a level has its own map file, selectedTMX_ is set first so the
 * receiver can read it. A map wider than the window scrolls by moving the camera, and update()
 * lets it glide on after a drag.
 */
#include "Classes/map/LevelStage.h"

#include <sstream>

#include "Classes/app/MapFile.h"
#include "Classes/app/MapValues.h"
#include "Classes/app/Picture.h"
#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Weapon.h"
#include "Classes/map/LevelStageHilite.h"
#include "Classes/map/LevelStageIcon.h"
#include "Classes/map/LevelStageIconBonus.h"
#include "Classes/map/MapMenu.h"
#include "Classes/map/MapMenuEvent.h"
#include "Classes/map/StageScreenEvent.h"
#include "Classes/ui/CoinCounter.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/GiftDialog.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Button.h"
#include "framework/analytics/EventTracker.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/LayerBlock.h"

namespace {

struct StageLook {
    engine::Color4B colour;
    // A Lang text id, not the text itself.
    int title;
};
constexpr int STAGES = 7;
// Indexed by stage id minus one: stage 3 takes entry 2, with title text 55.
const StageLook LOOKS[STAGES] = {
    {{142, 237, 184, 255}, 36}, {{228, 205, 153, 255}, 38}, {{63, 190, 117, 255}, 55}, {{23, 21, 10, 255}, 71},
    {{228, 205, 153, 255}, 82}, {{235, 235, 235, 255}, 86}, {{228, 205, 153, 255}, 87},
};
constexpr float BUTTON_MARGIN = 10;
const engine::Size GRADIENT_SIZE(960, 120);
const engine::Vec2 SEPARATOR_OFFSET(108, -20);
const engine::Size SEPARATOR_SIZE(4, 40);
const engine::Vec2 TITLE_OFFSET(23, -6);
constexpr float TITLE_FONT = 32;
const engine::Color4B TITLE_COLOUR(208, 225, 231, 255);
const engine::Color4B TITLE_OUTLINE(74, 74, 74, 255);
constexpr int TITLE_OUTLINE_WIDTH = 2;
// Measured from the menu button's position, which is its top right corner.
const engine::Vec2 COIN_COUNTER_OFFSET(-130, -22);
constexpr int INDONESIAN = 1;
constexpr const char* FIRST_STAGE_TAG = "   [ stage cemen ]";
const engine::Vec2 DOT_AT(0, 8);
const engine::Size DOT_SIZE(16, 16);
const engine::Color4B GIFT_BACKDROP(0, 0, 0, 204);
constexpr int TEXT_GUN_GIFT = 5;
constexpr const char* GUN = "gun";
// The back button on screen sends this code too, so both ways back run through onKeyDown.
constexpr int BACK_KEY = static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK);

void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

}  // namespace

// Both progress fields start from the same stored value. updateProgress later refreshes
// currentProgress_ alone, while addExtraLevel judges its locks by progress_.
LevelStage::LevelStage(int stageId)
    : stageId_(stageId), progress_(GData::getInstance()->getStageProgress(stageId)), currentProgress_(progress_) {
    setName("LevelStage" + Util::to_string(stageId));
}

// Undoes installScrolling. A listener with a fixed priority isn't tied to a node's life, and its
// lambdas hold this object, so it has to be unregistered by hand. When the director is already
// gone that step is skipped, but the reference taken by retain is still given back.
LevelStage::~LevelStage() {
    if (touchListener_ == nullptr) return;
    if (engine::Director::peekInstance() != nullptr) getEventDispatcher()->removeEventListener(touchListener_);
    touchListener_->release();
}

void LevelStage::build() {
    const float W = getWidth();
    const float H = getHeight();
    // An id outside 1 to 7 must not index LOOKS; such a stage gets a black background and no
    // title.
    const bool known = stageId_ >= 1 && stageId_ <= STAGES;
    const engine::Color4B colour = known ? LOOKS[stageId_ - 1].colour : engine::Color4B(0, 0, 0, 255);
    std::string title = known ? Lang::getInstance()->getText(LOOKS[stageId_ - 1].title) : "";

    background_ = engine::LayerColor::create(colour);
    addChild(background_);
    tmx_ = mapFile(stageId_);
    loadTMX();
    if (map_ != nullptr) {
        // For a scrolling map the colour has to reach as far as the camera can travel, not just
        // across the window.
        background_->setContentSize(engine::Size(mapWidth(), H));
        // Centres the map vertically: 600 high in a window of 640 it starts at 20, and a higher
        // map is cropped equally at top and bottom.
        map_->setPositionY((H - map_->getContentSize().height) / 2);
    } else {
        background_->setContentSize(engine::Size(W, H));
    }

    engine::Sprite* gradient = Picture::file("images/grad1.png", GRADIENT_SIZE);
    gradient->setAnchorPoint(engine::Vec2(0, 1));
    // Stretches the strip to the window's width; a window 1200 wide gives 1200 / 960 = 1.25.
    gradient->setScaleX(W / gradient->getContentSize().width);
    gradient->setPosition(0, H);
    addOverlayChild(gradient);

    backButton_ = engine::ui::Button::create("images/map_back_btn.png");
    backButton_->setAnchorPoint(engine::Vec2(0, 1));
    backButton_->setPosition(engine::Vec2(BUTTON_MARGIN, H - BUTTON_MARGIN));
    backButton_->addClickEventListener([this](engine::Ref*) { onKeyDown(BACK_KEY); });
    addOverlayChild(backButton_);
    if (!title.empty()) {
        engine::Sprite* separator = Picture::file("images/h_separator.png", SEPARATOR_SIZE);
        separator->setPosition(backButton_->getPosition() + SEPARATOR_OFFSET);
        addOverlayChild(separator);
        if (Lang::getInstance()->getLang() == INDONESIAN && stageId_ == 1) title += FIRST_STAGE_TAG;
        engine::Label* label = engine::Label::createWithTTF(title, "fonts/Loosey Sans.otf", TITLE_FONT);
        label->setTextColor(TITLE_COLOUR);
        label->enableOutline(TITLE_OUTLINE, TITLE_OUTLINE_WIDTH);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(separator->getPosition() + TITLE_OFFSET);
        label->setName("title");
        addOverlayChild(label);
    }
    menuButton_ = engine::ui::Button::create("images/menu_btn.png");
    menuButton_->setAnchorPoint(engine::Vec2(1, 1));
    menuButton_->setPosition(engine::Vec2(W - BUTTON_MARGIN, H - BUTTON_MARGIN));
    menuButton_->addClickEventListener([this](engine::Ref*) { showMapMenu(); });
    addOverlayChild(menuButton_);
    CoinCounter* coins = CoinCounter::create();
    coins->setPosition(menuButton_->getPosition() + COIN_COUNTER_OFFSET);
    coins->setCount(GData::getInstance()->getTotalCoins());
    addOverlayChild(coins);

    // Has to follow loadTMX, which creates the icons this call shows or hides.
    showBonusIcons();
}

// Bonus levels open once the player's overall progress is past this stage: on stage 2 the highest
// stage must be 3 or more. The map also needs a "bonus" tile layer; without one the icons stay
// hidden. Hidden icons get no callback, and shown ones not yet cleared are highlighted.
void LevelStage::showBonusIcons() {
    int highest = 0;
    GData::getInstance()->getPlayProgress(&highest, nullptr);
    const bool shown = map_ != nullptr && map_->getLayer("bonus") != nullptr && highest > stageId_;
    if (map_ != nullptr && map_->getLayer("bonus") != nullptr) setLayerVisible("bonus", shown);
    for (LevelStageIconBonus* icon : bonusIcons_) {
        icon->setVisible(shown);
        if (!shown) continue;
        icon->setCallback([this, icon](engine::Node*, int, int) { onLevelBonusClicked(icon); });
        if (!GData::getInstance()->isBonusLevelCleared(stageId_, icon->getID())) icon->setHilite();
    }
}

void LevelStage::loadTMX() {
    // A map the content lacks or cannot read makes no screen and stores no
    // level count: a count of 0 would read as a completed stage.
    if (!MapFile::isAvailable(tmx_)) return;
    map_ = engine::TMXTiledMap::create("tiled/" + tmx_);
    addChild(map_);
    // Decides between scrolling and a fixed, centred map. A fixed one leaves touchListener_ null,
    // which is how update and isClickDragged tell the two apart.
    if (mapWidth() > getWidth()) {
        installScrolling();
    } else {
        map_->setPositionX((getWidth() - mapWidth()) / 2);
    }
    if (const engine::TMXObjectGroup* levels = map_->getObjectGroup("levels")) {
        for (const engine::Value& value : levels->getObjects()) addLevelIcon(value.asValueMap());
    }
    if (const engine::TMXObjectGroup* objects = map_->getObjectGroup("objects")) {
        for (const engine::Value& value : objects->getObjects()) createObject(value.asValueMap());
    }
    // Needs both object groups loaded, because a gift among the objects can hold back a level from
    // the first group.
    updateProgress();
    // Counts the icons of the "levels" group; extra levels and bonuses don't add to it.
    GData::getInstance()->setStageNumLevels(stageId_, numLevels_);
}

std::string LevelStage::mapFile(int stageId) { return "stage" + Util::to_string(stageId) + ".tmx"; }

float LevelStage::mapWidth() const { return map_ != nullptr ? map_->getContentSize().width : 0; }

// Adds one numbered level from a map object. Its id is compared with the stage progress in
// updateProgress, so the ids have to follow the order of play.
void LevelStage::addLevelIcon(const engine::ValueMap& object) {
    const int id = MapValues::integer(object, "id");
    LevelStageIcon* icon = LevelStageIcon::create(id, "");
    icon->setPosition(MapValues::centre(object));
    icon->setTag(id);
    map_->addChild(icon, ICON_Z);
    if (MapValues::flag(object, "boss")) {
        icon->setBoss();
        icon->setTMX(MapValues::text(object, "tmx"));
    }
    // The normal icon is hidden but still created, listed and counted, so the level keeps its id
    // and its place in the level count. The button carries the same id as its tag for
    // updateProgress.
    if (MapValues::flag(object, "coming_soon")) {
        icon->setVisible(false);
        comingSoon_ = engine::ui::Button::create("images/comingsoon_btn.png", "images/comingsoon_btn_down.png");
        comingSoon_->setPosition(icon->getPosition());
        comingSoon_->setTag(id);
        comingSoon_->setSwallowTouches(false);
        comingSoon_->addClickEventListener([this](engine::Ref*) { call(StageScreenEvent::COMING_SOON, -1); });
        map_->addChild(comingSoon_, ICON_Z);
    }
    icon->setCallback([this, icon](engine::Node*, int, int) { onLevelClicked(icon); });
    icons_.push_back(icon);
    ++numLevels_;
}

// Handles one entry of the "objects" group by its name; other names add nothing. The gift test
// comes first and needs level_id, which ties the gift to a level, and a gift already taken isn't
// created again.
void LevelStage::createObject(const engine::ValueMap& properties) {
    const int levelId = MapValues::integer(properties, "level_id");
    const std::string name = MapValues::text(properties, "name");
    const engine::Vec2 centre = MapValues::centre(properties);
    if (!GData::getInstance()->isStageGiftTaken(stageId_, levelId)) addGift(name, centre, levelId);
    if (name == "extra_level") {
        addExtraLevel(properties);
    } else if (name == "bonus") {
        LevelStageIconBonus* icon = LevelStageIconBonus::create(MapValues::text(properties, "tmx"), levelId);
        icon->setPosition(centre);
        icon->setTag(levelId);
        map_->addChild(icon, ICON_Z);
        bonusIcons_.push_back(icon);
    }
}

// Extra levels play from their own map file and aren't put in icons_, so updateProgress neither
// locks nor highlights them and their lock is settled here.
void LevelStage::addExtraLevel(const engine::ValueMap& object) {
    const int levelId = MapValues::integer(object, "level_id");
    LevelStageIcon* icon = LevelStageIcon::create(levelId, " ");
    icon->setPosition(MapValues::centre(object));
    icon->setTag(levelId);
    icon->setTMX(MapValues::text(object, "tmx"));
    engine::Sprite* dot = Picture::file("images/level_icon_dot.png", DOT_SIZE);
    dot->setPosition(DOT_AT);
    icon->addChild(dot);
    map_->addChild(icon, ICON_Z);
    // Opens once progress has gone past the named level: with after_id 4, a progress of 4 still
    // locks it and 5 opens it.
    if (MapValues::integer(object, "after_id") >= progress_) {
        icon->setLock();
        dot->setVisible(false);
    }
    icon->setCallback([this, icon](engine::Node*, int, int) {
        selectedTMX_ = icon->getTMX();
        call(StageScreenEvent::PLAY_SELECTED_FREE, -1);
    });
}

void LevelStage::addGift(const std::string& name, const engine::Vec2& at, int levelId) {
    if (name != GUN) return;
    engine::ui::Button* gift = engine::ui::Button::create("images/stage_gift.png", "images/stage_gift_down.png",
                                                          "images/stage_gift_disable.png");
    gift->setName(name);
    gift->setPosition(at);
    gift->setTag(levelId);
    // The touch is passed on, so a press that starts on the gift can still drag the map.
    // isClickDragged then tells the drag from a click.
    gift->setSwallowTouches(false);
    gift->addClickEventListener([this, gift](engine::Ref*) {
        if (!isClickDragged()) onGiftOpen(gift->getName(), gift->getTag());
    });
    map_->addChild(gift, ICON_Z);
    gifts_.push_back(gift);
}

// Sorts everything on the map by the stored progress P, the next level to play. With P = 4, level
// 5 is locked and level 4 highlighted, while levels 1 to 3 are left as they were created. If a
// gift tagged 3 is still there, the gift is highlighted and level 4 locked instead.
void LevelStage::updateProgress() {
    const int P = GData::getInstance()->getStageProgress(stageId_);
    currentProgress_ = P;
    engine::ui::Button* marked = nullptr;
    // Runs before the icons, whose lock depends on the gift found here. A gift tagged with level n
    // can be opened once progress is past n.
    for (engine::ui::Button* gift : gifts_) {
        if (gift->getTag() >= P) {
            gift->setEnabled(false);
        } else if (gift->getTag() == P - 1) {
            hiliteButton(gift);
            marked = gift;
        }
    }
    for (LevelStageIcon* icon : icons_) {
        if (icon->getID() > P) {
            icon->setLock();
        } else if (icon->getID() == P) {
            // An untaken gift before the next level is opened first.
            if (marked != nullptr && marked->getTag() + 1 == icon->getID()) {
                icon->setLock();
            } else {
                hiliteButton(icon);
            }
        }
    }
    // The button follows the level it stands in for: disabled while that level is ahead, enabled
    // when it is next.
    if (comingSoon_ != nullptr) {
        if (comingSoon_->getTag() > P) {
            comingSoon_->setEnabled(false);
        } else if (comingSoon_->getTag() == P) {
            comingSoon_->setEnabled(true);
        }
    }
}

LevelStageIcon* LevelStage::getLevelIcon(int id) const {
    for (LevelStageIcon* icon : icons_) {
        if (icon->getID() == id) return icon;
    }
    return nullptr;
}

// Puts a new marker on the button and scrolls to it. Earlier markers aren't removed, so a repeated
// call for the same button would stack them.
void LevelStage::hiliteButton(engine::Node* node) {
    if (map_ == nullptr) return;
    LevelStageHilite* marker = LevelStageHilite::create();
    marker->setPosition(node->getPosition());
    map_->addChild(marker, HILITE_Z);
    // Adding the map's own x turns the button's place into a view position, and half the view's
    // width centres it. A button at 1500 in a view 960 wide asks for a left edge of 1020, which
    // scrollTo cuts to 840 on a map 1800 wide.
    scrollTo(map_->getPositionX() + node->getPositionX() - getCamera()->getWidth() / 2);
}

// The view moves against the finger: dragging 30 to the right lowers the camera's left edge by 30,
// so the map follows the touch.
void LevelStage::moveMap(float dx) { scrollTo(getCamera()->getLeft() - dx); }

// Moves the view's left edge, held within a map wider than the view. Both drags and glides end
// here, so neither runs past the map's ends.
void LevelStage::scrollTo(float left) {
    CamController* camera = getCamera();
    const float width = camera->getWidth();
    if (left < 0) {
        left = 0;
    } else if (left + width > mapWidth()) {
        left = mapWidth() - width;
    }
    // lookAt takes the centre of the view, hence the half width. The vertical centre is passed
    // back as it was.
    camera->lookAt(left + width / 2, (camera->getBottom() + camera->getTop()) / 2);
}

void LevelStage::installScrolling() {
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(false);
    touchListener_->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // This listener isn't bound to a scene's nodes, so it has to decline touches itself while
        // another scene is running.
        if (engine::Director::getInstance()->getRunningScene() != this) return false;
        dragging_ = true;
        touchStartX_ = (getCamera()->getLeft() + getCamera()->getRight()) / 2;
        // The drag speed is measured from here: the map may have moved since
        // the last drag (the marker's scroll, a glide), and a press ended
        // before any frame of dragging must not fling the view.
        lastLeft_ = getCamera()->getLeft();
        velocity_ = 0;
        return true;
    };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { moveMap(touch->getDelta().x); };
    touchListener_->onTouchEnded = [this](engine::Touch*, engine::Event*) { dragging_ = false; };
    // A cancelled touch ends the drag as well; otherwise dragging_ would stay set and the glide
    // would never start.
    touchListener_->onTouchCancelled = [this](engine::Touch*, engine::Event*) { dragging_ = false; };
    // Ahead of every node's listener: buttons and touch areas on the map may
    // swallow their touches, and a click's drag filter needs each touch's start.
    touchListener_->retain();
    getEventDispatcher()->addEventListenerWithFixedPriority(touchListener_, SCROLL_PRIORITY);
}

// Judges a drag by how far the view has moved since the touch began, not by the finger:
// touchStartX_ holds the view's centre. A pull against the map's end moves nothing and still
// counts as a click.
bool LevelStage::isClickDragged() const {
    // A map no wider than the window never scrolls, so no click is a drag.
    if (touchListener_ == nullptr) return false;
    const float centre = (getCamera()->getLeft() + getCamera()->getRight()) / 2;
    return std::abs(centre - touchStartX_) > DRAG_LIMIT;
}

void LevelStage::update(float dt) {
    StageGame::update(dt);
    // A step of zero time would divide by zero in the speed below.
    if (touchListener_ == nullptr || dt <= 0) return;
    const float left = getCamera()->getLeft();
    if (dragging_) {
        // The camera's speed in px/s, taken anew each frame: from 100 to 110 in 0.02 s gives 500.
        // The last value before release starts the glide.
        velocity_ = (left - lastLeft_) / dt;
        lastLeft_ = left;
    } else if (velocity_ != 0) {
        velocity_ *= GLIDE_KEEP;
        // moveMap subtracts its argument, so the minus sign keeps the view gliding the way it was
        // dragged.
        moveMap(-velocity_ * dt);
    }
}

void LevelStage::setLayerVisible(const std::string& name, bool visible) {
    if (map_ == nullptr) return;
    if (engine::TMXLayer* layer = map_->getLayer(name)) layer->setVisible(visible);
}

void LevelStage::onLevelClicked(LevelStageIcon* icon) {
    if (isClickDragged()) return;
    playSound("button");
    // Shuts off the icon's button before the report, so a second tap can't ask for the level
    // again.
    icon->getButton()->setTouchEnabled(false);
    if (icon->isBoss()) {
        // Set ahead of the call, because the event carries just the level id and the receiver
        // needs the map file as well.
        selectedTMX_ = icon->getTMX();
        call(StageScreenEvent::PLAY_SELECTED, icon->getID());
    } else {
        call(StageScreenEvent::PLAY_LEVEL, icon->getID());
    }
}

void LevelStage::onLevelBonusClicked(LevelStageIconBonus* icon) {
    if (isClickDragged()) return;
    selectedTMX_ = icon->getTMX();
    call(StageScreenEvent::CHALLENGE, icon->getID());
}

void LevelStage::onGiftOpen(const std::string& name, int levelId) {
    playSound("button");
    call(StageScreenEvent::STOP_MUSIC, -1);
    // The dialog pointer serves as the open flag, so another tap on the gift doesn't stack a
    // second dialog.
    if (name != GUN || giftDialog_ != nullptr) return;
    giftBlock_ = LayerBlock::create(GIFT_BACKDROP);
    if (giftBlock_ != nullptr) addOverlayChild(giftBlock_);
    giftDialog_ = GiftDialog::create(Lang::getInstance()->getText(TEXT_GUN_GIFT), "images/items_water_gun_big.png");
    giftDialog_->setPosition(getWidth() / 2, getHeight() / 2);
    // The name and level are copied into the callback, since it runs long after this call's
    // arguments are gone.
    giftDialog_->setCallback([this, name, levelId](engine::Node*, int code, int) {
        if (code == GiftDialog::CODE_SHOWN) {
            // The effect is optional: if its file can't be loaded the cheer still plays.
            if (engine::ParticleSystemQuad* effect = engine::ParticleSystemQuad::create("particles/gift.plist")) {
                effect->setPosition(getWidth() / 2, getHeight() / 2);
                addOverlayChild(effect);
            }
            playSound("cheers.ogg");
        } else if (code == GiftDialog::CODE_OK) {
            playSound("button");
            onGiftTaken(name, levelId);
        }
    });
    addOverlayChild(giftDialog_);
}

// Marks the gift as taken under this stage and level, the pair createObject checks, so it isn't
// offered again when the screen is next built. For the gun it then adds the weapon before asking
// for the tutorial, which can thus count on the player having it.
void LevelStage::onGiftTaken(const std::string& name, int levelId) {
    GData::getInstance()->setStageGiftTaken(stageId_, levelId);
    if (name != GUN) return;
    GData::getInstance()->addWeapon(Weapon::WATER_GUN);
    call(StageScreenEvent::GUN_TUTORIAL, -1);
}

void LevelStage::showMapMenu() {
    if (mapMenu_ != nullptr) return;
    playSound("button");
    mapMenu_ = MapMenu::create(getWidth(), getHeight());
    mapMenu_->setCallback([this](engine::Node*, int code, int) {
        if (code == MapMenuEvent::CLOSE) {
            hideMapmenu();
        } else if (code == MapMenuEvent::REWARDED_VIDEO) {
            // Set before the request, so that an immediate answer finds it. onRewarded ignores any
            // report without it.
            rewardedVideo_ = true;
            call(StageScreenEvent::REWARDED_VIDEO, -1);
        }
    });
    addOverlayChild(mapMenu_);
}

// The menu decides for itself: a false answer from onBack keeps it open, and true lets it be
// removed. Clearing the pointer allows showMapMenu to open a new one.
void LevelStage::hideMapmenu() {
    if (mapMenu_ == nullptr || !mapMenu_->onBack()) return;
    playSound("button");
    removeLater(mapMenu_);
    mapMenu_ = nullptr;
}

// Back closes one thing at a time: an open menu takes the key, even if it then stays open, and the
// stage is left just when there is none.
void LevelStage::onKeyDown(int keyCode) {
    if (keyCode != BACK_KEY) return;
    if (mapMenu_ != nullptr) {
        hideMapmenu();
        return;
    }
    call(StageScreenEvent::BACK, -1);
    playSound("button");
}

void LevelStage::onRewarded() {
    if (!rewardedVideo_) return;
    // Cleared before paying, so one request fills the battery once even if the video is reported
    // twice.
    rewardedVideo_ = false;
    refillRobotBattery();
    Kerno::EventTracker::getInstance()->trackEvent("rewarded_magneta_battery", 1);
    playSound("abs-double_coins.ogg");
    call(StageScreenEvent::SAVE, -1);
    if (mapMenu_ != nullptr) mapMenu_->onBack();
}

// Rebuilds the "type,value" list with the robot's value set to full and the other records' values
// carried over. A record without a value counts as 0, so "3" comes back as "3,0" unless it is the
// robot's.
void LevelStage::refillRobotBattery() {
    GData* data = GData::getInstance();
    std::string list;
    for (const std::string& record : Util::split(data->getEquipments(), "|")) {
        const std::vector<std::string> fields = Util::split(record, ",");
        const int type = fields.empty() ? 0 : Util::parseInt(fields[0]);
        float value = fields.size() < 2 ? 0 : Util::parseFloat(fields[1]);
        if (type == Equipment::TYPE_ROBOT_MAGNETA) value = ROBOT_FULL_CHARGE;
        std::ostringstream text;
        text << type << "," << value;
        if (!list.empty()) list += "|";
        list += text.str();
    }
    data->setEquipment(list);
}
