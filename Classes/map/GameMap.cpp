// The world map's build, its places, its top bar, the side menu and the
// coming-soon notice. The rewards are in GameMapRewards.cpp, the
// colosseum's rise and the frame step in GameMapColosseum.cpp.
//
// Build order matters: the places are enabled before they are highlighted
// (a highlight enables its place too), and the colosseum's rise switches
// every highlight off before it starts.
#include "Classes/map/GameMap.h"

#include <string>

#include "Classes/app/MapFile.h"
#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/map/GameMapButton.h"
#include "Classes/map/GameMapComingSoon.h"
#include "Classes/map/GameMapEvent.h"
#include "Classes/map/LevelStage.h"
#include "Classes/map/MapMenu.h"
#include "Classes/map/MapMenuEvent.h"
#include "Classes/map/MapRecord.h"
#include "Classes/map/MissionData.h"
#include "Classes/ui/CoinCounter.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/LayerBlock.h"

// Static, so it outlives any one map: a newly built map reads it in placeHeroMarker to put the
// hero back at the place clicked last.
int GameMap::lastButtonId = -1;

namespace {

const engine::Color4B SEA(23, 128, 189, 255);
const engine::Color4B LABEL_TEXT(240, 234, 105, 255);
const engine::Color4B LABEL_OUTLINE(47, 45, 3, 255);
const engine::Color4B LABEL_SHADOW(0, 0, 0, 136);
const engine::Size TOP_BUTTON_BOX(64, 64);
const engine::Size MARKER_BOX(40, 48);

/// What a click on each place does: the map it selects (else the code and
/// param it sends) and its label's text id (0 for none).
struct Place {
    const char* map;
    int code;
    int param;
    int labelText;
};

// The index is the place id from the tile map's "buttons" objects, so the order of the rows must
// not change. Id 2, for example, has no map and sends STAGE with param 1, and its label is text
// 36.
constexpr Place PLACES[] = {
    {"village.tmx", GameMapEvent::PLAY_MAP, -1, 32},
    {"south_house.tmx", GameMapEvent::PLAY_MAP, -1, 0},
    {nullptr, GameMapEvent::STAGE, 1, 36},
    {nullptr, GameMapEvent::MARKET, -1, 0},
    {"tower1.tmx", GameMapEvent::PLAY_MAP, -1, 0},
    {nullptr, GameMapEvent::STAGE, 2, 38},
    {"tower2.tmx", GameMapEvent::PLAY_MAP, -1, 0},
    {"north_village.tmx", GameMapEvent::PLAY_MAP, -1, 0},
    {nullptr, GameMapEvent::STAGE, 3, 55},
    {nullptr, GameMapEvent::STAGE, 4, 71},
    {nullptr, GameMapEvent::STAGE, 5, 82},
    {"tower3.tmx", GameMapEvent::PLAY_MAP, -1, 0},
    {"mysterious_forrest.tmx", GameMapEvent::PLAY_MAP, -1, 83},
    {nullptr, GameMapEvent::STAGE, 6, 86},
    {nullptr, GameMapEvent::STAGE, 7, 87},
    {"colosseum.tmx", GameMapEvent::PLAY_MAP, -1, 94},
    {nullptr, GameMapEvent::MINIGAMES, -1, 0},
};
// enableButtonId and onButtonClick check an id against PLACE_COUNT and then index PLACES, so a
// table of another length would be read past its end or leave ids without a row.
static_assert(sizeof(PLACES) / sizeof(PLACES[0]) == GameMap::PLACE_COUNT);

/// The north village before its house's dream was seen.
constexpr const char* NORTH_VILLAGE_DREAM = "north_village_dr.tmx";

/// The phase that waits for a stage, the stage, and the mission the step opens (0 none).
struct PhaseStep {
    int phase;
    int stage;
    int mission;
};

// Phases without a row (0, 1, 4, 8, 9 and 12) are not advanced by the map. With phase 5 saved and
// stage 3 complete, the phase becomes 6 and mission 10 is added.
constexpr PhaseStep PHASE_STEPS[] = {
    {2, 1, 0}, {3, 2, 0}, {5, 3, 10}, {6, 4, 0}, {7, 5, 0}, {10, 6, 0}, {11, 7, 0},
};

constexpr int MISSION_SHOP = 8;
constexpr int MISSION_STAGE_5 = 12;
constexpr int MISSION_RAFT_DONE = 15;
constexpr int MISSION_COLOSSEUM = 16;

/// Highlighted places and the road number of each phase 0 to 13.
struct PhaseLook {
    std::vector<int> places;
    int road;
};

// The index is not checked here, so u must lie in 0 to LAST_PHASE; the constructor clamps it.
// Phases 11 and 12 share road 11, and phase 13 highlights nothing.
const PhaseLook& phaseLook(int u) {
    static const PhaseLook LOOKS[] = {
        {{0}, 0},  {{0, 1}, 1}, {{2}, 2},  {{4, 5}, 3}, {{7}, 4},   {{6, 8}, 5}, {{9}, 6},
        {{10}, 7}, {{11}, 8},   {{12}, 9}, {{13}, 10},  {{14}, 11}, {{15}, 11},  {{}, 13},
    };
    static_assert(sizeof(LOOKS) / sizeof(LOOKS[0]) == GameMap::LAST_PHASE + 1);
    return LOOKS[u];
}

void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

/// Opens the mission unless it is open (a completed one stays closed).
void openMission(int id) {
    MissionData* missions = MissionData::getInstance();
    if (missions->get(id)) return;
    missions->add(id);
    missions->save();
}

// Does nothing unless the mission is open. enablePlaces calls this on every build from the phase
// concerned on, and since the first call removes the mission, later builds do not record it as
// completed again.
void completeMission(int id) {
    MissionData* missions = MissionData::getInstance();
    if (!missions->get(id)) return;
    GData::getInstance()->addMissionCompleted(id);
    missions->remove(id);
    missions->save();
}

}  // namespace

