/*
 * Runs one raft ride from building the map to reporting its outcome. The constructor loads the
 * map, which creates the raft, the water and the zones, then ties them to the camera, the charge
 * meter and the tap button. During the ride a held tap charges a jump. A crash leads to failed
 * after a delay, and the finish leads to completed; both set STATE_OVER, which stops the world's
 * steps while the delayer still runs. Outcomes leave through report, which lets one through per
 * ride.
 */
#include "Classes/raft/LevelRaft.h"

#include <algorithm>

#include "Classes/app/Settings.h"
#include "Classes/data/Lang.h"
#include "Classes/objects/WaterAnim.h"
#include "Classes/objects/WaterAnimDeep.h"
#include "Classes/raft/Gauge.h"
#include "Classes/raft/HeroRaft.h"
#include "Classes/raft/RaftEvent.h"
#include "Classes/raft/Splash.h"
#include "Classes/raft/SplashPool.h"
#include "Classes/raft/Water.h"
#include "Classes/ui/DialogBox.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/InvButton.h"
#include "framework/ui/LayerBlock.h"

namespace {

constexpr int REPORT_PARAM = -1;

struct WaterTiles {
    int surface = 0;
    int deep = 0;
};

/// Local tile ids of the water surface and deep water by tileset picture (0 = none).
WaterTiles waterTilesOf(const std::string& image) {
    if (image == "tile_stage_1.png" || image == "tile_stage_2.png" || image == "tile_stage_3.png" ||
        image == "tile_stage_4.png")
        return {73, 87};
    if (image == "tile_stage_5.png") return {125, 0};
    if (image == "tile_stage_6.png") return {73, 0};
    if (image == "tile_village.png") return {139, 157};
    // An unlisted picture gives 0 for both, and editWaters then leaves the layer untouched.
    return {};
}

/// Length of the run of `gid` tiles starting at (column, row).
int runLength(const engine::TMXLayer* layer, int column, int row, uint32_t gid) {
    const int columns = static_cast<int>(layer->getLayerSize().width);
    // In a row of 10 columns with the gid in columns 3 to 6, a call at column 3 stops at 7 and
    // returns 4.
    int end = column;
    while (end < columns && layer->getTileGIDAt(end, row) == gid) ++end;
    return end - column;
}

/// A map object's centre and size, px.
struct Box {
    engine::Vec2 centre;
    engine::Size size;
};

Box boxOf(const engine::ValueMap& object) {
    auto number = [&object](const char* key) {
        auto it = object.find(key);
        // A missing key counts as 0, so an object without a size becomes a point.
        return it == object.end() ? 0.0f : it->second.asFloat();
    };
    const float w = number("width");
    const float h = number("height");
    // The map gives an edge where entities take a centre: x 100 with width 40 becomes 120.
    return {engine::Vec2(number("x") + w / 2, number("y") + h / 2), engine::Size(w, h)};
}

std::string nameOf(const engine::ValueMap& object) {
    auto it = object.find("name");
    return it == object.end() ? std::string() : it->second.asString();
}

// Makes the finish and speed-up areas: no gravity, so they stay where the map puts them, and no
// static collisions. onCollided recognises them by pointer.
Entity* makeZone(const Box& box) {
    auto* zone = new Entity();
    zone->setRect(box.size.width, box.size.height);
    zone->setPosition(box.centre);
    zone->setGravityRatio(0);
    zone->setStaticCollision(false);
    return zone;
}

}  // namespace

