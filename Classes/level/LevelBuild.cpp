// Building a level from its tile map and description: the build sequence,
// the description file, the map object contract, the object factories and
// the map inspection.
//
// Order matters in `build`: the description is read before the map objects
// exist (the factories look their texts up in it), the map objects before the
// hero falls back to a door, and the tile layers after the map is loaded.
// Map content is hand-made: a missing group, a degenerate polygon or a
// malformed line is logged and skipped, never trusted.
#include "Classes/level/Level.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "Classes/app/MapValues.h"
#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/data/RecordField.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/EnemyMole.h"
#include "Classes/enemies/EnemySnow.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/PickableKame.h"
#include "Classes/level/AmbientSound.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/map/MissionData.h"
#include "Classes/objects/BulletWaterSplash.h"
#include "Classes/objects/Chain.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/Clam.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/CoinSack.h"
#include "Classes/objects/Crawl.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/Doll.h"
#include "Classes/objects/Door.h"
#include "Classes/objects/Dust.h"
#include "Classes/objects/Finish.h"
#include "Classes/objects/Fog.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/Gate.h"
#include "Classes/objects/GateLock.h"
#include "Classes/objects/GatePWD.h"
#include "Classes/objects/GatePWDSensor.h"
#include "Classes/objects/Glue.h"
#include "Classes/objects/GreenFist.h"
#include "Classes/objects/Hoe.h"
#include "Classes/objects/IceFloor.h"
#include "Classes/objects/IcePilar.h"
#include "Classes/objects/Lava.h"
#include "Classes/objects/LevelBossCP.h"
#include "Classes/objects/Pendulum.h"
#include "Classes/objects/Plupuk.h"
#include "Classes/objects/QuickSand.h"
#include "Classes/objects/Spider.h"
#include "Classes/objects/TNT.h"
#include "Classes/objects/TileBreak.h"
#include "Classes/objects/Torch.h"
#include "Classes/objects/TrapSpike.h"
#include "Classes/objects/Tree1.h"
#include "Classes/objects/WaterDeep.h"
#include "Classes/objects/WaterDrop.h"
#include "Classes/objects/WaterEntity.h"
#include "Classes/objects/WaterEntityIce.h"
#include "Classes/ui/Cat.h"
#include "Classes/ui/MiniQuest.h"
#include "Classes/ui/NPC.h"
#include "Classes/ui/Newspaper.h"
#include "Classes/ui/Owl.h"
#include "Classes/ui/Sign.h"
#include "Classes/ui/Thinker.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"
#include "framework/scene/Stage.h"