GameMap::GameMap() {
    setName("GameMap");
    const float w = getWidth(), h = getHeight();
    engine::LayerColor* sea = engine::LayerColor::create(SEA, w, h);
    addChild(sea);
    // Fills buttons_ and creates comingSoonButton_, so it has to run before the places are enabled
    // and highlighted and before the marker and the gem hint look up their buttons.
    loadTMX();

    backButton_ = engine::ui::Button::create("images/map_back_btn.png");
    backButton_->setName("back");
    backButton_->setAnchorPoint(engine::Vec2(0, 1));
    backButton_->setPosition(engine::Vec2(MARGIN, h - MARGIN));
    // Sends the same key code as the back key, so the button also closes an open widget first and
    // reports TITLE only when none is open.
    backButton_->addClickEventListener(
        [this](engine::Ref*) { onKeyDown(static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)); });
    addOverlayChild(backButton_);

    menuButton_ = engine::ui::Button::create("images/menu_btn.png");
    menuButton_->setName("menu");
    menuButton_->setAnchorPoint(engine::Vec2(1, 1));
    menuButton_->setPosition(engine::Vec2(w - MARGIN, h - MARGIN));
    menuButton_->addClickEventListener([this](engine::Ref*) { showMapMenu(); });
    addOverlayChild(menuButton_);

    GData* data = GData::getInstance();
    coinCounter_ = CoinCounter::create();
    // Measured from the menu button's top right corner. In an 800 x 480 view that corner is at
    // (790, 470), which puts the counter at (660, 448).
    coinCounter_->setPosition(menuButton_->getPosition() + engine::Vec2(COIN_COUNTER_DX, COIN_COUNTER_DY));
    coinCounter_->setCount(data->getTotalCoins());
    addOverlayChild(coinCounter_);

    // Runs before the phase is read, so a stage finished since the last build shows its new place
    // and road at once.
    advancePhase();
    const int p = data->getPhase();
    // Limits the phase to the range of the look table: -1 gives 0, 12 stays 12, and 13 or 20 gives
    // 13.
    const int u = p > COLOSSEUM_PHASE ? LAST_PHASE : std::max(0, p);
    enablePlaces(u);
    // loadTMX has hidden the road layers, so the one layer shown here is the only road visible.
    showRoad(highlightPlaces(u));
    placeHeroMarker();
    if (p >= LAST_PHASE && comingSoonButton_) {
        comingSoonButton_->setVisible(true);
        comingSoonButton_->addClickEventListener([this](engine::Ref*) { showComingSoon(); });
    }
    // Phase 3 is also the one that enables the market (place 3). openMission leaves a mission that
    // is already open alone, so building the map again in this phase is harmless.
    if (u == 3) openMission(MISSION_SHOP);
    addFloatReward();
    addGemHint();
    // Set by enablePlaces when the saved marker is missing. In this case the intro music is not
    // started here.
    if (coloAnimPending_) {
        unHiliteAllButtons();
        startColoAnim();
    } else {
        playMusic();
    }
    // While the colosseum rises its end enables the place and adds the
    // label; doing it here as well would put a second label under it.
    if (coloAnimRunning_) return;
    // enablePlaces leaves the colosseum out and only sets coloOpen_, so this is where it gets its
    // label when no rise is running. Before phase 12 its tile layer is hidden instead.
    if (coloOpen_) {
        enableButtonId(PLACE_COLOSSEUM, 0);
    } else {
        setLayerVisible("colo", false);
    }
}