LevelRaft::LevelRaft() : splashPool_(std::make_unique<SplashPool>()) {
    setName("LevelRaft");
    const float w = getWidth();
    const float h = getHeight();
    auto* background = engine::Sprite::create(BACKGROUND);
    if (background) addBackground(background, true, false);

    if (LayerBlock* fade = LayerBlock::create(engine::Color4B(0, 0, 0, 255))) {
        addOverlayChild(fade);
        fade->runAction(engine::FadeOut::create(FADE_TIME));
    }

    loadTMX();
    // Has to follow loadTMX, which sets both pointers. The raft floats on the top edge of the
    // water rectangle as a flat level.
    if (raft_ && water_) raft_->setWaterLevel(water_->getTop());

    if (raft_) {
        getCamera()->lookAt(raft_->getPositionX() + CAMERA_AHEAD, raft_->getPositionY());
        getCamera()->followObject(raft_, CAMERA_AHEAD, 0);
    }
    if (water_) water_->setHero(raft_);
    splashPool_->prepare(SPLASH_DROPS);

    gauge_ = Gauge::create();
    addChild(gauge_);
    if (raft_) gauge_->setPosition(raft_->getPosition() + engine::Vec2(0, GAUGE_ABOVE));
    // Hidden until update finds a tap being held.
    gauge_->setVisible(false);

    state_ = STATE_RIDING;

    // The button is as large as the view, so a press or release anywhere in it reaches onTap.
    tapArea_ = InvButton::create(w, h, false);
    tapArea_->setPosition(engine::Vec2(w / 2, h / 2));
    tapArea_->setListener([this](int code) { onTap(code); });
    addOverlayChild(tapArea_);

    playMusic();
}

LevelRaft::~LevelRaft() {
    // Drops still out in the world go back first: the pool's creation
    // reference is the pool's, and the world must not give it up too.
    std::vector<Entity*> drops;
    // Drops are gathered first, because erasing from entities_ inside this loop would invalidate
    // it.
    for (Entity* e : entities_) {
        auto* drop = dynamic_cast<Splash*>(e);
        if (drop && splashPool_->isMade(drop)) drops.push_back(e);
    }
    for (Entity* drop : drops) {
        entities_.erase(std::find(entities_.begin(), entities_.end(), drop));
        // With both callbacks cleared, taking the drop out cannot call back into a world that is
        // being destroyed.
        drop->_setRemoveCallback(nullptr);
        drop->_setInternalCallback(nullptr);
        removeChild(drop, false);
    }
}

// Reads the map, swaps its water tiles for animated strips, then turns its objects into entities.
// Rectangles of the "static" group become solid ground; in the "object" group the name picks the
// role, and the first object of each name is the one used.
void LevelRaft::loadTMX() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(MAP_FILE);
    const std::string text = files->getStringFromFile(path);
    // The map's folder as the file utilities found it, so that its tileset
    // pictures resolve as those of a map loaded by name.
    const size_t slash = path.find_last_of('/');
    // A path of "res/maps/a.tmx" gives "res/maps"; one without a slash falls back to MAP_FOLDER.
    const std::string folder = slash == std::string::npos ? std::string(MAP_FOLDER) : path.substr(0, slash);
    map_ = engine::TMXTiledMap::createWithXML(text, folder);
    if (!map_->isLoaded()) engine::log("LevelRaft: the map %s could not be read", MAP_FILE);
    getStage()->addChild(map_, MAP_Z);
    const engine::Size& tiles = map_->getMapSize();
    const engine::Size& tile = map_->getTileSize();
    // The boundary is in pixels: 200 x 20 tiles of 32 px give 6400 x 640.
    getCamera()->setBoundary(engine::Rect(0, 0, tiles.width * tile.width, tiles.height * tile.height));

    // A copy: the strips join the map as children while it is walked.
    const std::vector<engine::Node*> children = map_->getChildren();
    for (engine::Node* child : children) {
        if (auto* layer = dynamic_cast<engine::TMXLayer*>(child)) editWaters(layer);
    }

    if (const engine::TMXObjectGroup* group = map_->getObjectGroup("static")) {
        for (const engine::Value& value : group->getObjects()) {
            const Box box = boxOf(value.asValueMap());
            auto* s = new Entity();
            s->setRect(box.size.width, box.size.height);
            s->setPosition(box.centre);
            addStatic(s);
        }
    }
    const engine::TMXObjectGroup* group = map_->getObjectGroup("object");
    if (!group) return;
    for (const engine::Value& value : group->getObjects()) {
        const engine::ValueMap& object = value.asValueMap();
        const std::string name = nameOf(object);
        const Box box = boxOf(object);
        if (name == "water") {
            if (water_) continue;
            water_ = new Water();
            water_->setRect(box.size.width, box.size.height);
            water_->setPosition(box.centre);
            addEntity(water_);
            // raft_ is read when the message arrives, not now, so the map may list the water
            // before the hero.
            water_->setCallback([this](Entity*, int code) {
                if (code != Water::SPRAY || !raft_) return;
                // Spray starts at a random point of a box at the raft's lower right corner, which
                // is its rear as it travels left.
                addSplash(engine::random(raft_->getRight() - SPRAY_WIDTH, raft_->getRight()),
                          engine::random(raft_->getBottom(), raft_->getBottom() + SPRAY_HEIGHT));
            });
        } else if (name == "hero") {
            if (raft_) continue;
            raft_ = new HeroRaft();
            raft_->setPosition(box.centre);
            addEntity(raft_);
            raft_->setCallback([this](Entity*, int code) { heroListener(code); });
        } else if (name == "finish") {
            if (finish_) continue;
            finish_ = makeZone(box);
            addEntity(finish_);
        } else if (name == "speed_up") {
            if (speedUp_) continue;
            speedUp_ = makeZone(box);
            addEntity(speedUp_);
        }
    }
    // A missing object leaves its pointer null and the ride is still built, which is why later
    // steps test these pointers.
    if (!raft_ || !water_ || !finish_) engine::log("LevelRaft: %s lacks its hero, water or finish", MAP_FILE);
}