namespace {

// --- numbers of the build -----------------------------------------------------------------
constexpr float DEFAULT_ZOOM = 1.2f;
// Higher than DARK_LAYER_Z, so the overlay layer is drawn over the darkness and what it shows is
// not dimmed with the world.
constexpr int OVERLAY_Z = 2;
constexpr int DARK_LAYER_Z = 1;
constexpr float SIDE_WALL_WIDTH = 10;
constexpr float MUSIC_CHECK_DELAY = 0.1f;
constexpr float BUILD_REPORT_DELAY = 0.2f;
/// Map coordinates (px) beyond this either way are damage, not content: the
/// largest bundled map is under 20 000 px wide, and below 2^20 a float still
/// tells an eighth of a px, fine enough for the physics' px steps.
constexpr float FAR_OUTSIDE_MAP = 1048576;
// Added to the door's centre and handed to createHero as the height of the hero's feet, so the
// hero starts above the door's middle rather than at its foot.
constexpr float HERO_DOOR_LIFT = 64;
constexpr float HERO_FALLBACK_X = 32;
constexpr float QUADTREE_REBUILD = 0.1f;
constexpr float QUADTREE_CHECK = 0.05f;
constexpr float MUSIC_PAUSE_FADE = 1;
/// A camera zone without a time eases over this long (s).
constexpr float CAMERA_DEFAULT_TIME = 1;
constexpr int FINISH_Z = 3;
constexpr int GATE_Z = 3;
constexpr int QUICKSAND_Z = 4;
constexpr int FRONT_Z = 4;
constexpr int FOG_Z = 10;
constexpr int FOG_COUNT = 4;
constexpr float TORCH_FLAME_DROP = 20;
constexpr float TORCH_LIGHT_SCALE = 4;
// Width of the solid margin at each end of a quicksand area. The margins lie inside the area's
// rectangle, so the area has to be wider than twice this to leave some sand open between them.
constexpr float SIDE_STATIC_WIDTH = 32;
/// Bubbles of plupuks and clams: 32 px above the bottom, each a little off
/// (px), rising slowly (px/s), somewhat larger than the diver's.
constexpr float BUBBLE_LIFT = 32;
constexpr float BUBBLE_JITTER = 10;
constexpr float BUBBLE_VX = 10;
constexpr float BUBBLE_VY_MIN = 20;
constexpr float BUBBLE_VY_MAX = 30;
constexpr float BUBBLE_SCALE_MIN = 1.6f;
constexpr float BUBBLE_SCALE_MAX = 2.0f;
constexpr float ICE_FLOOR_LIFT = 4;
constexpr float ICE_GATE_WIDTH = 64;
constexpr float ICE_GATE_HEIGHT = 256;
/// Snow thrown up at a moving ice pillar's foot: box (px), speed (px/s), puffs.
constexpr float ICE_GATE_DUST_WIDTH = 100;
constexpr float ICE_GATE_DUST_HEIGHT = 4;
constexpr float ICE_GATE_DUST_SPEED = 300;
constexpr int ICE_GATE_DUST_COUNT = 20;
constexpr float BALL_SIZE = 70;
constexpr float CHAIN_TOP_DROP = 32;
constexpr float OWL_PICTURE_SCALE = 0.6f;
constexpr float OWL_PICTURE_Y = -50;
// Width of the turning marker mapSpike puts beside a sideways spike; half of it is the distance
// from the spike's edge to the marker's centre.
constexpr float FLIP_MARKER_WIDTH = 32;
constexpr float FROZEN_ITEM_OPACITY = 100;
// The snow and mole ambushers' burst and sight.
constexpr int AMBUSH_DUST_COUNT = 30;
constexpr float AMBUSH_DUST_BELOW = 20;
constexpr float AMBUSH_DUST_SPREAD_X = 50;
constexpr float AMBUSH_DUST_SPREAD_Y = 10;
constexpr float AMBUSH_DUST_SPEED = 200;
// Horizontal distance (px) within which an ambusher's question about the hero is left unanswered:
// mapAmbusher then calls onSeeHero neither with the hero nor with null.
constexpr float AMBUSH_NEAR = 128;
constexpr float AMBUSH_SIGHT_STEP = 30;
constexpr float AMBUSH_SIGHT_MAX = 640;
// The fist trap's dust at its warning and its strike.
constexpr int FIST_WARNING_DUST_COUNT = 10;
constexpr int FIST_STRIKE_DUST_COUNT = 15;
constexpr float FIST_DUST_SPREAD_X = 20;
constexpr float FIST_DUST_SPREAD_Y = 64;
constexpr float FIST_WARNING_DUST_SPEED = 100;
constexpr float FIST_STRIKE_DUST_SPEED = 250;
constexpr float FIST_STRIKE_DUST_RISE = 10;
constexpr float DOOR_PASS_WIDTH = 10;
constexpr float DOOR_LIGHT_SCALE = 10;
constexpr float PASS_LIGHT_SCALE = 4;
constexpr float PASS_LIGHT_INSET = 90;
constexpr float PASS_LIGHT_LIFT = 4;
constexpr float NPC_STAND_GAP = 2;
constexpr float DECORATION_START_MAX = 5;
constexpr int WATER_SPLASH_DROPS = 5;
constexpr float WATER_SPLASH_SPEED_MIN = 150;
constexpr float WATER_SPLASH_SPEED_MAX = 200;
constexpr float WATER_SPLASH_TURN = 45;
/// The game turns degrees into radians with this pi.
constexpr float GAME_PI = 3.14f;
constexpr float WATER_SPLASH_LIFE_MIN = 0.4f;
constexpr float WATER_SPLASH_LIFE_MAX = 0.6f;
constexpr float FROZEN_HERO_VY = 100;
constexpr float PICKABLE_LANTERN_CHARGE = 25;
constexpr const char* SNOW_TILESET = "tile_stage_6.png";
constexpr const char* LOSS_FILE = "cfg/loss2.txt";
// A door leading here is left out of the coin count in inspectTMX, as is a door without a target.
constexpr const char* GAME_MAP = "game_map";
const engine::Color4B PLAIN_BACKGROUND(39, 52, 62, 255);

// --- reading object values: a missing value reads 0, false or "" ---------------------------

/// World points of a point list relative to (x, y), y pointing down.
std::vector<engine::Vec2> worldPoints(const engine::ValueMap& m, const char* key, float x, float y) {
    // A missing key gives an empty list, which the callers treat as an object without points:
    // isNearMap finds nothing to object to, and the bats_path row logs and skips it.
    std::vector<engine::Vec2> points;
    auto it = m.find(key);
    if (it == m.end()) return points;
    for (const engine::Value& p : it->second.asValueVector()) {
        const engine::ValueMap& pm = p.asValueMap();
        // The x offset is added but the y offset subtracted, because the list counts y downwards
        // while the world counts it upwards. An object at (100, 200) with a point (30, 50) gives
        // the world point (130, 150).
        points.emplace_back(x + MapValues::number(pm, "x"), y - MapValues::number(pm, "y"));
    }
    return points;
}

// The limit itself still counts as near. NaN fails the comparison as infinity does, so damaged
// numbers are treated as far away and their object is dropped.
bool isNearMap(float v) { return std::fabs(v) <= FAR_OUTSIDE_MAP; }

/// Whether the object's corners and points all lie within FAR_OUTSIDE_MAP.
bool isNearMap(const engine::ValueMap& object) {
    // The far corner is tested as well as the near one, since an object can begin inside the limit
    // and end beyond it: x 1000000 with width 100000 ends at 1100000, past 1048576, and is
    // refused.
    const float x = MapValues::number(object, "x"), y = MapValues::number(object, "y");
    if (!isNearMap(x) || !isNearMap(y) || !isNearMap(x + MapValues::number(object, "width")) ||
        !isNearMap(y + MapValues::number(object, "height"))) {
        return false;
    }
    // Both lists are tried because a polygon keeps its corners under one key and an open line,
    // such as a bats_path, under the other. An object that has neither passes on its corners
    // alone.
    for (const char* key : {"points", "polylinePoints"}) {
        for (const engine::Vec2& p : worldPoints(object, key, x, y))
            if (!isNearMap(p.x) || !isNearMap(p.y)) return false;
    }
    return true;
}

/// Drops the objects of every group that lie far outside any map, each named
/// once, before anything is made of them: there a float no longer tells the
/// px the physics steps by. A dropped hero falls back to a door, as on a map
/// without one.
void dropFarObjects(engine::TMXTiledMap& map, const std::string& mapFile) {
    // The groups are taken by reference and their lists shortened in place. Whatever reads the map
    // afterwards, from the ground to the camera and music zones, therefore never meets a dropped
    // object and needs no check of its own.
    for (engine::TMXObjectGroup& group : map.getObjectGroups()) {
        engine::ValueVector& objects = group.getObjects();
        std::erase_if(objects, [&](const engine::Value& value) {
            const engine::ValueMap& object = value.asValueMap();
            if (isNearMap(object)) return false;
            engine::log("map %s: object %d \"%s\" of group \"%s\" lies beyond %.0f px (x %g, y %g, %g x %g); skipped",
                        mapFile.c_str(), MapValues::integer(object, "id"), MapValues::text(object, "name").c_str(),
                        group.getGroupName().c_str(), FAR_OUTSIDE_MAP, MapValues::number(object, "x"),
                        MapValues::number(object, "y"), MapValues::number(object, "width"),
                        MapValues::number(object, "height"));
            return true;
        });
    }
}

// Counts corners that differ from every earlier one by comparing each with those already kept; the
// work grows with the square of the count, which is no matter for shapes of three or four corners.
// (0,0), (0,0), (5,5) gives 2, so createStatics refuses that triangle.
size_t distinctCount(const std::vector<engine::Vec2>& points) {
    std::vector<engine::Vec2> seen;
    for (const engine::Vec2& p : points)
        if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
    return seen.size();
}

// Taken from the edges, so it follows a setRect made just before. The caller must have given the
// entity its size first, or standOn places it by the wrong height.
float heightOf(const Entity* e) { return e->getTop() - e->getBottom(); }

/// Puts e's centre at (x, bottom + its own height / 2).
void standOn(Entity* e, float x, float bottom) { e->setPosition(x, bottom + heightOf(e) / 2); }

// Makes a weightless rectangle that the ground does not push about, for sensors and danger areas.
// Without `collision` the entity's collision is switched off as well. The caller still has to
// place it and add it to the level; until then it belongs to the caller.
Entity* plainZone(int kind, float width, float height, bool collision) {
    auto* e = new Entity();
    e->setType(kind);
    e->setRect(width, height);
    e->setGravityRatio(0);
    e->setStaticCollision(false);
    if (!collision) e->setCollision(false);
    return e;
}

/// The language child of an element holding `en` and `id` children: `id`
/// with language 1 when present, else `en`.
pugi::xml_node languageChild(const pugi::xml_node& node) {
    // With neither child present this returns an empty pugixml node. Reading children or text from
    // such a node gives nothing or "", so the callers can chain on the result without testing it.
    if (Lang::getInstance()->getLang() == 1) {
        pugi::xml_node indonesian = node.child("id");
        if (indonesian) return indonesian;
    }
    return node.child("en");
}

/// A whole decimal integer (spaces around it allowed); false for other text
/// and for a number that does not fit an int.
bool parseInt(const std::string& text, int* out) {
    std::string t = Util::trim(text);
    const char* begin = t.data();
    const char* const last = t.data() + t.size();
    // std::from_chars reads a leading minus but refuses a plus, so "+5" is accepted only because
    // the sign is stepped over here.
    if (begin < last && *begin == '+') ++begin;
    int value = 0;
    auto [end, error] = std::from_chars(begin, last, value);
    // Each test catches another kind of bad text: `error` a number too large for an int, such as
    // 2147483648, `end != last` trailing text as in "12px", and `begin == last` a lone "+" or
    // nothing at all. On failure `out` keeps its old value.
    if (error != std::errc() || end != last || begin == last) return false;
    *out = value;
    return true;
}

/// A whole finite number (spaces around it allowed); false for other text.
bool parseFloat(const std::string& text, float* out) {
    const std::string t = Util::trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    const float value = std::strtof(t.c_str(), &end);
    // The end pointer must reach the end of the text, so "3px" fails. strtof also accepts "nan"
    // and "inf" and turns an overflow such as "1e99" into infinity; the finite test refuses all
    // three. On failure `out` is left as it was.
    if (end != t.c_str() + t.size() || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

/// An ambient sound's number attribute; absent gives `fallback`, and so does
/// text that is no finite number, with a line naming the file and field.
float soundNumber(const pugi::xml_node& node, const char* attribute, float fallback, const std::string& map) {
    const pugi::xml_attribute field = node.attribute(attribute);
    // An absent attribute is normal and takes the fallback silently; a line is logged only when
    // the attribute is there and its text cannot be read. An attribute present but empty therefore
    // counts as bad text.
    if (!field) return fallback;
    float value = fallback;
    if (!parseFloat(field.value(), &value)) {
        engine::log("level description tiled/%s.xml: <sound %s=\"%s\"> is not a number; %g is used", map.c_str(),
                    attribute, field.value(), static_cast<double>(fallback));
        return fallback;
    }
    return value;
}

/// A "true"/"false" element; absent or empty reads false, and so does any
/// other text, with a line naming the file and field.
bool descriptionFlag(const pugi::xml_node& root, const char* element, const std::string& map) {
    // The comparison is exact, with no trimming and no change of case: "True" or " true " is
    // logged and reads false.
    const std::string text = root.child_value(element);
    if (text == "true") return true;
    if (!text.empty() && text != "false") {
        engine::log("level description tiled/%s.xml: <%s> \"%s\" is neither true nor false; false is used", map.c_str(),
                    element, text.c_str());
    }
    return false;
}

// The values one map object hands its factory row.
struct MapObject {
    // The name and the values are references into loadTMX's loop and the map's own list, so a
    // MapObject is valid only while its row runs. A callback that fires later must not capture it;
    // the rows below capture the level and copies of the few plain values they need.
    const std::string& name;
    engine::ValueMap& values;
    float x, y, width, height;
    engine::Vec2 centre;
    // Equal to `y`: the loader's y is the lower edge in world coordinates. It has a name of its
    // own because standOn and createHero want the feet, not the centre.
    float bottom;
    // The object's id with tidOffset already added, because loadTMX rewrites the value before it
    // fills this in.
    int tid;
    // Points at a counter local to loadTMX, raised by the coin row and printed at the end of the
    // load. It must not be kept beyond the row.
    int* coinCount;
    int* checkPointCount;
};

using Row = void (*)(Level&, MapObject&);

}  // namespace

// --- build ----------------------------------------------------------------------------------

void Level::build() {
    // 1. Kinds the hero touches through the periodic contact check.
    heroContactKinds = {EntityType::COIN, EntityType::BAT, EntityType::BATS_TRIGGER, EntityType::DOOR,
                        EntityType::GLUE, EntityType::HOE, EntityType::ROLLING_STONE};

    // 2. The darkness sits on the screen, not in the world, so the camera does not move it.
    darkLayer = new DarkLayer(getWidth(), getHeight());
    darkLayer->setPosition(getWidth() / 2, getHeight() / 2);
    engine::Scene::addChild(darkLayer, DARK_LAYER_Z);
    getOverlayLayer()->setLocalZOrder(OVERLAY_Z);

    // 3. to 8.
    routeBusy.store(false, std::memory_order_release);
    MissionData::getInstance()->load();
    loadConfig(mapFile);
    // loadConfig has just replaced musicFile with the name from the description, so this copy has
    // to come after it; taken earlier it would hold the previous file.
    currentMusic = musicFile;
    coinBalance = GData::getInstance()->getTotalCoins();
    loadItemData();
    loadEquipments();
    loadWeapons();

    // 9. and 10.
    createGUI();
    // The door and torch rows put their lights into darkLayer while the map loads, so the layer
    // has to exist by now. Made later, it would miss those lights, since the factories skip them
    // when the pointer is null.
    loadTMX();

    // 11. Laser ghosts draw above the other entities.
    for (Entity* e : std::vector<Entity*>(getEntityList())) {
        if (e->getType() != EntityType::ENEMY) continue;
        auto* enemy = static_cast<Enemy*>(e);
        // A ghost whose parent is not the stage is left where it is, because the removal and
        // adding below work on the stage's own children.
        if (enemy->getEnemyType() != Enemy::MURVEL_LASER || enemy->getParent() != getStage()) continue;
        // The extra reference keeps the ghost alive between leaving the stage and joining it
        // again. Added anew, it comes after its siblings of the same z and so is drawn over them.
        // The loop walks a copy of the entity list, so the moves cannot disturb it.
        enemy->retain();
        getStage()->removeChild(enemy, false);
        getStage()->addChild(enemy);
        enemy->release();
    }

    // 12. and 13.
    checkConfigLoser();
    checkNPCClip();
    if (!hero) {
        Entity* door = nullptr;
        for (Entity* e : getEntityList()) {
            if (e->getType() == EntityType::DOOR) {
                door = e;
                break;
            }
        }
        // Without a hero object the first door in entity order serves as the start: a door centred
        // at (500, 200) puts the hero's feet at (500, 264). A map without a door starts the hero
        // at x 32 on the map's lower edge.
        if (door)
            createHero(door->getPositionX(), door->getPositionY() + HERO_DOOR_LIFT, false);
        else
            createHero(HERO_FALLBACK_X, 0, false);
    }

    // 14. and 15.
    getCamera()->setDefaultZoom(DEFAULT_ZOOM);
    getCamera()->update(0);
    auto deaths = dieCount.find(mapFile);
    // A map not yet in the table counts as zero deaths. The lookup uses find, so merely building a
    // level adds no entry to dieCount.
    int deathsHere = deaths == dieCount.end() ? 0 : deaths->second;

    // 16. Tile layers by name; the tests run one after the other on the same layer.
    bool gotDarkLayer = false;
    if (tiledMap) {
        std::vector<engine::Node*> children = tiledMap->getChildren();
        // The list is a copy and each child gets a reference, because the loop below takes layers
        // off the map. Without the copy the walk would run over a changing list, and without the
        // reference a removed layer could be freed while still in use. The releases after the loop
        // must match.
        for (engine::Node* child : children) child->retain();
        int lang = Lang::getInstance()->getLang();
        for (engine::Node* child : children) {
            auto* layer = dynamic_cast<engine::TMXLayer*>(child);
            if (!layer) continue;
            const std::string& name = layer->getLayerName();
            // A layer whose name begins with "top" moves from the map to the stage with its own z
            // kept, so it is sorted among the entities instead of being drawn together with the
            // map.
            if (name.rfind("top", 0) == 0) {
                int z = layer->getLocalZOrder();
                layer->removeFromParentAndCleanup(false);
                getStage()->addChild(layer, z);
                editWaters(layer);
            }
            // The name must be exactly "dark". The layer leaves the map so that it is no longer
            // drawn as ordinary tiles, and the darkness takes it over. gotDarkLayer records this
            // for the decision after the loop on whether the darkness is needed.
            if (name == "dark") {
                findDarkPlaces();
                layer->removeFromParentAndCleanup(false);
                if (darkLayer) {
                    darkLayer->setTMXDark(layer);
                    gotDarkLayer = true;
                }
            }
            // Help signs stay hidden until the deaths on this map reach the setting. If the
            // setting were 3, two deaths would still hide them and the third would show them at
            // the next build.
            if (name.rfind("help_sign", 0) == 0 && deathsHere < Settings::dieCountSignHelp) layer->setVisible(false);
            // Language 0 hides the layer "id" and language 1 the layer "en". A value other than
            // these two hides neither, so both layers would show.
            if ((lang == 0 && name == "id") || (lang == 1 && name == "en")) layer->setVisible(false);
        }
        for (engine::Node* child : children) child->release();
    }

    // 17. and 18.
    editWaterAndLava();
    // Whether the level is dark is known only now: it needs a "dark" tile layer or the
    // description's flag. Otherwise the node is hidden and stops updating but remains a child of
    // the scene; only the pointer is cleared, so later code must test it before use.
    if (darkLayer && !gotDarkLayer && !darkConfig) {
        darkLayer->setVisible(false);
        darkLayer->unscheduleUpdate();
        darkLayer = nullptr;
    }

    // 19. Side walls just outside the map.
    engine::Size mapSize = tiledMap ? tiledMap->getContentSize() : engine::Size();
    // Each wall is centred half its width outside the map so that its inner face lies on the edge.
    // With a map 2000 px wide the centres are -5 and 2005, and the inner faces 0 and 2000.
    for (float x : {-SIDE_WALL_WIDTH / 2, mapSize.width + SIDE_WALL_WIDTH / 2}) {
        auto* wall = new Entity();
        wall->setRect(SIDE_WALL_WIDTH, mapSize.height);
        wall->setPosition(x, mapSize.height / 2);
        addStatic(wall);
    }

    // 20. and 21.
    populateGang();
    populateBats();
    if (Settings::meMode || Settings::testerMode) {
        // Weapons already owned are passed over, so their state is kept. The stick is also made
        // the active weapon, but only when it has just been granted; a tester who owns it keeps
        // the present choice.
        for (int kind : {Weapon::STICK, Weapon::WATER_GUN, Weapon::RACKET, Weapon::METAL_PIPE, Weapon::SPEAR}) {
            if (isHaveWeapon(kind)) continue;
            addWeapon(kind, 0);
            if (kind == Weapon::STICK) {
                GData::getInstance()->setActiveWeapon(Weapon::STICK);
                if (hero) hero->setWeapon(Weapon::STICK);
            }
        }
        saveWeapons();
        // The developer kit's equipment is not saved.
        const std::pair<int, float> kit[] = {{Equipment::TYPE_LANTERN, 0},
                                             {Equipment::TYPE_POWER_BANK, 0},
                                             {Equipment::TYPE_ROBOT_MAGNETA, 100},
                                             {Equipment::TYPE_SHIELD, 100}};
        for (const auto& [kind, value] : kit)
            if (!getEquipment(kind)) addEquipment(kind, value);
    }

    // 22. to 25.
    refreshGUI();
    cameraTarget = engine::Node::create();
    getStage()->addChild(cameraTarget);
    if (hero) {
        checkCameraOffset(hero->getPosition(), false);
        getDelayer()->addDelay(
            MUSIC_CHECK_DELAY, [this]() { checkOMusicChange(); }, -1);
    }
    // An empty name and NO_MUSIC both leave musicId untouched and start nothing. musicFile is the
    // one loadConfig read earlier in this build.
    if (!musicFile.empty() && musicFile != NO_MUSIC) {
        if (MediaMap* media = MediaMap::getInstance()) musicId = media->playMusic(musicFile, true);
    }

    // 26. and 28.
    Dust::prepare(Dust::PREPARED);
    GData* data = GData::getInstance();
    // The reading help is on only while neither the village start nor mission 1 has been
    // completed; either one turns it off. It is worked out afresh at each build.
    Settings::useReadHelp = !data->isVillageStartCompleted() && !data->isMissionAlreadyCompleted(1);
    if (isFirstInstance) {
        // The first instance does not begin with the racket in hand. The hero and GData are both
        // switched to the stick, as changing one alone would leave them disagreeing about the
        // active weapon.
        if (hero && hero->getWeaponType() == Weapon::RACKET) {
            hero->setWeapon(Weapon::STICK);
            data->setActiveWeapon(Weapon::STICK);
        }
        if (Settings::debug && Settings::testerMode) inspectTMX();
    }

    // 29. to 31. Each grant checks the bag first, so a rebuild adds nothing twice.
    rewardItemGranted = false;
    // From stage 1, level 1 on, the lantern, the power bank and the stick are made sure of. Each
    // save follows its own grant, so nothing is written when the item was already there.
    if (stageId >= 1 && levelId >= 1) {
        if (!getEquipment(Equipment::TYPE_LANTERN)) {
            addEquipment(Equipment::TYPE_LANTERN, 0);
            saveEquipments(-1);
        }
        if (!getEquipment(Equipment::TYPE_POWER_BANK)) {
            addEquipment(Equipment::TYPE_POWER_BANK, 0);
            saveEquipments(-1);
        }
        if (!isHaveWeapon(Weapon::STICK)) {
            addWeapon(Weapon::STICK, 0);
            saveWeapons();
        }
    }
    // The water gun belongs to the kit from stage 1, level 6 onwards: 1-5 does not grant it, 1-6
    // does, and so does every level of a later stage, whatever its number.
    if ((stageId > 1 || (stageId == 1 && levelId >= 6)) && !isHaveWeapon(Weapon::WATER_GUN)) {
        addWeapon(Weapon::WATER_GUN, 0);
        saveWeapons();
    }

    // 32. to 35.
    setCollisionQuadTree(QUADTREE_REBUILD, QUADTREE_CHECK, 0, 0, mapSize.width, mapSize.height);
    // Runs after the ground, the gates and the side walls have been added. Later changes are
    // reported piece by piece through refreshAStar, which the gate and ice pillar callbacks call
    // for the cells around them.
    initAStar();
    if (pleaseWaitNode) {
        pleaseWaitNode->removeFromParent();
        pleaseWaitNode = nullptr;
    }
    DelayerCallbackEntry* report = getDelayer()->addDelay(
        BUILD_REPORT_DELAY, [this]() { call(LevelEvent::BUILD_COMPLETE, -1); }, -1);
    // The report must arrive even if the level is paused in the meantime; otherwise whoever waits
    // for BUILD_COMPLETE would wait until play resumes.
    report->runOnPause = true;

    // 36. and 37. The warm-up sprites stay hidden for the life of the level.
    setGhostSensorActive(Equipment::isSensorActive());
    // Creating a sprite from each image loads its texture now, so the first particle effect that
    // needs it does not have to read the file during play. An image that cannot be loaded is
    // passed over.
    for (const char* texture : {"particles/particle_texture.png", "particles/particle_texture2.png",
                                "particles/particle_texture3.png", "particles/circle.png"}) {
        if (engine::Sprite* sprite = engine::Sprite::create(texture)) {
            sprite->setVisible(false);
            getStage()->addChild(sprite);
        }
    }
}

// --- description file ---------------------------------------------------------------------------

void Level::loadConfig(const std::string& map) {
    // `map` already ends in ".tmx", so the description of "cave.tmx" is "tiled/cave.tmx.xml". The
    // parsed document stays in levelDoc, where createNPC, createSign, createNewspaper and
    // createThinker look up their texts later.
    std::string text = engine::FileUtils::getInstance()->getStringFromFile("tiled/" + map + ".xml");
    levelDoc.reset();
    // Empty text is no error: the document simply stays empty. Each lookup below then finds an
    // empty node, which gives the plain background, no music, no ambient sounds and both flags
    // false.
    if (!text.empty() && !levelDoc.load_string(text.c_str())) {
        engine::log("level description tiled/%s.xml: not XML; read as empty", map.c_str());
        levelDoc.reset();
    }
    pugi::xml_node root = levelDoc.child("level");

    clearBackground();
    std::string bg = root.child_value("bg");
    // The pointer is null both when no picture is named and when the named one cannot be loaded,
    // so the plain colour below covers both cases.
    engine::Node* background = bg.empty() ? nullptr : engine::Sprite::create("bgs/" + bg);
    if (!background) {
        // A layer is placed by its bottom-left corner; the background is
        // placed by its middle, as a picture is.
        background = engine::LayerColor::create(PLAIN_BACKGROUND, getWidth(), getHeight());
        background->setIgnoreAnchorPointForPosition(false);
        background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    }
    addBackground(background, true, true);

    MediaMap* media = MediaMap::getInstance();
    // At this point musicFile still holds the name from before this call. It has to be paused
    // before the name is cleared, as afterwards nothing here knows which music to pause.
    if (!musicFile.empty() && media) media->pauseMusic(musicFile, MUSIC_PAUSE_FADE);
    musicFile.clear();
    if (pugi::xml_node music = root.child("music")) musicFile = music.child_value();

    // The list owns its sounds through plain pointers. They are deleted before the list is
    // refilled, so that reading another description neither leaks them nor mixes two levels'
    // sounds.
    for (AmbientSound* sound : ambientSounds) delete sound;
    ambientSounds.clear();
    for (pugi::xml_node node : root.children("sound")) {
        auto* sound = new AmbientSound();
        sound->file = node.child_value();
        sound->min = soundNumber(node, "min", 0, map);
        sound->max = soundNumber(node, "max", 0, map);
        sound->vmin = soundNumber(node, "vmin", 1, map);
        sound->vmax = soundNumber(node, "vmax", 1, map);
        // Puts the pair in ascending order. With only vmax="0.4" given, vmin takes its default 1
        // and the two are swapped to 0.4 and 1; with only vmin="0.8" the pair is already 0.8 to 1.
        if (sound->vmax < sound->vmin) std::swap(sound->vmin, sound->vmax);
        if (media) media->preloadSound(sound->file);
        ambientSounds.push_back(sound);
    }

    autorelease = descriptionFlag(root, "autorelease", map);
    darkConfig = descriptionFlag(root, "dark", map);

    // Everything below concerns the hunting bonus alone, and several early returns follow. Reading
    // of a further description element has to go above this line, or it would be skipped when the
    // bonus is off or absent.
    if (!Settings::enableHuntingBonus) return;
    pugi::xml_node bonus = root.child("bonus");
    if (!bonus) return;
    MiniQuest* panel = MiniQuest::create();
    for (pugi::xml_node enemy : bonus.children("enemy")) {
        std::string type = enemy.attribute("type").as_string();
        // Three type names are known to the bonus. Any other text gives 0, and the entry is passed
        // over without a log line, unlike a bad count, which is logged.
        int kind = type == "enemy1"   ? Enemy::MURVEL
                   : type == "enemy2" ? Enemy::SUSTER
                   : type == "enemy3" ? Enemy::KUNTI
                                      : 0;
        if (kind == 0) continue;
        int count = 0;
        if (!parseInt(enemy.child_value(), &count)) {
            engine::log("level description %s: bonus count \"%s\" is not a number; skipped", map.c_str(),
                        enemy.child_value());
            continue;
        }
        panel->addItem(kind, count);
    }
    // The panel is built and shown only if at least one entry was usable; otherwise miniQuest is
    // not set here. build comes after the last addItem, so that it has the full list of entries.
    if (panel->getItems().empty()) return;
    panel->build();
    miniQuest = panel;
    addOverlayChild(panel);
}

// Removes objects from a level that the player keeps failing. LOSS_FILE is divided by ">" into
// sections, each a header line followed by lines of the form id:count. It works by TID, so it must
// run after loadTMX has given the entities their ids.
void Level::checkConfigLoser() {
    int failures = getPlayFailedCount();
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(LOSS_FILE);
    for (const std::string& piece : Util::split(text, ">")) {
        std::string section = Util::trim(piece);
        size_t lineEnd = section.find('\n');
        // A section without a line break is all header, because substr with npos takes the whole
        // text. The map name is what stands before the first "-": the header "cave - second room"
        // belongs to "cave.tmx".
        std::string header = section.substr(0, lineEnd);
        std::vector<std::string> headerParts = Util::split(header, "-");
        if (headerParts.empty() || Util::trim(headerParts[0]) + ".tmx" != mapFile) continue;
        // The section for this map was found but has no entries, so there is nothing to remove and
        // no reason to look at the remaining sections.
        if (lineEnd == std::string::npos) return;
        for (const std::string& rawLine : Util::split(Util::trim(section.substr(lineEnd + 1)), "\n")) {
            std::string line = Util::trim(rawLine);
            if (line.empty()) continue;
            size_t colon = line.find(':');
            int id = 0;
            int count = 0;
            if (colon == std::string::npos || !parseInt(line.substr(0, colon), &id) ||
                !parseInt(line.substr(colon + 1), &count)) {
                engine::log("%s: entry \"%s\" is not id:count; skipped", LOSS_FILE, line.c_str());
                continue;
            }
            // An object goes only when the failures exceed its count. The entry "17:4" does
            // nothing at four failures and removes object 17 from the fifth on.
            if (count >= failures) continue;
            // The file holds ids as the map has them, while the entities carry them with tidOffset
            // added. The sum is made in 64 bits, because a large id plus the offset could overflow
            // an int; a sum that does not fit names no entity and is skipped.
            const long long tid = static_cast<long long>(id) + tidOffset;
            if (tid < INT32_MIN || tid > INT32_MAX) continue;
            if (Entity* e = getEntityByTID(static_cast<int>(tid))) removeEntity(e, true);
        }
        // Only the first section whose header matches is used; a second one for the same map is
        // never reached.
        return;
    }
}

// Applies the "npc_clip" rectangles to the NPCs they name. It runs after the whole map has been
// loaded, so a rectangle may stand before its NPC in the object list. Without a map or an object
// group it does nothing.
void Level::checkNPCClip() {
    if (!tiledMap) return;
    engine::TMXObjectGroup* group = tiledMap->getObjectGroup("object");
    if (!group) return;
    for (const engine::Value& value : group->getObjects()) {
        const engine::ValueMap& object = value.asValueMap();
        if (MapValues::text(object, "name") != "npc_clip") continue;
        float width = MapValues::number(object, "width");
        float height = MapValues::number(object, "height");
        engine::Vec2 centre(MapValues::number(object, "x") + width / 2, MapValues::number(object, "y") + height / 2);
        std::string target = MapValues::text(object, "target");
        for (Entity* e : getEntityList()) {
            if (e->getType() != EntityType::NPC || e->getName() != target) continue;
            // The centre is handed over relative to the NPC: a rectangle centred at (300, 200) for
            // an NPC at (280, 150) gives (20, 50). The search goes on after a match, so NPCs
            // sharing the name all get the clip.
            static_cast<NPC*>(e)->clip(centre - e->getPosition(), engine::Size(width, height));
        }
    }
}

namespace {

/// The ground of group `static`: rectangles, triangles and four-cornered slopes.
void createStatics(Level& level, engine::TMXObjectGroup& group, const std::string& mapFile) {
    for (const engine::Value& value : group.getObjects()) {
        const engine::ValueMap& object = value.asValueMap();
        float x = MapValues::number(object, "x");
        float y = MapValues::number(object, "y");
        // The entity belongs to this loop until addStatic takes it, so each path that skips the
        // object has to delete it first.
        auto* s = new Entity();
        if (object.count("points")) {
            std::vector<engine::Vec2> points = worldPoints(object, "points", x, y);
            // Repeated corners would make a zero-area shape the collision code cannot push out of.
            if ((points.size() != 3 && points.size() != 4) || distinctCount(points) != points.size()) {
                engine::log("map %s: static %d has %zu points (%zu distinct); skipped", mapFile.c_str(),
                            MapValues::integer(object, "id"), points.size(), distinctCount(points));
                delete s;
                continue;
            }
            if (points.size() == 3)
                s->setTriangle(points[0], points[1], points[2]);
            else
                s->set4angle(points[0], points[1], points[2], points[3]);
        } else {
            float width = MapValues::number(object, "width");
            float height = MapValues::number(object, "height");
            // A rectangle without area, which is also what a missing width or height reads as,
            // gives the physics nothing to stand on.
            if (width <= 0 || height <= 0) {
                engine::log("map %s: static %d is %g x %g; skipped", mapFile.c_str(), MapValues::integer(object, "id"),
                            width, height);
                delete s;
                continue;
            }
            s->setRect(width, height);
            // The map gives the lower left corner and the entity is placed by its centre. The
            // polygon branch needs no such step, as its corners are already world points.
            s->setPosition(x + width / 2, y + height / 2);
        }
        // The id goes in just as the map has it. tidOffset is added to the ids of the "object"
        // group alone, in loadTMX.
        s->_setTID(MapValues::integer(object, "id"));
        level.addStatic(s);
    }
}

}  // namespace

// --- map object contract ------------------------------------------------------------------------

void Level::loadTMX() {
    // The rows are lambdas without captures, because Row is a plain function pointer. What they
    // need comes in as arguments, and only the callbacks they install capture anything.
    static const Row mapPickableByName = [](Level& l, MapObject& o) { l.createPickable(o.name, o.values, true); };

    // Hands the id on itself, since the stamping of ids in loadTMX passes over entities of type
    // PICKABLE. Left to that step, the item would have none.
    static const Row mapPickableByType = [](Level& l, MapObject& o) {
        static const std::pair<const char*, int> types[] = {
            {"bomb", PickableItem::BOMB},    {"wood", PickableItem::WOOD},           {"cloth", PickableItem::CLOTH},
            {"pwd", PickableItem::PWD},      {"dive_tool", PickableItem::DIVE_TOOL}, {"vase1", PickableItem::VASE_1},
            {"vase2", PickableItem::VASE_2}, {"vase3", PickableItem::VASE_3},        {"vase4", PickableItem::VASE_4},
            {"vase5", PickableItem::VASE_5}, {"vase6", PickableItem::VASE_6}};
        for (const auto& [name, type] : types)
            if (o.name == name) l.createPickable(type, o.centre.x, o.centre.y, 0, o.tid);
    };

    static const Row mapDoor = [](Level& l, MapObject& o) {
        // Only "door_pass" is a door walked through at the map's side; "door" and "door_lock" are
        // both button doors and differ in the last argument, which locks the latter.
        int type = o.name == "door_pass" ? Door::TYPE_PASS : Door::TYPE_BUTTON;
        l.createDoor(o.centre.x, o.centre.y, MapValues::text(o.values, "tmx"), MapValues::integer(o.values, "door_id"),
                     type, o.name == "door_lock");
    };

    static const Row mapEnemy = [](Level& l, MapObject& o) {
        l.createEnemy(o.centre.x, o.bottom, o.name, o.values, true);
    };

    static const Row mapAmbusher = [](Level& l, MapObject& o) {
        bool mole = o.name == "enemy_mole";
        int aggressivity = MapValues::integer(o.values, "agr");
        // EnemyMole is handled through its base EnemySnow, so both share one callback. The bool is
        // captured by value because the MapObject is gone by the time a message arrives.
        EnemySnow* ambusher = mole ? new EnemyMole(aggressivity) : new EnemySnow(aggressivity);
        standOn(ambusher, o.centre.x, o.bottom);
        ambusher->setCallback([&l, mole](Entity* e, int code) {
            auto* self = static_cast<EnemySnow*>(e);
            switch (code) {
                case EnemySnow::MSG_THROW:
                    l.throwSnowBullet(mole ? 1 : 0, self->getPosition(), self->getTarget());
                    break;
                case EnemySnow::MSG_DUST:
                    // The numbers run opposite ways for shots and dust: the mole throws bullet 1
                    // and dust 0, the snow ambusher bullet 0 and dust 1. The dust starts 20 px
                    // below the centre and flies upwards.
                    l.throwDust(mole ? 0 : 1, self->getPosition() + engine::Vec2(0, -AMBUSH_DUST_BELOW),
                                AMBUSH_DUST_SPREAD_X, AMBUSH_DUST_SPREAD_Y, engine::Vec2(0, AMBUSH_DUST_SPEED),
                                AMBUSH_DUST_COUNT);
                    break;
                case EnemySnow::MSG_CHECK_HERO: {
                    if (!l.hero || !l.hero->isAttackable()) break;
                    if (std::abs(l.hero->getPositionX() - self->getPositionX()) <= AMBUSH_NEAR) break;
                    bool seen =
                        l.isLOS(l.hero->getPosition(), self->getPosition(), AMBUSH_SIGHT_STEP, AMBUSH_SIGHT_MAX);
                    // Null is an answer too: it tells the ambusher that the line of sight is
                    // blocked. The earlier exits give no answer at all, so there the ambusher's
                    // last knowledge stands.
                    self->onSeeHero(seen ? l.hero : nullptr);
                    break;
                }
                default:
                    break;
            }
        });
        l.addEntity(ambusher);
    };

    static const Row mapOwl = [](Level& l, MapObject& o) {
        auto* owl = new Owl();
        // The name has to be set before createNPC at the end of this row, which finds the owl's
        // talk in the description by that name.
        owl->setName(MapValues::text(o.values, "npc_name"));
        owl->setPosition(o.centre);
        std::string item = MapValues::text(o.values, "item");
        std::string itemEn = MapValues::text(o.values, "item_en");
        // `item` is the picture for language 1 and the fallback for the others; `item_en` replaces
        // it in another language when it is given. A map with only `item` shows the same picture
        // everywhere.
        if (Lang::getInstance()->getLang() != 1 && !itemEn.empty()) item = itemEn;
        if (!item.empty()) {
            if (engine::Sprite* picture = engine::Sprite::create("images/" + item)) {
                picture->setScale(OWL_PICTURE_SCALE);
                picture->setPositionY(OWL_PICTURE_Y);
                owl->bring(picture);
            }
        }
        l.addEntity(owl);
        owl->setCallback([&l](Entity* e, int code) { l.onNpcMessage(e, code); });
        l.createNPC(owl);
    };

    static const Row mapTorch = [](Level& l, MapObject& o) {
        engine::ParticleSystemQuad* flame =
            engine::ParticleSystemQuad::create(o.name == "torch3" ? "particles/torch3.plist" : "particles/torch.plist");
        auto* torch = new Torch(flame);
        standOn(torch, o.centre.x, o.bottom);
        if (flame) {
            flame->setPosition(torch->getPosition() + engine::Vec2(0, -TORCH_FLAME_DROP));
            l.getStage()->addChild(flame);
        }
        l.addEntity(torch);
        // In the dark "torch3" gives no light. The others all get the burn picture, and a glow is
        // added for "torch" and "torch4" only, so "torch2" passes a null glow.
        if (!l.darkLayer || o.name == "torch3") return;
        engine::Sprite* light = engine::Sprite::create("images/burn.png");
        engine::Sprite* glow = nullptr;
        if (o.name == "torch") glow = engine::Sprite::create("images/light.png");
        if (o.name == "torch4") glow = engine::Sprite::create("images/light2.png");
        l.darkLayer->addEntity(torch, TORCH_LIGHT_SCALE, light, true, glow);
    };

    static const Row mapHoe = [](Level& l, MapObject& o) {
        auto* hoe = new Hoe();
        standOn(hoe, o.centre.x, o.bottom);
        if (o.name == "trap1_right") hoe->setScaleX(-1);
        l.addEntity(hoe);
    };

    static const Row mapFist = [](Level& l, MapObject& o) {
        // The sensor covers the same rectangle as the fist and has its collision off. The fist
        // keeps a pointer to it, so both are made here and both are added to the level.
        Entity* sensor = plainZone(EntityType::FIST_SENSOR, o.width, o.height, false);
        sensor->setPosition(o.centre);
        auto* fist =
            new GreenFist(o.width, o.height, sensor, MapValues::number(o.values, "delay"), o.name == "trap_hand");
        fist->setPosition(o.centre);
        fist->setCallback([&l](Entity* e, int code) {
            if (code != GreenFist::MSG_WARNING && code != GreenFist::MSG_STRIKE) return;
            auto* f = static_cast<GreenFist*>(e);
            const bool strike = code == GreenFist::MSG_STRIKE;
            const float halfWidth = f->getContentSize().width / 2;
            // One sign mirrors the whole burst. For a fist facing left it is 1: dust starts at the
            // right edge and flies left. A strike 80 px wide starts it 40 px right of the centre
            // at -250 px/s; facing right, the offset and the speed change sign.
            const float side = f->isToLeft() ? 1.0f : -1.0f;
            const float rise = strike ? FIST_STRIKE_DUST_RISE : 0;
            const float speed = strike ? FIST_STRIKE_DUST_SPEED : FIST_WARNING_DUST_SPEED;
            l.throwDust(0, f->getPosition() + engine::Vec2(side * halfWidth, side * rise), FIST_DUST_SPREAD_X,
                        FIST_DUST_SPREAD_Y, engine::Vec2(-side * speed, 0),
                        strike ? FIST_STRIKE_DUST_COUNT : FIST_WARNING_DUST_COUNT);
        });
        l.addEntity(sensor);
        l.addEntity(fist);
    };

    static const Row mapRollingStone = [](Level& l, MapObject& o) {
        l.createRollingStone(o.values);
        l.rollingStoneRecords.push_back(o.values);
    };

    static const Row mapQuickSand = [](Level& l, MapObject& o) {
        auto* sand = new QuickSand(o.width, o.height);
        sand->setPosition(o.centre);
        sand->setLocalZOrder(QUICKSAND_Z);
        sand->setCallback([&l](Entity* e, int code) {
            if (code != QuickSand::MSG_SWALLOWED) return;
            auto* sand = static_cast<QuickSand*>(e);
            Entity* swallowed = sand->getDrownEntity();
            if (!swallowed) return;
            // The swallowed entity is taken out of the sand before anything happens to it. The
            // cases below may remove it from the level, and the sand must not hold on to it after
            // that.
            sand->removeEntity(swallowed);
            switch (swallowed->getType()) {
                case EntityType::HERO:
                    if (l.hero) l.hero->instantDie();
                    break;
                case EntityType::ENEMY:
                    static_cast<Enemy*>(swallowed)->die();
                    break;
                case EntityType::COIN:
                case EntityType::PICKABLE:
                case EntityType::HERO_BOMB:
                    l.removeEntity(swallowed, true);
                    break;
                default:
                    break;
            }
        });
        l.addEntity(sand);
        // An area 200 px wide centred at x 500 gets walls centred at 416 and 584, which cover 400
        // to 432 and 568 to 600 and leave 136 px of sand between them.
        for (float side : {-1.0f, 1.0f}) {
            auto* wall = new Entity();
            wall->setRect(SIDE_STATIC_WIDTH, o.height);
            // The 32-px margins inside the area are solid: the sand's rectangle lies between them.
            wall->setPosition(o.centre.x + side * (o.width / 2 - SIDE_STATIC_WIDTH / 2), o.centre.y);
            l.addStatic(wall);
        }
    };

    static const Row mapTileBreak = [](Level& l, MapObject& o) {
        // The kind follows from the exact size drawn in the map: 128 x 64 is wide and 128 x 128
        // big. Any other size, even one pixel off, stays at kind 0.
        int kind = 0;
        if (o.width == 128 && o.height == 64) kind = TileBreak::KIND_WIDE;
        if (o.width == 128 && o.height == 128) kind = TileBreak::KIND_BIG;
        bool ice = o.name == "break_ice";
        TileBreak* tile = l.addTileBreak(kind, ice ? TileBreak::ICE : 0, o.centre);
        if (!ice || !tile) return;
        std::string item = MapValues::text(o.values, "item");
        int type = item == "lantern" || item == "battery" ? PickableItem::BATTERY
                   : item == "food"                       ? PickableItem::FOOD
                   : item == "fireball"                   ? PickableItem::KAME
                                                          : 0;
        if (type == 0) return;
        // The -1 leaves the frozen item without an id. The id of the map object goes to the tile,
        // so the two are not confused when something is looked up by TID.
        PickableItem* frozen = l.createPickable(type, o.centre.x, o.centre.y, 0, -1);
        if (!frozen) return;
        // Without collision with the ground and without gravity the item stays in the middle of
        // the ice instead of dropping out of it. The faint opacity is passed on to its children as
        // well, so that composed items fade as a whole.
        frozen->setStaticCollision(false);
        frozen->setGravityRatio(0);
        frozen->setCascadeOpacityEnabled(true);
        frozen->setOpacity(static_cast<uint8_t>(FROZEN_ITEM_OPACITY));
        tile->setItem(frozen);
    };

    static const Row mapSpike = [](Level& l, MapObject& o) {
        int tag = o.name == "spike_left" ? 1 : o.name == "spike_right" ? 2 : o.name == "spike_top" ? 3 : 0;
        Entity* spike = plainZone(EntityType::SPIKE, o.width, o.height, true);
        spike->setTag(tag);
        spike->setPosition(o.centre);
        l.addEntity(spike);
        // A sideways spike also gets a marker that turns enemies, touching its outer edge. A
        // "spike_left" whose left edge is at 320 has a marker from 288 to 320, with the same code
        // 2 as "flip_left"; "spike_right" mirrors this with code 1.
        if (o.name == "spike_left")
            l.createEnemyFlip(spike->getLeft() - FLIP_MARKER_WIDTH / 2, o.centre.y, FLIP_MARKER_WIDTH, o.height, 2);
        if (o.name == "spike_right")
            l.createEnemyFlip(spike->getRight() + FLIP_MARKER_WIDTH / 2, o.centre.y, FLIP_MARKER_WIDTH, o.height, 1);
    };

    static const Row mapIceGate = [](Level& l, MapObject& o) {
        auto* block = new Entity();
        block->setRect(ICE_GATE_WIDTH, ICE_GATE_HEIGHT);
        // The solid block and the visible pillar stand on the same spot. The pillar receives the
        // block in its constructor, so the block has to exist first.
        standOn(block, o.centre.x, o.bottom);
        l.addStatic(block);
        auto* pillar = new IcePilar(block, MapValues::integer(o.values, "id"));
        standOn(pillar, o.centre.x, o.bottom);
        pillar->setCallback([&l](Entity* e, int code) {
            if (code == IcePilar::MSG_MOVING)
                l.throwDust(Dust::LOOK_SNOW, engine::Vec2(e->getPositionX(), e->getBottom()), ICE_GATE_DUST_WIDTH,
                            ICE_GATE_DUST_HEIGHT, engine::Vec2(0, ICE_GATE_DUST_SPEED), ICE_GATE_DUST_COUNT);
            // Routes are refreshed when the pillar comes to rest, not while it moves. The region
            // begins one cell to the left of and below its lower left corner, so the neighbouring
            // cells are worked out again too.
            if (code == IcePilar::MSG_STOPPED)
                l.refreshAStar(static_cast<int>(e->getLeft() / CELL_SIZE) - 1,
                               static_cast<int>(e->getBottom() / CELL_SIZE) - 1, 2, 4);
        });
        l.addEntity(pillar);
    };

    static const Row mapSwing = [](Level& l, MapObject& o) {
        bool pendulum = o.name.rfind("pendulum", 0) == 0;
        bool front = o.name == "chain2" || o.name == "pendulum2";
        engine::Vec2 top(o.centre.x, o.y + o.height - CHAIN_TOP_DROP);
        auto* ball = new Entity();
        ball->setRect(BALL_SIZE, BALL_SIZE);
        ball->setGravityRatio(0);
        ball->setStaticCollision(false);
        // The ball hangs a full area height below the pivot, and the pivot 32 px below the area's
        // top. For y 100 and height 200 the pivot is at 268 and the ball at 68, which is 32 px
        // under the area's lower edge.
        ball->setPosition(top.x, top.y - o.height);
        Entity* swing = pendulum ? static_cast<Entity*>(new Pendulum(ball, o.height)) : new Chain(ball, o.height);
        swing->setPosition(top);
        if (front) swing->setLocalZOrder(FRONT_Z);
        // A front pendulum brings its ball forward with it, while the ball of "chain2" keeps its
        // ordinary z and only the chain itself moves to the front.
        if (front && pendulum) ball->setLocalZOrder(FRONT_Z);
        if (engine::Sprite* pole = engine::Sprite::createWithSpriteFrameName("pendulum_pole.png")) {
            pole->setPosition(top);
            l.getStage()->addChild(pole);
        }
        l.addEntity(swing);
        l.addEntity(ball);
    };

    static const Row mapSpider = [](Level& l, MapObject& o) {
        engine::Scale9Sprite* rope =
            engine::Scale9Sprite::createWithSpriteFrameName("spider_rope.png", engine::Rect(5.24f, 3.7f, 2, 1.6f));
        auto* spider = new Spider(rope);
        float top = o.y + o.height;
        spider->setPosition(o.centre.x, top - heightOf(spider) / 2);
        if (rope) {
            // Anchored at the middle of its top edge, the rope keeps its upper end at the top of
            // the area and extends downwards when it is lengthened. The spider gets the pointer
            // even when the picture is missing, and it may then be null.
            rope->setAnchorPoint(engine::Vec2(0.5f, 1));
            rope->setPosition(spider->getPositionX(), top);
            l.getStage()->addChild(rope);
        }
        spider->setCallback([&l](Entity* e, int code) { l.onSpiderMessage(e, code); });
        l.addEntity(spider);
    };

    static const Row mapBubbler = [](Level& l, MapObject& o) {
        bool clam = o.name == "clam";
        Entity* e = clam ? static_cast<Entity*>(new Clam()) : new Plupuk();
        standOn(e, o.centre.x, o.bottom);
        int bubbleCode = clam ? Clam::MSG_BUBBLE : Plupuk::MSG_BUBBLE;
        e->setCallback([&l, bubbleCode](Entity* source, int code) {
            if (code != bubbleCode) return;
            // The random values are drawn in separate statements, which fixes their order. Written
            // straight into the call below they would be evaluated in an order C++ leaves open,
            // and the same seed could give different bubbles.
            const float dx = engine::random(-BUBBLE_JITTER, BUBBLE_JITTER);
            const float dy = engine::random(-BUBBLE_JITTER, BUBBLE_JITTER);
            const float vx = engine::random(-BUBBLE_VX, BUBBLE_VX);
            const float vy = engine::random(BUBBLE_VY_MIN, BUBBLE_VY_MAX);
            const float scale = engine::random(BUBBLE_SCALE_MIN, BUBBLE_SCALE_MAX);
            l.addBubble(engine::Vec2(source->getPositionX() + dx, source->getBottom() + BUBBLE_LIFT + dy),
                        engine::Vec2(vx, vy), scale);
        });
        l.addEntity(e);
    };

    static const Row mapDecoration = [](Level& l, MapObject& o) {
        // A decoration whose skeleton the content lacks shows its named box.
        engine::Node* look = Picture::skeleton(o.name, engine::Size(o.width, o.height));
        // A real skeleton is placed by its foot and the substitute box by its centre, so the cast
        // decides which position applies. Either way the look goes straight to the stage: a
        // decoration is no entity and gets no TID.
        if (auto* anim = dynamic_cast<spine::SkeletonAnimation*>(look)) {
            anim->setPosition(o.centre.x, o.bottom);
            // Each decoration starts its idle loop at a random point between 0 and 5 s, so that
            // several of the same kind do not sway in step.
            if (spine::TrackEntry* track = anim->setAnimation(0, "idle", true))
                track->setTrackTime(engine::random(0.0f, DECORATION_START_MAX));
        } else {
            look->setPosition(o.centre);
        }
        l.getStage()->addChild(look);
    };

    // One row per object name; every alias is written out.
    static const std::vector<std::pair<std::string, Row>> table = {
        {"hero",
         [](Level& l, MapObject& o) { l.createHero(o.centre.x, o.bottom, MapValues::flag(o.values, "face_left")); }},
        {"finish",
         [](Level& l, MapObject& o) {
             // The first finish of the map is the one that counts; further ones are ignored, since
             // Level keeps a single pointer to it.
             if (l.finish) return;
             auto* f = new Finish(o.width, o.height);
             f->setPosition(o.centre);
             f->setLocalZOrder(FINISH_Z);
             l.finish = f;
             l.addEntity(f);
         }},
        {"exit",
         [](Level& l, MapObject& o) {
             Entity* e = plainZone(EntityType::EXIT, o.width, o.height, true);
             e->setPosition(o.centre);
             l.addEntity(e);
         }},
        {"coin",
         [](Level& l, MapObject& o) {
             auto* c = new Coin();
             c->setPosition(o.centre);
             l.addEntity(c);
             ++*o.coinCount;
         }},
        {"lantern", mapPickableByName},
        {"battery", mapPickableByName},
        {"food", mapPickableByName},
        {"fireball", mapPickableByName},
        {"gem_0", mapPickableByName},
        {"gem_1", mapPickableByName},
        {"gem_2", mapPickableByName},
        {"gem_3", mapPickableByName},
        {"kooli", mapPickableByName},
        {"bomb", mapPickableByType},
        {"wood", mapPickableByType},
        {"cloth", mapPickableByType},
        {"pwd", mapPickableByType},
        {"dive_tool", mapPickableByType},
        {"vase1", mapPickableByType},
        {"vase2", mapPickableByType},
        {"vase3", mapPickableByType},
        {"vase4", mapPickableByType},
        {"vase5", mapPickableByType},
        {"vase6", mapPickableByType},
        {"door", mapDoor},
        {"door_pass", mapDoor},
        {"door_lock", mapDoor},
        {"enemy1", mapEnemy},
        {"enemy1_1", mapEnemy},
        {"enemy1_1b", mapEnemy},
        {"enemy1_2", mapEnemy},
        {"enemy2", mapEnemy},
        {"enemy2_1", mapEnemy},
        {"enemy2_2", mapEnemy},
        {"enemy3", mapEnemy},
        {"enemy3_1", mapEnemy},
        {"enemy3_2", mapEnemy},
        {"enemy4", mapEnemy},
        {"enemy4_right", mapEnemy},
        {"enemy5", mapEnemy},
        {"enemy5_1", mapEnemy},
        {"enemy5_2", mapEnemy},
        {"enemy_gend", mapEnemy},
        {"enemy_gend_bat", mapEnemy},
        {"enemy_yeti", mapEnemy},
        {"enemy6", mapEnemy},
        {"enemy_skel", mapEnemy},
        {"enemy7", mapEnemy},
        {"enemy8", mapEnemy},
        {"enemy9", mapEnemy},
        {"enemy10", mapEnemy},
        {"enemy_buto", mapEnemy},
        {"enemy1s", mapEnemy},
        {"enemy4s", mapEnemy},
        {"enemy4s_right", mapEnemy},
        {"enemy_zombie", mapEnemy},
        {"enemy_snow", mapAmbusher},
        {"enemy_mole", mapAmbusher},
        {"flip", [](Level& l, MapObject& o) { l.createEnemyFlip(o.centre.x, o.centre.y, o.width, o.height, 0); }},
        {"flip_right", [](Level& l, MapObject& o) { l.createEnemyFlip(o.centre.x, o.centre.y, o.width, o.height, 1); }},
        {"flip_left", [](Level& l, MapObject& o) { l.createEnemyFlip(o.centre.x, o.centre.y, o.width, o.height, 2); }},
        {"npc",
         [](Level& l, MapObject& o) {
             NPC* npc = l.createNPC(MapValues::text(o.values, "npc_name"), MapValues::text(o.values, "anim"),
                                    MapValues::text(o.values, "icon"), o.centre, engine::Size(o.width, o.height));
             npc->_setTID(o.tid);
         }},
        {"cat",
         [](Level& l, MapObject& o) {
             auto* cat = new Cat();
             cat->setName(MapValues::text(o.values, "npc_name"));
             cat->setPosition(o.centre);
             l.addEntity(cat);
             cat->setCallback([&l](Entity* e, int code) { l.onNpcMessage(e, code); });
             l.createNPC(cat);
         }},
        {"owl", mapOwl},
        {"sign",
         [](Level& l, MapObject& o) {
             l.createSign(MapValues::text(o.values, "sign_name"), o.centre, engine::Size(o.width, o.height));
         }},
        {"newspaper",
         [](Level& l, MapObject& o) {
             l.createNewspaper(MapValues::text(o.values, "paper_name"), o.centre, engine::Size(o.width, o.height));
         }},
        {"think",
         [](Level& l, MapObject& o) {
             l.createThinker(MapValues::integer(o.values, "think_id"), o.centre.x, o.centre.y, o.width, o.height);
         }},
        {"torch", mapTorch},
        {"torch2", mapTorch},
        {"torch3", mapTorch},
        {"torch4", mapTorch},
        {"gang",
         [](Level& l, MapObject& o) {
             auto* gang = new Gang();
             gang->setRect(o.width, o.height);
             gang->setPosition(o.centre);
             // The tag carries the id as the map file has it, without the offset, while the TID
             // stamped on the entity afterwards includes it. Compare each only with numbers of its
             // own kind.
             gang->setTag(o.tid - l.tidOffset);
             l.addEntity(gang);
         }},
        {"trap1", mapHoe},
        {"trap1_right", mapHoe},
        {"cp",
         [](Level& l, MapObject& o) {
             auto* cp = new CheckPoint(CheckPoint::KIND_NORMAL);
             standOn(cp, o.centre.x, o.bottom);
             l.addEntity(cp);
             ++*o.checkPointCount;
         }},
        {"cp2",
         [](Level& l, MapObject& o) {
             auto* cp = new LevelBossCP();
             standOn(cp, o.centre.x, o.bottom);
             l.addEntity(cp);
         }},
        {"cp_reward",
         [](Level& l, MapObject& o) {
             // A reward stand offered at this spot (usually a checkpoint's).
             engine::Node* spot = engine::Node::create();
             spot->setPosition(o.centre);
             l.cpReward(spot);
         }},
        {"doll",
         [](Level& l, MapObject& o) {
             auto* doll = new Doll();
             standOn(doll, o.centre.x, o.bottom);
             l.addEntity(doll);
         }},
        {"glue",
         [](Level& l, MapObject& o) {
             auto* glue = new Glue(MapValues::number(o.values, "time"));
             standOn(glue, o.centre.x, o.bottom);
             l.addEntity(glue);
             l.glueRecords.push_back(o.values);
         }},
        {"trap_hand", mapFist},
        {"trap_hand_right", mapFist},
        {"tnt",
         [](Level& l, MapObject& o) {
             auto* tnt = new TNT();
             standOn(tnt, o.centre.x, o.bottom);
             tnt->setCallback([&l](Entity* e, int code) {
                 if (code != TNT::MSG_EXPLODE) return;
                 l.addExplosion(e->getPositionX(), e->getPositionY(), 1.2f);
                 l.explosionAttack(e->getPositionX(), e->getPositionY(), 140, 3, 1, engine::Vec2());
             });
             l.addEntity(tnt);
         }},
        {"crawl",
         [](Level& l, MapObject& o) {
             auto* crawl = new Crawl(o.width, o.height);
             crawl->setPosition(o.centre);
             l.addEntity(crawl);
         }},
        {"water_drop",
         [](Level& l, MapObject& o) {
             auto* drop = new WaterDrop();
             drop->setPosition(o.centre);
             drop->setCallback([&l](Entity* e, int code) {
                 if (code == WaterDrop::MSG_DRIP) l.addWaterDrop(e->getPosition());
             });
             l.addEntity(drop);
         }},
        {"rolling_stone_left", mapRollingStone},
        {"rolling_stone_right", mapRollingStone},
        {"bats_path",
         [](Level& l, MapObject& o) {
             int id = MapValues::integer(o.values, "bat_id");
             // The first path for an id wins and later ones are ignored. A path without points is
             // not stored, so a later object with the same id can still supply it.
             if (l.batPaths.count(id)) return;
             std::vector<engine::Vec2> path = worldPoints(o.values, "polylinePoints", o.x, o.y);
             if (path.empty()) {
                 engine::log("map %s: bats_path %d has no points; skipped", l.mapFile.c_str(), o.tid);
                 return;
             }
             l.batPaths[id] = path;
         }},
        {"bats",
         [](Level& l, MapObject& o) {
             l.createBats(o.values);
             l.batRecords.push_back(o.values);
         }},
        {"bats_trigger",
         [](Level& l, MapObject& o) {
             Entity* e = plainZone(EntityType::BATS_TRIGGER, o.width, o.height, false);
             // The tag links the trigger to its bats through the same `bat_id` that keys batPaths.
             e->setTag(MapValues::integer(o.values, "bat_id"));
             e->setPosition(o.centre);
             l.addEntity(e);
         }},
        {"scorpio",
         [](Level& l, MapObject& o) {
             l.createScorpio(o.values);
             l.scorpioRecords.push_back(o.values);
         }},
        {"quicksand", mapQuickSand},
        {"break", mapTileBreak},
        {"break_ice", mapTileBreak},
        {"coin_sack",
         [](Level& l, MapObject& o) {
             const int num = MapValues::integer(o.values, "num");
             // A number outside the range is brought to its nearest end rather than refused: -3
             // gives an empty sack, and a number above MAX_COINS a full one.
             const int coins = std::clamp(num, 0, CoinSack::MAX_COINS);
             if (coins != num) {
                 engine::logOnce("%s: coin sack %d holds %d coins; %d are used", l.mapFile.c_str(), o.tid, num, coins);
             }
             auto* sack = new CoinSack(coins);
             standOn(sack, o.centre.x, o.bottom);
             l.addEntity(sack);
         }},
        {"gate_lock",
         [](Level& l, MapObject& o) {
             auto* lock = new GateLock(o.height);
             lock->setPosition(o.centre);
             lock->setLocalZOrder(GATE_Z);
             l.addStatic(lock);
             l.gateLocks.push_back(lock);
         }},
        {"gate_pwd",
         [](Level& l, MapObject& o) {
             auto* sensor = new GatePWDSensor();
             auto* gate = new GatePWD(o.height, sensor);
             gate->setPosition(o.centre);
             gate->setLocalZOrder(GATE_Z);
             gate->setCallback([&l](Entity* e, int code) {
                 if (code == GatePWD::MSG_SHOW_KEYPAD) l.showGatePWDDialog(static_cast<GatePWD*>(e));
             });
             // The sensor sits 32 px above the gate's foot, whatever the gate's height. A gate 256
             // px high centred at y 400 has its foot at 272 and the sensor at 304.
             sensor->setPosition(o.centre.x, o.centre.y - o.height / 2 + 32);
             l.addStatic(gate);
             l.addEntity(sensor);
         }},
        {"gate",
         [](Level& l, MapObject& o) {
             auto* gate = new Gate(o.height, MapValues::integer(o.values, "id"));
             gate->setPosition(o.centre);
             gate->setCallback([&l](Entity* e, int code) {
                 if (code != Gate::MSG_CHANGED) return;
                 auto* g = static_cast<Gate*>(e);
                 // The cells refreshed begin one to the left of and one below the gate. The height
                 // is the gate's own in whole cells plus 2, so a partly covered cell at the upper
                 // end is included.
                 l.refreshAStar(static_cast<int>(g->getLeft() / CELL_SIZE) - 1,
                                static_cast<int>(g->getBottom() / CELL_SIZE) - 1, 2,
                                static_cast<int>(g->getH() / CELL_SIZE) + 2);
             });
             l.addStatic(gate);
             l.gates.push_back(gate);
         }},
        {"spike", mapSpike},
        {"spike_left", mapSpike},
        {"spike_right", mapSpike},
        {"spike_top", mapSpike},
        {"ice",
         [](Level& l, MapObject& o) {
             auto* ice = new IceFloor(o.width, o.height);
             ice->setPosition(o.centre.x, o.centre.y + ICE_FLOOR_LIFT);
             l.addEntity(ice);
             l.iceFloors.push_back(ice);
         }},
        {"pit",
         [](Level& l, MapObject& o) {
             Entity* pit = plainZone(EntityType::PIT, o.width, o.height, true);
             pit->setPosition(o.centre);
             l.addEntity(pit);
         }},
        {"tree1",
         [](Level& l, MapObject& o) {
             auto* tree = new Tree1();
             standOn(tree, o.centre.x, o.bottom);
             tree->setCallback([&l](Entity* e, int code) { l.treeListener(static_cast<Tree1*>(e), code); });
             l.addEntity(tree);
         }},
        {"ice_gate", mapIceGate},
        {"chain", mapSwing},
        {"chain2", mapSwing},
        {"pendulum", mapSwing},
        {"pendulum2", mapSwing},
        {"trap_spike",
         [](Level& l, MapObject& o) {
             // The trap is made of whole cells: a width of two and a half cells gives two. It is
             // still centred on the drawn area, so the remainder is shared between both sides.
             auto* trap = new TrapSpike(static_cast<int>(std::floor(o.width / CELL_SIZE)),
                                        MapValues::number(o.values, "on"), MapValues::number(o.values, "off"));
             standOn(trap, o.centre.x, o.bottom);
             l.addEntity(trap);
         }},
        {"spider", mapSpider},
        {"water",
         [](Level& l, MapObject& o) {
             auto* water = new WaterDeep(o.width, o.height);
             water->setPosition(o.centre);
             l.addEntity(water);
         }},
        {"plupuk", mapBubbler},
        {"clam", mapBubbler},
        {"sw1", mapDecoration},
        {"sw2", mapDecoration},
        {"sw3", mapDecoration},
    };

    // 1. and 2.
    tiledMap = engine::TMXTiledMap::create("tiled/" + mapFile);
    dropFarObjects(*tiledMap, mapFile);
    snowStage = false;
    for (engine::Node* child : tiledMap->getChildren()) {
        auto* layer = dynamic_cast<engine::TMXLayer*>(child);
        // A single layer using the snow tileset makes the whole map a snow stage. That decides
        // below between icy and ordinary water and whether fog drifts by, so it has to be known
        // before those are made.
        if (layer && layer->getTileSet() && layer->getTileSet()->sourceImage == SNOW_TILESET) snowStage = true;
    }
    getStage()->addChild(tiledMap);
    engine::Size mapSize = tiledMap->getContentSize();
    getCamera()->setBoundary(engine::Rect(0, 0, mapSize.width, mapSize.height));

    // 3. and 4.
    std::cout << "===== Create Level : " << mapFile << " =====" << std::endl;
    if (engine::TMXObjectGroup* statics = tiledMap->getObjectGroup("static"))
        createStatics(*this, *statics, mapFile);
    else
        engine::log("map %s has no \"static\" group: no ground", mapFile.c_str());

    // 5.
    int coinCount = 0;
    int checkPointCount = 0;
    if (engine::TMXObjectGroup* objects = tiledMap->getObjectGroup("object")) {
        for (engine::Value& value : objects->getObjects()) {
            engine::ValueMap& values = value.asValueMap();
            // The offset is written back into the map's own values, so that the rows, the kept
            // records and createPickable all read the same id. With an offset of 1000 the object
            // 12 becomes 1012 everywhere. It must happen just once for each loaded map.
            values["id"] = engine::Value(MapValues::integer(values, "id") + tidOffset);
            std::string name = MapValues::text(values, "name");
            float x = MapValues::number(values, "x");
            float y = MapValues::number(values, "y");
            float width = MapValues::number(values, "width");
            float height = MapValues::number(values, "height");
            MapObject o{name,
                        values,
                        x,
                        y,
                        width,
                        height,
                        engine::Vec2(x + width / 2, y + height / 2),
                        y,
                        MapValues::integer(values, "id"),
                        &coinCount,
                        &checkPointCount};
            // The list sizes are noted before the row runs. Entities are appended, so those made
            // by this object are the ones from here to the end of the list.
            size_t entitiesBefore = getEntityList().size();
            size_t staticsBefore = getStaticList().size();
            auto row = std::find_if(table.begin(), table.end(), [&o](const auto& r) { return r.first == o.name; });
            if (row == table.end())
                createOtherObject(o.name, o.centre, engine::Size(o.width, o.height), o.values);
            else
                row->second(*this, o);

            // Everything made from a map object carries its id, so saved states and
            // the failure-help list find the same objects when the map is built again.
            if (row == table.end()) continue;
            const std::vector<Entity*>& made = getEntityList();
            // An id that the row has set itself is kept, as only a negative TID counts as unset.
            // Pickables are left out because createPickable gives them theirs, and a frozen item
            // is meant to have none.
            for (size_t i = entitiesBefore; i < made.size(); ++i)
                if (made[i]->getTID() < 0 && made[i]->getType() != EntityType::PICKABLE) made[i]->_setTID(o.tid);
            const std::vector<Entity*>& madeStatics = getStaticList();
            // The list of statics is walked in full once this object has added to it, but the
            // ground already carries its ids, so only entries still without one are stamped.
            if (madeStatics.size() > staticsBefore)
                for (Entity* s : madeStatics)
                    if (s->getTID() < 0) s->_setTID(o.tid);
        }
    } else {
        engine::log("map %s has no \"object\" group: no map objects", mapFile.c_str());
    }

    // 6. and 7.
    if (engine::TMXObjectGroup* waterGroup = tiledMap->getObjectGroup("water")) {
        for (const engine::Value& value : waterGroup->getObjects()) {
            const engine::ValueMap& zone = value.asValueMap();
            float width = MapValues::number(zone, "width");
            float height = MapValues::number(zone, "height");
            WaterEntity* w = snowStage ? new WaterEntityIce(width, height) : new WaterEntity(width, height);
            w->setPosition(MapValues::number(zone, "x") + width / 2, MapValues::number(zone, "y") + height / 2);
            w->_setTID(MapValues::integer(zone, "id"));
            w->setCallback([this](Entity* e, int code) {
                auto* water = static_cast<WaterEntity*>(e);
                if (code == 1) {
                    // A pooled splash is shared with the shots: it keeps
                    // its own size and turn, only its motion and life change.
                    engine::Vec2 dir = water->getSplashDir();
                    const float length = dir.length();
                    // A splash without a direction goes straight up. Dividing by the length 0
                    // would give NaN speeds instead.
                    dir = length > 0 ? engine::Vec2(dir.x / length, dir.y / length) : engine::Vec2(0, 1);
                    for (int i = 0; i < WATER_SPLASH_DROPS; ++i) {
                        BulletWaterSplash* drop = waterSplashPool.obtain();
                        // The pool may have no splash to give; the burst then has fewer drops
                        // instead of failing.
                        if (!drop) continue;
                        drop->setPosition(water->getSplashLoc());
                        addEntity(drop);
                        const float speed = engine::random(WATER_SPLASH_SPEED_MIN, WATER_SPLASH_SPEED_MAX);
                        // Each drop leaves at up to 45 degrees to either side of the splash
                        // direction, and the lines below rotate the unit vector by that angle.
                        // Straight up, turned by 45 degrees at 200 px/s, gives about (-141, 141).
                        const float turn = engine::random(-WATER_SPLASH_TURN, WATER_SPLASH_TURN) * GAME_PI / 180;
                        drop->setTime(engine::random(WATER_SPLASH_LIFE_MIN, WATER_SPLASH_LIFE_MAX));
                        drop->setV(speed * (dir.x * std::cos(turn) - dir.y * std::sin(turn)),
                                   speed * (dir.x * std::sin(turn) + dir.y * std::cos(turn)));
                    }
                } else if (code == 100 && hero && hero->isAttackable()) {
                    // A hero who cannot be attacked at the moment is not frozen either, as the
                    // condition of this branch requires. The freeze comes with a push upwards.
                    hero->setFrozen();
                    hero->setVY(FROZEN_HERO_VY);
                }
            });
            addEntity(w);
        }
    }
    if (engine::TMXObjectGroup* lavaGroup = tiledMap->getObjectGroup("lava")) {
        for (const engine::Value& value : lavaGroup->getObjects()) {
            const engine::ValueMap& zone = value.asValueMap();
            float width = MapValues::number(zone, "width");
            float height = MapValues::number(zone, "height");
            engine::Vec2 centre(MapValues::number(zone, "x") + width / 2, MapValues::number(zone, "y") + height / 2);
            engine::ParticleSystemQuad* smoke = engine::ParticleSystemQuad::create("particles/lava_smoke.plist");
            if (smoke) {
                // The smoke rises from the lava's surface, the upper edge of the zone, and not
                // from its centre. If the effect cannot be loaded, the lava is made with a null
                // pointer.
                smoke->setPosition(centre.x, centre.y + height / 2);
                getStage()->addChild(smoke);
            }
            auto* lava = new Lava(width, height, smoke);
            lava->setPosition(centre);
            lava->_setTID(MapValues::integer(zone, "id"));
            addEntity(lava);
        }
    }
    if (snowStage && !Settings::testerMode) {
        const engine::Vec2& camera = getCamera()->getPosition();
        for (int i = 1; i <= FOG_COUNT; ++i) {
            auto* fog = new Fog(i);
            fog->setPosition(camera.x + static_cast<float>(engine::random(-200, 200)),
                             camera.y + static_cast<float>(engine::random(-300, 300)));
            fog->setLocalZOrder(FOG_Z);
            fog->setCallback([this](Entity* e, int code) {
                // A fog is moved only once the whole of it has passed the camera's left edge.
                // Until then the message is ignored, so a cloud never vanishes in view.
                if (code != Fog::MSG_RECYCLE || e->getRight() >= getCamera()->getLeft()) return;
                auto* f = static_cast<Fog*>(e);
                f->reset();
                float width = f->getRight() - f->getLeft();
                // The width is measured after the reset, then the cloud is placed with its left
                // edge 0 to 200 px beyond the camera's right edge. With that edge at 1000 and a
                // width of 300 the centre lies between 1150 and 1350.
                f->setPosition(getCamera()->getRight() + width / 2 + static_cast<float>(engine::random(0, 200)),
                               getCamera()->getPosition().y + static_cast<float>(engine::random(-300, 300)));
            });
            addEntity(fog);
        }
    }
    if (engine::TMXObjectGroup* camera = tiledMap->getObjectGroup("camera")) {
        for (const engine::Value& value : camera->getObjects()) {
            const engine::ValueMap& zone = value.asValueMap();
            float time = MapValues::number(zone, "time");
            // A zone with time 0 cannot be told from one without a time, since a missing value
            // reads 0; both ease over CAMERA_DEFAULT_TIME. A zone meant to jump at once needs a
            // tiny time instead.
            cameraZones.addEntry(engine::Rect(MapValues::number(zone, "x"), MapValues::number(zone, "y"),
                                              MapValues::number(zone, "width"), MapValues::number(zone, "height")),
                                 engine::Vec2(MapValues::number(zone, "ox"), MapValues::number(zone, "oy")),
                                 time == 0 ? CAMERA_DEFAULT_TIME : time, MapValues::flag(zone, "once"));
        }
    }
    if (engine::TMXObjectGroup* music = tiledMap->getObjectGroup("music")) {
        for (const engine::Value& value : music->getObjects()) {
            const engine::ValueMap& zone = value.asValueMap();
            MusicZone entry;
            entry.rect = engine::Rect(MapValues::number(zone, "x"), MapValues::number(zone, "y"),
                                      MapValues::number(zone, "width"), MapValues::number(zone, "height"));
            entry.file = MapValues::text(zone, "file");
            entry.once = MapValues::flag(zone, "once");
            musicZones.push_back(entry);
        }
    }
    // Comes after the object loop, because only then do all the NPCs of the map exist.
    if (npcsHidden) removeNPCS();

    // 8. and 9.
    optimizeStatics();
    std::cout << "total coins = " << coinCount << std::endl;
    for (size_t i = 0; i < enemyCounts.size(); ++i)
        std::cout << "Enemy " << (i + 1) << " = " << enemyCounts[i] << std::endl;
    std::cout << "Checkpoint = " << checkPointCount << std::endl;
}

// A name without a row in the table ends here and is ignored without a log line. loadTMX does not
// stamp ids on what this makes, so code added here has to set the TID itself from the object's id.
void Level::createOtherObject(const std::string&, const engine::Vec2&, const engine::Size&, engine::ValueMap&) {}

// --- map object factories -------------------------------------------------------------------------

void Level::createPickable(const std::string& name, engine::ValueMap& object, bool record) {
    // The map's reading has already added `tidOffset` to the id; adding it
    // again would give the item a TID no saved state refers to.
    int tid = MapValues::integer(object, "id");
    float width = MapValues::number(object, "width");
    float height = MapValues::number(object, "height");
    float x = MapValues::number(object, "x");
    float y = MapValues::number(object, "y");

    // Stays -1 for a name that is not known and for a gem that is not to be offered; the function
    // then returns without making or recording anything.
    int type = -1;
    float value = 0;
    if (name == "lantern" || name == "battery") {
        type = PickableItem::BATTERY;
        value = PICKABLE_LANTERN_CHARGE;
    } else if (name == "food") {
        type = PickableItem::FOOD;
    } else if (name == "fireball") {
        type = PickableItem::KAME;
    } else if (name == "kooli") {
        type = PickableItem::KOOLI;
    } else if (name.rfind("gem_", 0) == 0) {
        GData* data = GData::getInstance();
        static const char* gems[] = {"gem_0", "gem_1", "gem_2", "gem_3"};
        for (int gem = 0; gem < 4; ++gem) {
            // A gem appears only while it is still of use: not once the market is open, not when
            // it has been installed, and not while it is in the bag. "gem_2" asks for MARKET_GEM_0
            // + 2.
            if (name != gems[gem] || data->isUGMarketOpened()) continue;
            int gemType = PickableItem::MARKET_GEM_0 + gem;
            if (!data->isUGMarketGemInstalled(gem) && !haveItem(gemType)) type = gemType;
        }
    }
    if (type < 0) return;
    // The object is recorded only when an item was really made, so a refused one leaves no entry
    // in pickableRecords.
    if (createPickable(type, x + width / 2, y + height / 2, value, tid) && record) pickableRecords.push_back(object);
}

// Returns null for a vase the player already has and for a type createItem does not know, so
// callers have to test the result.
PickableItem* Level::createPickable(int type, float x, float y, float value, int tid) {
    PickableItem* item = nullptr;
    if (type == PickableItem::KAME) {
        engine::ParticleSystemQuad* effect = engine::ParticleSystemQuad::create("particles/kame_item.plist");
        if (effect) {
            effect->setScale(0.8f);
            effect->setPosition(x, y);
            getStage()->addChild(effect);
        }
        item = new PickableKame(effect);
        item->setChar(35, 24, 45);
        addEntity(item);
        item->setPosition(x, y);
    } else {
        // A vase is found once: one that is carried, deposited or already completed is not laid
        // out again.
        if (type >= PickableItem::VASE_1 && type <= PickableItem::VASE_6 &&
            (haveItem(type) || depositHaveItem(type) || GData::getInstance()->isVaseCompleted(type)))
            return nullptr;
        item = PickableItem::createItem(type);
        if (!item) return nullptr;
        // For these items y is the upper edge, not the centre: an item 40 px high asked for at y
        // 300 covers 260 to 300. The fireball in the branch above is centred on y instead.
        item->setPosition(x, y - heightOf(item) / 2);
        addEntity(item);
    }
    item->setItemType(type);
    item->setItemParam(RecordField::truncate(value));
    if (tid >= 0) item->_setTID(tid);
    return item;
}

Door* Level::createDoor(float x, float y, const std::string& map, int doorId, int type, bool locked) {
    auto* door = new Door(map, doorId, type);
    door->setPosition(x, y);
    door->setCallback([this](Entity* e, int code) {
        if (code != Door::MSG_ENTER) return;
        auto* d = static_cast<Door*>(e);
        enterSubLevel(d->getTMX(), d->getDoorId());
    });
    float mapWidth = tiledMap ? tiledMap->getContentSize().width : 0;
    bool leftHalf = x < mapWidth / 2;
    if (type == Door::TYPE_PASS) {
        // Both edges are read before the resize, which changes them. The door then shrinks to a 10
        // px strip at its outer side: in the left half one from 0 to 64 becomes 0 to 10, and in
        // the right half of a 2000 px map one from 1936 to 2000 becomes 1990 to 2000.
        float left = door->getLeft();
        float right = door->getRight();
        door->setRect(DOOR_PASS_WIDTH, heightOf(door));
        door->setPositionX(leftHalf ? left + DOOR_PASS_WIDTH / 2 : right - DOOR_PASS_WIDTH / 2);
    }
    addEntity(door);
    if (locked) door->setLocked(true);
    // Without a darkness there is nothing to light. During the build the layer still exists at
    // this point, so doors register their lights even on a map that later turns out not to be
    // dark.
    if (!darkLayer) return door;
    if (type == Door::TYPE_BUTTON) {
        darkLayer->addEntity(door, DOOR_LIGHT_SCALE, engine::Sprite::create("images/char_light.png"), false, nullptr);
    } else if (type == Door::TYPE_PASS) {
        engine::Sprite* light = engine::Sprite::create("images/door_light.png");
        if (!light) return door;
        // The light is placed 90 px in from the side of the map, not from the door, and its
        // picture is mirrored on the right. Only its height follows the door.
        float lightX = leftHalf ? PASS_LIGHT_INSET : mapWidth - PASS_LIGHT_INSET;
        if (!leftHalf) light->setScaleX(-1);
        darkLayer->addLight(light, engine::Vec2(lightX, y + PASS_LIGHT_LIFT), PASS_LIGHT_SCALE);
    }
    return door;
}

NPC* Level::createNPC(const std::string& name, const std::string& anim, const std::string& icon,
                      const engine::Vec2& centre, const engine::Size& size) {
    auto* npc = new NPC(anim, icon);
    npc->setName(name);
    // Stands the NPC 2 px above the lower edge of its area, whatever its own height. Centre 200,
    // area height 100 and NPC height 80 give 200 - 50 + 40 + 2 = 192.
    npc->setPosition(centre.x, centre.y - size.height / 2 + heightOf(npc) / 2 + NPC_STAND_GAP);
    addEntity(npc);
    npc->setCallback([this](Entity* e, int code) { onNpcMessage(e, code); });
    createNPC(npc);
    return npc;
}

// Fills an NPC that is already named with its lines from the description; cats and owls come here
// too. The search does not stop at a match, so several elements of one name add their lines in
// file order. A name not found leaves the NPC without talk.
void Level::createNPC(NPC* npc) {
    for (pugi::xml_node element : levelDoc.child("level").children("npc")) {
        if (npc->getName() != element.attribute("name").as_string()) continue;
        pugi::xml_node lines = languageChild(element);
        for (pugi::xml_node text : lines.children("text"))
            npc->addTalk(text.child_value(), text.attribute("img").as_string());
        if (pugi::xml_node question = lines.child("question"))
            npc->setQuestion(question.child_value(), question.attribute("yes").as_string(),
                             question.attribute("no").as_string());
        for (pugi::xml_node alt : element.children("alt")) {
            // Each `alt` element holds another set of lines under its own number; an id that is
            // missing or not a number reads 0.
            int setId = alt.attribute("id").as_int();
            pugi::xml_node altLines = languageChild(alt);
            for (pugi::xml_node text : altLines.children("text"))
                npc->addTalk(setId, text.child_value(), text.attribute("img").as_string());
            if (pugi::xml_node question = altLines.child("question"))
                npc->setQuestion(question.child_value(), question.attribute("yes").as_string(),
                                 question.attribute("no").as_string());
        }
    }
}

Sign* Level::createSign(const std::string& name, const engine::Vec2& position, const engine::Size& size) {
    auto* sign = new Sign(name, size.width, size.height);
    sign->setPosition(position);
    addEntity(sign);
    for (pugi::xml_node element : levelDoc.child("level").children("sign")) {
        if (name != element.attribute("id").as_string()) continue;
        if (pugi::xml_node text = element.child("text")) sign->setText(languageChild(text).child_value());
        if (pugi::xml_node img = element.child("img")) sign->setImage(languageChild(img).child_value());
        // The first element with this id decides, even if it has neither text nor picture. A sign
        // not found in the description still exists and can be read, only without content.
        break;
    }
    sign->setCallback([this](Entity* e, int code) {
        if (code == Sign::MSG_READ) readSign(static_cast<Sign*>(e));
    });
    return sign;
}

Newspaper* Level::createNewspaper(const std::string& name, const engine::Vec2& position, const engine::Size& size) {
    auto* paper = new Newspaper(name, size.width, size.height);
    paper->setPosition(position);
    addEntity(paper);
    createNewspaper(paper);
    return paper;
}

void Level::createNewspaper(Newspaper* paper) {
    // Newspapers report with the sign's message code, so the comparison with Sign::MSG_READ is
    // intended. The callback is set before the search, so that a paper without an entry can still
    // be opened.
    paper->setCallback([this](Entity* e, int code) {
        if (code == Sign::MSG_READ) readNewspaper(static_cast<Newspaper*>(e));
    });
    for (pugi::xml_node element : levelDoc.child("level").children("newspaper")) {
        // An entry without `text` is passed over whole. Unlike the signs, the search goes on after
        // a match, so of several entries with the same id the last one stands.
        if (paper->getName() != element.attribute("id").as_string() || !element.child("text")) continue;
        pugi::xml_node text = languageChild(element.child("text"));
        // A missing part reads as empty text (an element without `text` leaves them all).
        paper->setTitle(text.child("title").child_value());
        paper->setLogo(text.child("logo").child_value());
        paper->setImage(text.child("img").child_value());
        paper->setContent(text.child("content").child_value());
    }
}

Thinker* Level::createThinker(int id, float x, float y, float width, float height) {
    auto* thinker = new Thinker(id);
    thinker->setRect(width, height);
    thinker->setPosition(x, y);
    // The thinker is a resting area: without gravity and without collision with the ground it
    // stays exactly where the map drew it.
    thinker->setGravityRatio(0);
    thinker->setStaticCollision(false);
    addEntity(thinker);
    createThinker(thinker);
    return thinker;
}

void Level::createThinker(Thinker* thinker) {
    for (pugi::xml_node element : levelDoc.child("level").children("think")) {
        if (element.attribute("id").as_int() != thinker->getId()) continue;
        // Each text goes in together with its picture name, "" when none is given, so the texts
        // and images handed to showThinkScreen stay in step.
        for (pugi::xml_node text : languageChild(element).children("text"))
            thinker->addText(text.child_value(), text.attribute("img").as_string());
    }
    thinker->setCallback([this](Entity* e, int code) {
        if (code != Thinker::MSG_THINK) return;
        auto* t = static_cast<Thinker*>(e);
        showThinkScreen(0, t->getTexts(), t->getImages());
    });
}

void Level::putHeroOnObjectName(const std::string& name) {
    // Without a hero, or when no entity has the name, nothing moves. Otherwise the first entity in
    // list order is taken and the hero's feet are set on its lower edge; the camera follows at
    // once.
    if (!hero) return;
    for (Entity* e : getEntityList()) {
        if (e->getName() != name) continue;
        hero->setPosition(e->getPositionX(), e->getBottom() + heightOf(hero) / 2);
        getCamera()->lookAt(hero->getPositionX(), hero->getPositionY());
        checkActive();
        return;
    }
}

// --- map inspection ----------------------------------------------------------------------------

namespace {

// Counts the objects named "coin" only; the contents of coin sacks are not included. A null map or
// one without the object group counts 0, so a sub-level that cannot be loaded does not stop the
// inspection.
int countCoins(engine::TMXTiledMap* map) {
    engine::TMXObjectGroup* group = map ? map->getObjectGroup("object") : nullptr;
    if (!group) return 0;
    int coins = 0;
    for (const engine::Value& value : group->getObjects())
        if (MapValues::text(value.asValueMap(), "name") == "coin") ++coins;
    return coins;
}

}  // namespace

// Adds up the coins of this map and of the maps its doors lead to. It goes one step deep: doors
// inside those maps are not followed.
void Level::inspectTMX() {
    std::cout << " ============== Inspect TMX Begin ============= " << std::endl;
    int total = countCoins(tiledMap);
    std::vector<std::string> targets;
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::DOOR) continue;
        const std::string& map = static_cast<Door*>(e)->getTMX();
        // Each target is counted once however many doors lead to it: with three doors to the same
        // cave its coins are added a single time.
        if (map.empty() || map == GAME_MAP || std::find(targets.begin(), targets.end(), map) != targets.end()) continue;
        targets.push_back(map);
    }
    for (const std::string& map : targets) total += countCoins(engine::TMXTiledMap::create("tiled/" + map));
    std::cout << "total coins : " << total << std::endl;
    std::cout << " ============== Inspect TMX End ============= " << std::endl;
}

bool Level::checkTMXTextures(const std::string& mapPath) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string text = files->getStringFromFile(mapPath);
    std::string fullPath = files->fullPathForFilename(mapPath);
    size_t slash = fullPath.rfind('/');
    // The image paths in a map are relative to the map's own folder, so that folder is cut from
    // the full path with its slash kept: "/data/tiled/cave.tmx" gives "/data/tiled/".
    std::string folder = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    pugi::xml_document doc;
    // Text that is not XML returns true, as does an empty file: there is no image to miss. True
    // therefore means that no missing texture was found, not that the map can be loaded.
    if (!doc.load_string(text.c_str())) return true;
    for (pugi::xml_node tileset : doc.child("map").children("tileset")) {
        std::string source = tileset.child("image").attribute("source").as_string();
        if (!files->isFileExist(folder + source)) return false;
    }
    return true;
}