GameMap::~GameMap() = default;

void GameMap::playMusic() {
    if (MediaMap* media = MediaMap::getInstance()) Settings::introMusicID = media->playMusic(MUSIC, true);
}

// --- the tile map ------------------------------------------------------------------------------------

void GameMap::setLayerVisible(const std::string& name, bool visible) {
    // A name the tile map has no layer for is ignored, so a phase whose road layer is missing
    // simply shows no road.
    if (!tileMap_) return;
    if (engine::TMXLayer* layer = tileMap_->getLayer(name)) layer->setVisible(visible);
}

void GameMap::loadTMX() {
    tileMap_ = engine::TMXTiledMap::create(FILE_NAME);
    const engine::Size size = tileMap_->getContentSize();
    tileMap_->setPosition(getWidth() / 2 - size.width / 2, getHeight() / 2 - size.height / 2);
    addChild(tileMap_);
    setLayerVisible("buildings", false);
    // Taken after the map is centred, because object coordinates are relative to the map. If the
    // box starts at x = -100, an object at x = 200 with width 40 gets its button at 200 + 20 - 100
    // = 120.
    const engine::Rect box = tileMap_->getBoundingBox();

    if (const engine::TMXObjectGroup* group = tileMap_->getObjectGroup("buttons")) {
        for (const engine::Value& value : group->getObjects()) {
            const engine::ValueMap& object = value.asValueMap();
            // The object map is const, so a missing key cannot be read with operator[]; it yields
            // an empty Value instead.
            const auto read = [&object](const char* key) {
                const auto found = object.find(key);
                return found == object.end() ? engine::Value() : found->second;
            };
            const int id = read("id").asInt();
            const float w = read("width").asFloat(), h = read("height").asFloat();
            const std::string name = read("name").asString();
            // These two places get an empty picture name, for which GameMapButton makes a bare
            // touch area in place of a picture button.
            const bool drawnByTiles = id == PLACE_COLOSSEUM || id == PLACE_STAGE_4;
            GameMapButton* button = GameMapButton::create(drawnByTiles ? "" : "images/button_" + name + ".png", id);
            button->setName(name);
            button->setPosition(read("x").asFloat() + w / 2 + box.getMinX(),
                                read("y").asFloat() + h / 2 + box.getMinY());
            // The third argument is the id the button was created with, so one handler serves
            // every place.
            button->setCallback([this](engine::Node*, int, int arg) { onButtonClick(arg); });
            addChild(button);
            // Several objects may carry the same id, which is why enabling and highlighting walk
            // the whole list instead of stopping at the first match. The pointers stay valid
            // because the buttons are children of the map.
            buttons_.push_back(button);
        }
    }
    if (const engine::TMXObjectGroup* group = tileMap_->getObjectGroup("objects")) {
        const bool indonesian = Lang::getInstance()->getLang() == 1;
        for (const engine::Value& value : group->getObjects()) {
            const engine::ValueMap& object = value.asValueMap();
            const auto name = object.find("name");
            if (name == object.end() || name->second.asString() != "coming_soon") continue;
            const auto number = [&object](const char* key) {
                const auto found = object.find(key);
                return found == object.end() ? 0.0f : found->second.asFloat();
            };
            comingSoonButton_ = engine::ui::Button::create(
                indonesian ? "images/comingsoon_btn_id.png" : "images/comingsoon_btn.png",
                indonesian ? "images/comingsoon_btn_down_id.png" : "images/comingsoon_btn_down.png");
            comingSoonButton_->setName("coming_soon");
            comingSoonButton_->setPosition(engine::Vec2(number("x") + number("width") / 2 + box.getMinX(),
                                                        number("y") + number("height") / 2 + box.getMinY()));
            // Stays hidden until the constructor finds phase 13 or later; the click listener is
            // added there too.
            comingSoonButton_->setVisible(false);
            addChild(comingSoonButton_);
        }
    }
    for (engine::Node* child : tileMap_->getChildren()) {
        auto* layer = dynamic_cast<engine::TMXLayer*>(child);
        // rfind with position 0 can match only at the start of the name, so this tests for a
        // prefix: "road5" is hidden, "crossroad" would not be.
        if (layer && layer->getLayerName().rfind("road", 0) == 0) layer->setVisible(false);
    }
}