// Replaces each horizontal run of water tiles by nodes as wide as the run. They join the layer's
// parent at the layer's own z order, so they are drawn at the depth the tiles had.
void LevelRaft::editWaters(engine::TMXLayer* layer) {
    if (!layer || !layer->getTileSet()) return;
    const engine::TMXTilesetInfo* tileset = layer->getTileSet();
    const WaterTiles local = waterTilesOf(tileset->getImageFileName());
    if (local.surface == 0 && local.deep == 0) return;
    engine::Node* parent = layer->getParent();
    if (!parent) return;
    // The layer stores global ids, so the tileset's first id is added: 1 + 73 = 74. A kind the
    // tileset lacks stays 0, and the loop skips gid 0 as an empty cell.
    const uint32_t surface = local.surface ? tileset->firstGid + local.surface : 0;
    const uint32_t deep = local.deep ? tileset->firstGid + local.deep : 0;
    const int rows = static_cast<int>(layer->getLayerSize().height);
    const int columns = static_cast<int>(layer->getLayerSize().width);
    const int mapRows = static_cast<int>(map_ ? map_->getMapSize().height : layer->getLayerSize().height);
    const engine::Size& tile = layer->getMapTileSize();
    const int z = layer->getLocalZOrder();

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns;) {
            const uint32_t gid = layer->getTileGIDAt(c, r);
            if (gid == 0 || (gid != surface && gid != deep)) {
                ++c;
                continue;
            }
            // The run is measured before its tiles are removed, since runLength reads them from
            // the layer.
            const int n = runLength(layer, c, r, gid);
            for (int k = c; k < c + n; ++k) layer->removeTileAt(k, r);
            // Rows count from the top while y grows upwards: with 20 rows of 32 px tiles, row 17
            // has its lower edge at (20 - 17 - 1) x 32 = 64.
            const engine::Vec2 corner(c * tile.width, (mapRows - r - 1) * tile.height);
            const float width = n * STRIP_TILE;
            if (gid == deep) {
                auto* band = new WaterAnimDeep(width);
                band->setPosition(corner);
                parent->addChild(band, z);
            } else {
                // A surface run gets two strips at the same corner: an unmasked one, then a masked
                // one added after it so that it draws on top.
                for (WaterAnim* strip : {new WaterAnim(width, SURFACE_BACK, "", SURFACE_BACK_SPEED),
                                         new WaterAnim(width, SURFACE_FRONT, STENCIL, SURFACE_FRONT_SPEED)}) {
                    strip->setPosition(corner);
                    parent->addChild(strip, z);
                    waterAnims_.push_back(strip);
                }
            }
            c += n;
        }
    }
}