void GameMap::showRoad(int road) { setLayerVisible("road" + Util::to_string(road), true); }

// --- the story phase ---------------------------------------------------------------------------------

bool GameMap::isStageCompleted(int stage) {
    GData* data = GData::getInstance();
    // Progress has to pass the number of levels, not just reach it: with 8 levels, progress 8 is
    // still unfinished and 9 is complete.
    return data->getStageProgress(stage) > data->getStageNumLevels(stage);
}

// Moves at most one step per build, since it returns after the row that matches the phase read at
// the start. With phase 2 and stages 1 and 2 both complete, this build goes to 3 and the next one
// to 4.
void GameMap::advancePhase() {
    GData* data = GData::getInstance();
    const int phase = data->getPhase();
    for (const PhaseStep& step : PHASE_STEPS) {
        if (step.phase != phase) continue;
        if (!isStageCompleted(step.stage)) return;
        data->setPhase(phase + 1);
        if (step.mission != 0) {
            MissionData::getInstance()->add(step.mission);
            MissionData::getInstance()->save();
        }
        return;
    }
}

// The conditions add up, so each phase keeps the places of the earlier ones: u = 4 enables places
// 0 to 5, 7 and 16. Call it once per build, because each enableButtonId call adds another label to
// a place that has one.
void GameMap::enablePlaces(int u) {
    enableButtonId(0, 0);
    if (u >= 1) enableButtonId(1, 0);
    if (u >= 2) enableButtonId(2, 0);
    if (u >= 3) {
        for (int id : {3, 4, 5, 16}) enableButtonId(id, 0);
    }
    if (u >= 4) enableButtonId(7, 0);
    if (u >= 5) {
        enableButtonId(6, 0);
        enableButtonId(8, 0);
    }
    if (u >= 6) enableButtonId(PLACE_STAGE_4, STAGE_4_LABEL_OFFSET);
    if (u >= 7) enableButtonId(10, 0);
    if (u >= 8) enableButtonId(PLACE_TOWER_3, 0);
    if (u >= 9) enableButtonId(12, 0);
    if (u >= 10) {
        enableButtonId(13, 0);
        // Tower 3 was enabled just above but disappears from phase 10 on. It has no label text, so
        // no label is left standing alone.
        for (GameMapButton* button : buttons_) {
            if (button->getID() == PLACE_TOWER_3) button->setVisible(false);
        }
    }
    if (u >= 11) {
        enableButtonId(14, 0);
        completeMission(MISSION_RAFT_DONE);
    }
    if (u >= COLOSSEUM_PHASE) {
        completeMission(MISSION_COLOSSEUM);
        coloOpen_ = true;
        GData* data = GData::getInstance();
        // The marker is stored as soon as the rise is scheduled, not when it ends, so later builds
        // find it and show the colosseum standing without playing the rise again.
        if (data->getQuickInt(COLOSSEUM_KEY) != COLOSSEUM_SHOWN) {
            coloAnimPending_ = true;
            data->setQuickInt(COLOSSEUM_KEY, COLOSSEUM_SHOWN);
        }
    }
}

// The missions opened here are tied to one exact phase. The colosseum's opens at phase 11 and is
// completed by enablePlaces once phase 12 is reached.
int GameMap::highlightPlaces(int u) {
    const PhaseLook& look = phaseLook(u);
    for (int id : look.places) hiliteButtonId(id);
    if (u == 7) openMission(MISSION_STAGE_5);
    if (u == 11) openMission(MISSION_COLOSSEUM);
    return look.road;
}