void LevelRaft::update(float dt) {
    if (state_ == STATE_RIDING) {
        PlatformerWorld::update(dt);
        if (charging_) {
            // The charge grows with the time held and stops at 1, the full jump speed.
            charge_ = std::min(charge_ + CHARGE_RATE * dt, 1.0f);
            gauge_->setVisible(true);
            gauge_->setValue(charge_);
        } else {
            gauge_->setVisible(false);
        }
    } else if (state_ == STATE_OVER) {
        // The world is no longer stepped here, so without this call the success delay set in
        // completed would not run out.
        getDelayer()->updateOnPause(dt);
    }
    // Comes after the world step, so the meter sits above the raft's new position and not the last
    // one.
    if (raft_) gauge_->setPosition(raft_->getPosition() + engine::Vec2(0, GAUGE_ABOVE));
}

void LevelRaft::onTap(int code) {
    // A release that arrives after the ride has ended is dropped as well.
    if (state_ != STATE_RIDING) return;
    if (code == InvButton::PRESSED) {
        charge_ = 0;
        charging_ = true;
    } else if (code == InvButton::RELEASED) {
        charging_ = false;
        // The raft refuses the jump when it is too high above the water. The charge is spent
        // either way, as the next press starts again from 0.
        if (raft_) raft_->jump(charge_);
    }
}

void LevelRaft::onKeyDown(int keyCode) {
    // Works in any state, so the player need not crash first.
    if (keyCode == KEY_RETRY) report(RaftEvent::AGAIN);
}

void LevelRaft::onCollided(Entity* a, Entity* b) {
    if (!raft_ || (a != raft_ && b != raft_)) return;
    // The raft may come as either of the two, so the other entity is worked out before it is
    // compared with the zones.
    Entity* other = a == raft_ ? b : a;
    if (other == finish_ && finish_) {
        completed();
    } else if (other == speedUp_ && speedUp_) {
        raft_->setSpeedLimit(SPEED_UP_LIMIT);
        // The zone leaves the world and its pointer is cleared, so the limit changes once and no
        // later contact is compared with a removed entity.
        removeEntity(speedUp_, true);
        speedUp_ = nullptr;
    }
}

void LevelRaft::heroListener(int code) {
    if (code != HERO_CRASHED) return;
    // The view stays where the crash happened while the wreck falls on.
    getCamera()->followObject(nullptr);
    addPiece(HAT_PICTURE, raft_->getPosition() + HAT_OFFSET, HAT_SPEED, HAT_SPIN_MIN, HAT_SPIN_MAX);
    addPiece(WRECK_PICTURE, raft_->getPosition() + WRECK_OFFSET, WRECK_SPEED, WRECK_SPIN_MIN, WRECK_SPIN_MAX);
    // state_ remains STATE_RIDING during this delay, so the world keeps moving and the wreck and
    // its pieces are seen falling before the dialog opens.
    getDelayer()->addDelay(
        FAIL_DELAY, [this] { failed(); }, -1);
    gauge_->setVisible(false);
    playSound("hit");
    if (water_) water_->setHero(nullptr);
}

// Throws a loose picture into the world with a given speed and a random spin. Static collisions
// are off, so it falls through the ground; if the picture cannot be loaded, the piece moves
// without a look.
void LevelRaft::addPiece(const char* picture, const engine::Vec2& at, const engine::Vec2& v, int spinMin, int spinMax) {
    auto* piece = new Entity();
    piece->setStaticCollision(false);
    if (engine::Sprite* look = engine::Sprite::create(picture)) piece->addChild(look);
    piece->setPosition(at);
    piece->setV(v);
    piece->setAngularSpeed(static_cast<float>(engine::random(spinMin, spinMax)));
    addEntity(piece);
}

// Borrows a drop from the pool and sends it off with a random vertical speed. When its life ends,
// the drop's own message brings it back to the pool; if the pool gives none, the spray is skipped.
void LevelRaft::addSplash(float x, float y) {
    Splash* drop = splashPool_->obtain();
    if (!drop) return;
    drop->setPosition(engine::Vec2(x, y));
    drop->setV(0, static_cast<float>(engine::random(SPRAY_SPEED_MIN, SPRAY_SPEED_MAX)));
    addEntity(drop);
    drop->setCallback([this](Entity* e, int code) {
        if (code != Splash::LIFE_OVER) return;
        auto* done = static_cast<Splash*>(e);
        // The drop leaves the world before it is freed, so the pool cannot hand it out again while
        // the world still holds it. The false keeps it from being cleaned up for its next use.
        removeEntity(done, false);
        splashPool_->free(done);
    });
}

// Ends the ride and opens a dialog whose two buttons report AGAIN or QUIT. Its close button is
// hidden, so the dialog itself offers no way out without an outcome.
void LevelRaft::failed() {
    state_ = STATE_OVER;
    ++failedCount_;
    Lang* lang = Lang::getInstance();
    failedDialog_ = DialogBox::create(lang->getText(TEXT_FAILED), DIALOG_W, DIALOG_H);
    failedDialog_->showCloseButton(false);
    failedDialog_->setPosition(engine::Vec2(getWidth() / 2, getHeight() / 2));
    addOverlayChild(failedDialog_);
    if (engine::Sprite* beaten = engine::Sprite::create(BEATEN_PICTURE)) failedDialog_->addChild(beaten);
    // Button positions are relative to the dialog's centre, so taking off half the height makes
    // BUTTON_Y count from the lower edge.
    const float y = BUTTON_Y - DIALOG_H / 2;
    engine::ui::Button* retry = Settings::createButton(lang->getText(TEXT_RETRY));
    retry->setPosition(engine::Vec2(DIALOG_W / 2 - BUTTON_INSET_X, y));
    retry->addClickEventListener([this](engine::Ref*) { report(RaftEvent::AGAIN); });
    failedDialog_->addChild(retry);
    engine::ui::Button* map = Settings::createButton2(lang->getText(TEXT_MAP));
    map->setPosition(engine::Vec2(-DIALOG_W / 2 + BUTTON_INSET_X, y));
    map->addClickEventListener([this](engine::Ref*) { report(RaftEvent::QUIT); });
    failedDialog_->addChild(map);
    stopMusic();
}

void LevelRaft::completed() {
    // The finish may be touched in more than one step, and a second pass would add another fade
    // and another delay.
    if (state_ == STATE_OVER) return;
    state_ = STATE_OVER;
    if (LayerBlock* fade = LayerBlock::create(engine::Color4B(0, 0, 0, 255))) {
        // The cover starts transparent because FadeIn raises it to opaque.
        fade->setOpacity(0);
        addOverlayChild(fade);
        fade->runAction(engine::FadeIn::create(FADE_TIME));
    }
    DelayerCallbackEntry* entry = getDelayer()->addDelay(
        SUCCESS_DELAY, [this] { report(RaftEvent::SUCCESS); }, -1);
    // STATE_OVER is already set, so this delay runs only through updateOnPause and has to be
    // marked for it.
    entry->runOnPause = true;
    stopMusic();
}

void LevelRaft::report(int code) {
    // The application replaces this ride on any report: a second press in
    // the same frame would build a second ride or leave twice.
    if (reported_) return;
    // Set before the call, since the receiver may replace this ride while it handles the report.
    reported_ = true;
    call(code, REPORT_PARAM);
}

void LevelRaft::playMusic() {
    // Without a MediaMap instance the ride goes on in silence; stopMusic and playSound make the
    // same test.
    if (MediaMap::getInstance()) MediaMap::getInstance()->playMusicFade(MUSIC, true, MUSIC_FADE_IN);
}

void LevelRaft::stopMusic() {
    if (MediaMap::getInstance()) MediaMap::getInstance()->stopMusicFade(MUSIC, MUSIC_FADE_OUT);
}

// Hides the strips that lie wholly outside the camera's bounds and shows the rest. A strip's
// rectangle runs right and up from its position, which is its lower-left corner.
void LevelRaft::checkWaterAnimVisibility() {
    const engine::Rect view = getCameraBound();
    for (engine::Node* strip : waterAnims_) {
        const engine::Vec2& at = strip->getPosition();
        const engine::Size& size = strip->getContentSize();
        // With the view starting at x 1000, a strip at 600 that is 300 wide ends at 900 and is
        // hidden, while one ending at exactly 1000 stays visible.
        const bool outside = at.x + size.width < view.getMinX() || at.x > view.getMaxX() ||
                             at.y + size.height < view.getMinY() || at.y > view.getMaxY();
        strip->setVisible(!outside);
    }
}

void LevelRaft::playSound(const char* key) {
    if (MediaMap::getInstance()) MediaMap::getInstance()->playSound(key, 1, 0);
}