void GameMap::enableButtonId(int id, float labelOffsetY) {
    // Keeps the lookup in PLACES within the table, as ids come from the tile map or from callers.
    if (id < 0 || id >= PLACE_COUNT) return;
    const int text = PLACES[id].labelText;
    for (GameMapButton* button : buttons_) {
        if (button->getID() != id) continue;
        button->setButtonEnable(true);
        // Goes on to the next button instead of returning, so that every button of a place without
        // a label is still enabled.
        if (text == 0) continue;
        engine::Label* label = engine::Label::createWithTTF(Lang::getInstance()->getText(text), FONT, LABEL_SIZE);
        label->setTextColor(LABEL_TEXT);
        label->enableOutline(LABEL_OUTLINE, 1);
        label->enableShadow(LABEL_SHADOW, engine::Size(0, -1), 1);
        // Centred below the button. At y = 300 and height 60 the label sits at 300 - 30 - 15 =
        // 255; with stage 4's offset of 70 it would sit at 325.
        label->setPosition(button->getPositionX(),
                           button->getPositionY() - button->getContentSize().height / 2 - LABEL_BELOW + labelOffsetY);
        addChild(label);
        labels_.emplace_back(id, label);
    }
}

void GameMap::hiliteButtonId(int id) {
    for (GameMapButton* button : buttons_) {
        if (button->getID() == id) button->setHilite(true);
    }
}

void GameMap::unHiliteAllButtons() {
    for (GameMapButton* button : buttons_) button->setHilite(false);
}

GameMapButton* GameMap::getButton(int id) const {
    for (GameMapButton* button : buttons_) {
        if (button->getID() == id) return button;
    }
    return nullptr;
}

engine::Node* GameMap::getLabel(int id) const {
    for (const auto& [place, label] : labels_) {
        if (place == id) return label;
    }
    return nullptr;
}

void GameMap::placeHeroMarker() {
    heroMarker_ = Picture::file("images/hero_loc.png", MARKER_BOX);
    // Anchored at the middle of its bottom edge, so the marker stands on a point 15 px above the
    // button's position.
    heroMarker_->setAnchorPoint(engine::Vec2(0.5f, 0));
    addChild(heroMarker_);
    // Before any click the hero stands at the village. If the place has no button, the marker
    // keeps its default position.
    if (GameMapButton* place = getButton(lastButtonId == -1 ? PLACE_VILLAGE : lastButtonId)) {
        heroMarker_->setPosition(place->getPosition() + engine::Vec2(0, MARKER_ABOVE));
    }
}

void GameMap::addGemHint() {
    if (!MissionData::getInstance()->get(GEM_HINT_MISSION)) return;
    GData* data = GData::getInstance();
    // No hint once the gem is installed or lies in the saved bag.
    if (data->isUGMarketGemInstalled(GEM_HINT_GEM) || haveItem(PickableItem::MARKET_GEM_3)) return;
    int stage = 0, level = 0;
    data->getPlayProgress(&stage, &level);
    // In stage 5 the hint shows from level 7 on whatever the failures. At level 6 or below it
    // needs more than 7 of them: 7 failures show nothing, 8 show it.
    if (stage != GEM_HINT_STAGE || (level <= GEM_HINT_LEVEL && data->getPlayFailedCount() <= GEM_HINT_FAILURES)) return;
    gemHint_ = Picture::frame("gem3.png", engine::Size(32, 32));
    gemHint_->setScale(GEM_HINT_SCALE);
    addChild(gemHint_);
    if (GameMapButton* north = getButton(PLACE_NORTH_VILLAGE)) {
        gemHint_->setPosition(north->getPosition() + engine::Vec2(GEM_HINT_DX, 0));
    }
}

bool GameMap::haveItem(int itemId) {
    // Records are separated by "|" and their fields by ",", and the first field is the item's
    // kind: "12,3|7,1" holds kinds 12 and 7. A record without a comma is taken whole, because
    // substr then runs to its end.
    for (const std::string& record : Util::split(GData::getInstance()->getItemData(), "|")) {
        const std::vector<std::string> kind = {record.substr(0, record.find(','))};
        if (MapRecord::intField(kind, 0, record) == itemId) return true;
    }
    return false;
}

// --- clicks and the back key -------------------------------------------------------------------------

void GameMap::onButtonClick(int id) {
    // While the colosseum rises, clicks are dropped without a sound and lastButtonId stays as it
    // was.
    if (coloAnimRunning_) return;
    playSound("button");
    if (id >= 0 && id < PLACE_COUNT) {
        const Place& place = PLACES[id];
        if (place.map) {
            // Stored before PLAY_MAP is reported, because the receiver reads the file name back
            // through getSelectedTMX.
            selectedTMX_ = place.map;
            // Until the house's dream has been seen, the north village opens its other map. The
            // swap comes before the availability test, so the test covers the file that would
            // really be played.
            if (id == PLACE_NORTH_VILLAGE && !GData::getInstance()->northHouseDreamed()) {
                selectedTMX_ = NORTH_VILLAGE_DREAM;
            }
            // A place whose map the content lacks is still being made.
            if (MapFile::isAvailable(selectedTMX_)) {
                call(GameMapEvent::PLAY_MAP, -1);
            } else {
                showComingSoon();
            }
        } else if (place.code == GameMapEvent::STAGE && !MapFile::isAvailable(LevelStage::mapFile(place.param))) {
            // A stage whose map cannot be read is not opened either.
            showComingSoon();
        } else {
            // Reached by stages whose map is available, and by the market and the minigames, which
            // have no map to test.
            call(place.code, place.param);
        }
    }
    // Also set when only the notice was shown, so the next map built puts the hero marker at this
    // place.
    lastButtonId = id;
}

// One press closes at most one widget, in the order side menu, notice, reward dialog. TITLE is
// reported only when none of the three is open.
void GameMap::onKeyDown(int keyCode) {
    if (keyCode != static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)) return;
    if (mapMenu_) {
        hideMapmenu();
    } else if (comingSoon_) {
        hideComingSoon();
    } else if (rewardDialog_) {
        hideRewardDialog();
    } else {
        playSound("button");
        call(GameMapEvent::TITLE, -1);
    }
}

// --- side menu -----------------------------------------------------------------------------------

void GameMap::showMapMenu() {
    if (mapMenu_) return;
    playSound("button");
    mapMenu_ = MapMenu::create(getWidth(), getHeight());
    addOverlayChild(mapMenu_);
    mapMenu_->setCallback([this](engine::Node*, int code, int) {
        switch (code) {
            case MapMenuEvent::CLOSE:
                hideMapmenu();
                break;
            case MapMenuEvent::REWARDED_VIDEO:
                // Set before the video is requested, so that onRewarded knows to grant the battery
                // when it finishes. The menu stays open meanwhile.
                pendingReward_ = REWARD_ROBOT_BATTERY;
                call(GameMapEvent::REWARDED_VIDEO, -1);
                break;
            case MapMenuEvent::BAG_CLOSED:
                call(GameMapEvent::SAVE, -1);
                break;
            default:
                break;
        }
    });
}

void GameMap::hideMapmenu() {
    // The menu may refuse to close: when its onBack returns false it stays, and neither the sound
    // nor the removal happens.
    if (!mapMenu_ || !mapMenu_->onBack()) return;
    playSound("button");
    // On CLOSE this runs inside the menu's own callback, so the menu is passed to removeLater
    // instead of being removed on the spot. Clearing the pointer right away lets showMapMenu build
    // a new one.
    removeLater(mapMenu_);
    mapMenu_ = nullptr;
}

// --- coming-soon notice ----------------------------------------------------------------------------

void GameMap::showComingSoon() {
    if (comingSoon_) return;
    // The music fades out over MUSIC_FADE seconds while the notice is up; hideComingSoon starts it
    // again.
    if (MediaMap* media = MediaMap::getInstance()) media->stopMusicFade(MUSIC, MUSIC_FADE);
    comingSoon_ = GameMapComingSoon::create(getWidth(), getHeight());
    addOverlayChild(comingSoon_);
    comingSoon_->setCallback([this](engine::Node*, int code, int) {
        if (code == GameMapComingSoon::CODE_RATE) {
            engine::Application::getInstance()->openURL(Settings::STORE_URL);
        } else if (code == GameMapComingSoon::CODE_BACK) {
            // hideComingSoon removes the notice immediately, which must not happen while the
            // notice's own callback is still running, so the call is left to the map's delayer. If
            // the back key closes the notice first, the delayed call finds a null pointer and does
            // nothing.
            mapDelayer_.addDelay(
                0, [this] { hideComingSoon(); }, -1);
        }
    });
}

void GameMap::hideComingSoon() {
    if (!comingSoon_) return;
    playMusic();
    playSound("button");
    comingSoon_->removeFromParentAndCleanup(true);
    comingSoon_ = nullptr;
}
