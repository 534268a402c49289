// Enemy creation and the enemies' groups (gangs, bats, scorpions, rolling
// stones).
//
// Hit boxes and effects that an enemy kind takes in its constructor are
// added to the world before the enemy, so that they are stepped first and
// an enemy never moves a box the world does not know yet.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/Enemy1.h"
#include "Classes/enemies/Enemy10.h"
#include "Classes/enemies/Enemy1Dive.h"
#include "Classes/enemies/Enemy1Kungfu.h"
#include "Classes/enemies/Enemy1Laser.h"
#include "Classes/enemies/Enemy1LaserV1.h"
#include "Classes/enemies/Enemy2.h"
#include "Classes/enemies/Enemy2Shoot.h"
#include "Classes/enemies/Enemy2Var1.h"
#include "Classes/enemies/Enemy3.h"
#include "Classes/enemies/Enemy3Bomb.h"
#include "Classes/enemies/Enemy3Sword.h"
#include "Classes/enemies/Enemy3SwordObj.h"
#include "Classes/enemies/Enemy4.h"
#include "Classes/enemies/Enemy4Dive.h"
#include "Classes/enemies/Enemy5.h"
#include "Classes/enemies/Enemy5Debris.h"
#include "Classes/enemies/Enemy5Fire.h"
#include "Classes/enemies/Enemy5Shield.h"
#include "Classes/enemies/Enemy5ShieldSword.h"
#include "Classes/enemies/Enemy6.h"
#include "Classes/enemies/Enemy7.h"
#include "Classes/enemies/Enemy8.h"
#include "Classes/enemies/Enemy9.h"
#include "Classes/enemies/EnemyButo.h"
#include "Classes/enemies/EnemyGend.h"
#include "Classes/enemies/EnemyGendBat.h"
#include "Classes/enemies/EnemyHandAttack.h"
#include "Classes/enemies/EnemySkel.h"
#include "Classes/enemies/EnemyYeti.h"
#include "Classes/enemies/EnemyZombie.h"
#include "Classes/level/Level.h"
#include "Classes/objects/Bat.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/IceFloor.h"
#include "Classes/objects/RollingStone.h"
#include "Classes/objects/Scorpio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/tilemap/TMXLayer.h"
#include "framework/physics/EntityType.h"

namespace {

constexpr const char* SKULL_FIRE = "particles/skull_fire.plist";
constexpr float SKULL_FIRE_SCALE_BIG = 1.5f;
constexpr float SKULL_FIRE_SCALE_SMALL = 0.5f;
/// The burning skeleton's flame sits this far above its feet plus half its height.
constexpr float SKULL_FIRE_RISE = 20;
// Draw order used below: enemies and scorpions take 1, the flames 2, bats and rolling stones 3, so
// a flame is drawn over the skeleton that burns when both share a parent.
constexpr int Z_ENEMY = 1;
constexpr int Z_EFFECT = 2;
constexpr int Z_CREATURE = 3;
constexpr float HAND_WIDTH = 100;
constexpr float HAND_HEIGHT = 50;
constexpr float SWORD_SIZE = 100;
constexpr float SKEL_HAND_WIDTH = 75;
constexpr float SKEL_HAND_HEIGHT = 120;
// Turns teleport ranges given in tiles into world units: a min_teleport_x of 3 becomes 192.
constexpr float TILE = 64;
constexpr int BAT_JITTER = 3;

bool has(const engine::ValueMap& map, const char* key) { return map.find(key) != map.end(); }

// An absent key reads as the shared Null value, so callers can convert the result without testing
// first. The reference points into the map, so it must not outlive it.
const engine::Value& get(const engine::ValueMap& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() ? engine::Value::Null : it->second;
}

/// A number property of an enemy's map object. Text that is not a whole
/// finite number (Tiled writes untyped properties as text) reads as
/// `fallback`, logged once per map, property and text.
float numberProperty(const engine::ValueMap& map, const char* key, float fallback, const std::string& mapFile) {
    const engine::Value& value = get(map, key);
    // Typed values need no parsing. A missing key arrives here as Null, whose type is not STRING,
    // and takes the fallback without a log line.
    if (value.getType() != engine::Value::Type::STRING) return value.isNull() ? fallback : value.asFloat();
    const std::string& text = value.asString();
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12px" leaves end on the p and is
    // refused. Empty text needs its own test, because there end already points at the terminator.
    // "inf" and "nan" parse to the end and are stopped by isfinite.
    const bool whole = !text.empty() && end && *end == '\0' && std::isfinite(parsed);
    if (whole) return static_cast<float>(parsed);
    engine::logOnce("Level: enemy property %s = \"%s\" in %s is not a number; the default is used", key, text.c_str(),
                    mapFile.c_str());
    return fallback;
}

/// Places a hit box and adds it to the world ahead of its owner.
template <typename T>
T* addHitBox(Level& level, T* box, float x, float y) {
    // The position is set before the box is added, so the world first sees it at the spawn point.
    // The concrete type is returned so that it can go straight into an enemy's constructor.
    box->setPosition(x, y);
    level.addEntity(box);
    return box;
}

/// Hands are moved by their owner; left to gravity they would fall out of the map.
void makeWeightless(Entity* hand) {
    hand->setGravityRatio(0);
    hand->setStaticCollision(false);
    hand->setCollision(false);
}

// Only builds the hand; the caller must still pass it to addHitBox to bring it into the world.
Entity* plainHand(float width, float height) {
    auto* hand = new Entity();
    hand->setRect(width, height);
    makeWeightless(hand);
    return hand;
}

// The hand enters the world without an owner, since the enemy does not exist yet; gendruwo links
// the two afterwards.
EnemyHandAttack* handAttack(Level& level, float x, float y) {
    auto* hand = new EnemyHandAttack();
    hand->setRect(HAND_WIDTH, HAND_HEIGHT);
    return addHitBox(level, hand, x, y);
}

// T must derive from Enemy and take a level and a hand in its constructor. Enemy and hand refer to
// each other, so the hand is made first, given to the constructor, and told its owner last.
template <typename T>
Enemy* gendruwo(Level& level, float x, float y) {
    EnemyHandAttack* hand = handAttack(level, x, y);
    auto* enemy = new T(&level, hand);
    hand->setOwner(enemy);
    return enemy;
}

// Ties a map object name to its counter and its factory. The factories are lambdas without
// captures, because only those convert to the plain function pointer held here; whatever a factory
// needs must come through its arguments.
struct EnemyRow {
    // A view, not a copy: it must refer to text that lives as long as the table, as the string
    // literals do.
    std::string_view name;
    /// 1..6, or 0 for kinds outside the counted families.
    int family;
    // Returns an enemy that is not yet in the world; createEnemy places and adds it. Hit boxes and
    // flames made on the way are already added when it returns.
    Enemy* (*make)(Level& level, float x, float y, const engine::ValueMap& object);
};

// Every map object name that makes an enemy; the first matching row wins.
const std::array<EnemyRow, 29> ENEMY_ROWS{{
    {"enemy1", 1, [](Level& l, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy1(&l); }},
    {"enemy1_1", 1, [](Level& l, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy1Laser(&l); }},
    {"enemy1_2", 1, [](Level& l, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy1Kungfu(&l); }},
    {"enemy1_1b", 1, [](Level& l, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy1LaserV1(&l); }},
    {"enemy2", 2, [](Level&, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy2(); }},
    {"enemy2_1", 2, [](Level&, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy2Var1(); }},
    {"enemy2_2", 2, [](Level&, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy2Shoot(); }},
    {"enemy3", 3, [](Level& l, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy3(&l); }},
    {"enemy3_1", 3,
     [](Level& l, float x, float y, const engine::ValueMap&) -> Enemy* {
         // The sword is a separate entity with its own life in the world, which is why onEnemyDied
         // has to take it out when its Enemy3Sword dies.
         auto* sword = new Enemy3SwordObj();
         sword->setRect(SWORD_SIZE, SWORD_SIZE);
         addHitBox(l, sword, x, y);
         auto* enemy = new Enemy3Sword(&l, sword);
         sword->setOwner(enemy);
         return enemy;
     }},
    {"enemy3_2", 3, [](Level& l, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy3Bomb(&l); }},
    {"enemy4", 4, [](Level&, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy4(); }},
    {"enemy4_right", 4,
     [](Level&, float, float, const engine::ValueMap&) -> Enemy* {
         auto* enemy = new Enemy4();
         enemy->setLeft();
         return enemy;
     }},
    {"enemy5", 5, [](Level&, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy5(0); }},
    {"enemy5_1", 5,
     [](Level& l, float x, float y, const engine::ValueMap&) -> Enemy* { return l.createEnemy5_1(x, y); }},
    {"enemy5_2", 5,
     [](Level& l, float x, float y, const engine::ValueMap&) -> Enemy* {
         auto* sword = addHitBox(l, new Enemy5ShieldSword(), x, y);
         auto* enemy = new Enemy5Shield(sword);
         sword->setOwner(enemy);
         return enemy;
     }},
    {"enemy6", 6, [](Level& l, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy6(&l); }},
    {"enemy_gend", 0, [](Level& l, float x, float y, const engine::ValueMap&) { return gendruwo<EnemyGend>(l, x, y); }},
    {"enemy_gend_bat", 0,
     [](Level& l, float x, float y, const engine::ValueMap&) { return gendruwo<EnemyGendBat>(l, x, y); }},
    {"enemy_yeti", 0, [](Level& l, float x, float y, const engine::ValueMap&) { return gendruwo<EnemyYeti>(l, x, y); }},
    {"enemy_buto", 0, [](Level& l, float, float, const engine::ValueMap&) -> Enemy* { return new EnemyButo(&l); }},
    {"enemy_skel", 0,
     [](Level& l, float x, float y, const engine::ValueMap&) -> Enemy* {
         engine::ParticleSystemQuad* fire = engine::ParticleSystemQuad::create(SKULL_FIRE);
         fire->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
         fire->setScale(SKULL_FIRE_SCALE_BIG);
         // Replaces the gravity loaded from the particle file, so the flame's particles are not
         // pulled in any direction by it.
         fire->setGravity(engine::Vec2(0, 0));
         fire->setPosition(x, y);
         l.addChild(fire);
         fire->setLocalZOrder(Z_EFFECT);
         // Both hands start on the same spawn point and are weightless, so neither drifts before
         // the skeleton moves it.
         Entity* left = addHitBox(l, plainHand(SKEL_HAND_WIDTH, SKEL_HAND_HEIGHT), x, y);
         Entity* right = addHitBox(l, plainHand(SKEL_HAND_WIDTH, SKEL_HAND_HEIGHT), x, y);
         return new EnemySkel(fire, left, right);
     }},
    {"enemy7", 0, [](Level& l, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy7(&l); }},
    {"enemy8", 0, [](Level&, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy8(); }},
    {"enemy9", 0, [](Level& l, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy9(&l); }},
    {"enemy10", 0, [](Level&, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy10(); }},
    {"enemy1s", 0,
     [](Level&, float, float, const engine::ValueMap& object) -> Enemy* {
         auto* enemy = new Enemy1Dive();
         // Read directly, not through numberProperty, so neither a default nor a log line applies
         // to these two values.
         enemy->setPatrolDist(get(object, "px").asInt(), get(object, "py").asInt());
         return enemy;
     }},
    {"enemy4s", 0, [](Level&, float, float, const engine::ValueMap&) -> Enemy* { return new Enemy4Dive(); }},
    {"enemy4s_right", 0,
     [](Level&, float, float, const engine::ValueMap&) -> Enemy* {
         auto* enemy = new Enemy4Dive();
         enemy->setRight();
         return enemy;
     }},
    {"enemy_zombie", 0,
     [](Level& l, float x, float y, const engine::ValueMap&) -> Enemy* {
         // Built here and not by plainHand because no rectangle is set: the hand keeps the size a
         // new Entity has.
         auto* hand = new Entity();
         makeWeightless(hand);
         return new EnemyZombie(addHitBox(l, hand, x, y));
     }},
}};

/// The bone pieces of a dead skeleton: picture, rectangle, offset from it.
struct DebrisRow {
    const char* picture;
    float width;
    float height;
    float dx;
    float dy;
};
// The long pieces mirror each other at dx -12 and 12. On each side they sit at dy 0 and -15, so
// two pieces 30 high overlap by half. With the skull, one skeleton leaves six pieces.
constexpr std::array<DebrisRow, 5> BONES{{
    {"e5_d1.png", 30, 30, 0, -6},
    {"e5_d2.png", 10, 30, -12, 0},
    {"e5_d2.png", 10, 30, -12, -15},
    {"e5_d2.png", 10, 30, 12, 0},
    {"e5_d2.png", 10, 30, 12, -15},
}};
constexpr float SKULL_SIZE = 30;
constexpr float SKULL_RISE = 30;

// onEnemyDied asks only for the three skeleton kinds, so the last line serves the plain SKELETON.
const char* skullPicture(int kind) {
    if (kind == Enemy::SKELETON_FIRE) return "e5_d0_1.png";
    if (kind == Enemy::SKELETON_SWORD) return "e5_d0_2.png";
    return "e5_d0.png";
}

/// The sheet frame, or the texture cache's named placeholder box when the
/// sheet lacks it, so that a piece is never drawn as nothing.
engine::Sprite* piecePicture(const char* name, float width, float height) {
    if (engine::SpriteFrame* found = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return engine::Sprite::createWithSpriteFrame(found);
    engine::Sprite* box = engine::Sprite::createWithTexture(engine::TextureCache::getInstance()->addImage(name));
    // Cuts the placeholder to the piece's own rectangle, so what is seen matches what collides. A
    // frame found in the sheet keeps its own size.
    box->setTextureRect(engine::Rect(0, 0, width, height));
    return box;
}

// Compares whole names, so "enemy1" never catches "enemy1_1" and the order of such rows does not
// matter. The pointer leads into the constant table and stays valid; null means the name is
// unknown.
const EnemyRow* findEnemyRow(const std::string& name) {
    for (const EnemyRow& row : ENEMY_ROWS)
        if (row.name == name) return &row;
    return nullptr;
}

}  // namespace

// --- collisions and enemies
// -------------------------------------------------------------------------------------------------------

Enemy* Level::createEnemy(float x, float y, const std::string& name, engine::ValueMap& object, bool record) {
    // Stays null for an unknown name. The placing overload then returns at once, and the caller
    // receives null.
    Enemy* enemy = nullptr;
    if (const EnemyRow* row = findEnemyRow(name)) {
        enemy = row->make(*this, x, y, object);
        // Families count from 1 and the array from 0: an enemy3_1 has family 3 and raises
        // enemyCounts[2]. Family 0 is left uncounted, and the upper bound keeps a new family
        // number in the table from writing past the array.
        if (row->family >= 1 && row->family <= static_cast<int>(enemyCounts.size())) ++enemyCounts[row->family - 1];
    } else {
        engine::logOnce("Level: unknown enemy \"%s\" in %s; skipped", name.c_str(), mapFile.c_str());
    }
    createEnemy(x, y, enemy, object);
    // Depends on record alone, so an object whose name is unknown is recorded as well.
    if (record) enemyRecords.push_back(object);
    return enemy;
}

// Finishes an enemy from any source: place it, store its properties, add it to the world, apply
// the map's overrides, then call onReady and attach the listener. The map is taken by value, so
// the caller's copy cannot be changed here.
Enemy* Level::createEnemy(float x, float y, Enemy* enemy, engine::ValueMap properties) {
    if (!enemy) return nullptr;
    // The given y is the level of the feet while an entity's position is its centre. With a height
    // of 80 and y 200 the centre goes to 241, which leaves the feet one unit clear of the ground.
    const engine::Vec2 position(x, y + enemy->getContentSize().height / 2 + 1);
    enemy->setPosition(position);
    enemy->setSpesials(get(properties, "special").asString());
    // Without the key the value set by the enemy's own class stands; unreadable text falls back to
    // that same value. Fractions are cut off, so 2.7 becomes 2.
    if (has(properties, "agr"))
        enemy->setAggressivity(
            static_cast<int>(numberProperty(properties, "agr", static_cast<float>(enemy->getAggressivity()), mapFile)));
    enemy->setInitialData(get(properties, "id").asInt(), position);
    enemy->setPassMode(get(properties, "pass").asBool());
    if (enemy->getEnemyType() == Enemy::KUYANG) {
        // The flying head hangs where the map put it; only the recorded start keeps the raised point.
        enemy->setPosition(x, y);
        const float dx = get(properties, "dx").asFloat();
        const float dy = get(properties, "dy").asFloat();
        // Both distances must be non-zero: dx 200 with dy 0 leaves the patrol as it was. The cast
        // is unchecked, so the KUYANG type must belong to Enemy6 objects only.
        if (dx != 0 && dy != 0) static_cast<Enemy6*>(enemy)->setPatrol(dx, dy);
    }
    // A gang member must not wake by itself. Only ids above 0 count here; populateGang does the
    // same for whatever enemy it adds, id 0 included.
    if (get(properties, "gang_id").asInt() > 0) enemy->setSelfActivation(false);
    // populateGang later finds an enemy's gang through the gang_id in this stored dictionary, so
    // it has to be kept on the enemy.
    enemy->setDictionary(properties);
    addEntity(enemy);
    enemy->setLocalZOrder(Z_ENEMY);
    // This and the overrides after it are applied before onReady, so onReady already sees the
    // map's values. Each falls back to the enemy's current value when its text is not a number.
    if (has(properties, "activate_x"))
        enemy->setActivatedDist(numberProperty(properties, "activate_x", enemy->getActivatedDist(), mapFile));
    if (has(properties, "activate_y_plus"))
        enemy->setActivatedYPlus(numberProperty(properties, "activate_y_plus", enemy->getActivatedYPlus(), mapFile));
    if (has(properties, "hp")) enemy->setFullHP(numberProperty(properties, "hp", enemy->getFullHP(), mapFile));
    // The minimum switches the range on; a map that gives only max_teleport_x changes nothing.
    // With 2 and 5 the range passed is 128 to 320.
    if (enemy->getEnemyType() == Enemy::KUNTI && has(properties, "min_teleport_x")) {
        if (auto* kunti = dynamic_cast<Enemy3*>(enemy)) {
            // An absent max stays 0, an open bound; the Kunti orders two set bounds.
            kunti->setTeleportRange(numberProperty(properties, "min_teleport_x", 0, mapFile) * TILE,
                                    numberProperty(properties, "max_teleport_x", 0, mapFile) * TILE);
        }
    }
    enemy->onReady();
    // Attached after onReady, so enemyListener gets nothing sent through this callback while
    // onReady runs. The lambda holds the level itself, which must outlive any message from the
    // enemy.
    enemy->setCallback([this](Entity* sender, int code) { enemyListener(static_cast<Enemy*>(sender), code); });
    // Placed last so that nothing above, onReady included, can switch self-activation back on for
    // a manual enemy.
    if (get(properties, "manual").asBool()) enemy->setSelfActivation(false);
    return enemy;
}

// Clears up what hangs on a dying enemy: its place on ice floors, the bones of a skeleton, the
// sword of an Enemy3Sword. It does not remove the enemy itself.
void Level::onEnemyDied(Enemy* enemy) {
    if (!enemy) return;
    // Every floor is asked, whether or not the enemy stood on it, so that none goes on holding a
    // dead enemy.
    for (IceFloor* floor : iceFloors) floor->removeEntity(enemy);
    const int kind = enemy->getEnemyType();
    if (kind == Enemy::SKELETON || kind == Enemy::SKELETON_FIRE || kind == Enemy::SKELETON_SWORD) {
        // Copied once and captured by value, so all pieces scatter from the same point. For a
        // skeleton at (100, 50) the skull starts at (100, 80), the first bone at (100, 44) and the
        // lowest left one at (88, 35).
        const engine::Vec2 at = enemy->getPosition();
        auto scatter = [this, at](const char* picture, float width, float height, float dx, float dy) {
            auto* piece = new Enemy5Debris();
            piece->addChild(piecePicture(picture, width, height));
            piece->setRect(width, height);
            piece->setPosition(at.x + dx, at.y + dy);
            addEntity(piece);
        };
        scatter(skullPicture(kind), SKULL_SIZE, SKULL_SIZE, 0, SKULL_RISE);
        for (const DebrisRow& row : BONES) scatter(row.picture, row.width, row.height, row.dx, row.dy);
    }
    if (auto* swordKunti = dynamic_cast<Enemy3Sword*>(enemy)) {
        if (Enemy3SwordObj* sword = swordKunti->getSword()) removeEntity(sword, true);
        // Cleared right after the removal, so the dying enemy keeps no pointer to a sword that has
        // left the world.
        swordKunti->setSwordEntity(nullptr);
    }
}

// The flame is added to the level here, but the enemy is only returned; createEnemy places it and
// adds it to the world.
Enemy5Fire* Level::createEnemy5_1(float x, float y) {
    engine::ParticleSystemQuad* fire = engine::ParticleSystemQuad::create(SKULL_FIRE);
    fire->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
    fire->setScale(SKULL_FIRE_SCALE_SMALL);
    fire->setGravity(engine::Vec2(0, 0));
    addChild(fire);
    auto* enemy = new Enemy5Fire(fire);
    // Needs the enemy's height, so the flame can be placed only after the enemy is built. With y
    // 100 and a height of 80 it sits at 160.
    fire->setPosition(x, y + enemy->getContentSize().height / 2 + SKULL_FIRE_RISE);
    fire->setLocalZOrder(Z_EFFECT);
    return enemy;
}

// Makes an unseen marker centred on x and y. Without gravity and static collision it stays where
// it is put, and it is recognised by its ENEMY_FLIP type and its tag.
void Level::createEnemyFlip(float x, float y, float width, float height, int tag) {
    auto* marker = new Entity();
    marker->setRect(width, height);
    marker->setPosition(x, y);
    marker->setGravityRatio(0);
    marker->setStaticCollision(false);
    marker->setType(EntityType::ENEMY_FLIP);
    marker->setTag(tag);
    addEntity(marker);
}

// Works from the world's entity list, so the gangs and their enemies must have been added before
// this runs.
void Level::populateGang() {
    // Copied: nothing is added during the pass, but the list must not be walked while it could change.
    const std::vector<Entity*> list = getEntityList();
    for (Entity* e : list)
        if (e->getType() == EntityType::GANG)
            if (auto* gang = dynamic_cast<Gang*>(e)) populateGang(gang);
}

void Level::populateGang(Gang* gang) {
    if (!gang) return;
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::ENEMY) continue;
        auto* enemy = dynamic_cast<Enemy*>(e);
        // The key must be tested first: a missing gang_id could read as 0 and draw an enemy
        // without a gang into one tagged 0.
        if (!enemy || !has(enemy->getDictionary(), "gang_id")) continue;
        if (get(enemy->getDictionary(), "gang_id").asUnsignedInt() != static_cast<unsigned int>(gang->getTag()))
            continue;
        enemy->setSelfActivation(false);
        gang->addEnemy(enemy);
    }
}

// Gives each bat the path of its group, so it has to run after createBats has made the bats and
// batPaths has been filled.
void Level::populateBats() {
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::BAT) continue;
        auto* bat = dynamic_cast<Bat*>(e);
        if (!bat) continue;
        // The bat's id is the bat_id that createBats gave it. find is used because indexing would
        // add an empty path for an unknown id.
        const auto path = batPaths.find(bat->getID());
        if (path == batPaths.end() || path->second.empty()) {
            // A bat without a path would fly nowhere; the map is at fault, the game goes on without it.
            engine::logOnce("Level: bat group %d in %s has no path; its bats are skipped", bat->getID(),
                            mapFile.c_str());
            bat->remove(true);
            continue;
        }
        // setPositions takes the points as one run of numbers: (10, 20) and (30, 40) become 10,
        // 20, 30, 40.
        std::vector<float> flat;
        flat.reserve(path->second.size() * 2);
        for (const engine::Vec2& p : path->second) {
            flat.push_back(p.x);
            flat.push_back(p.y);
        }
        bat->setPositions(flat);
    }
}

void Level::createBats(engine::ValueMap& object) {
    const int id = get(object, "bat_id").asInt();
    const int num = get(object, "num").asInt();
    // A negative number gives no bats and a large one stops at MAX_BATS; either case is logged
    // with both numbers.
    const int count = std::clamp(num, 0, MAX_BATS);
    if (count != num) engine::logOnce("%s: a flock of %d bats has %d", mapFile.c_str(), num, count);
    const float width = get(object, "width").asFloat();
    const float height = get(object, "height").asFloat();
    const float x = get(object, "x").asFloat();
    const float y = get(object, "y").asFloat();
    const bool invisible = get(object, "invisible").asBool();
    for (int i = 0; i < count; ++i) {
        auto* bat = new Bat(this, id, invisible);
        // Spreads the flock evenly with a gap at both ends: three bats in a width of 400 stand at
        // 100, 200 and 300 from the left. The small random height keeps them from forming a
        // straight line.
        bat->setPosition(x + (i + 1) * width / (count + 1), y + height / 2 + engine::random(-BAT_JITTER, BAT_JITTER));
        addEntity(bat);
        bat->setLocalZOrder(Z_CREATURE);
    }
}

void Level::createScorpio(engine::ValueMap& object) {
    auto* scorpion = new Scorpio(get(object, "pass").asBool());
    // Centred across the object's width and standing on its lower edge, so half the scorpion's own
    // height is added, not half the object's.
    scorpion->setPosition(get(object, "x").asFloat() + get(object, "width").asFloat() / 2,
                          get(object, "y").asFloat() + scorpion->getContentSize().height / 2);
    scorpion->_setTID(get(object, "id").asInt());
    createScorpio2(scorpion);
}

// The part of the setup shared with scorpions that were not built from a map object: such a
// scorpion must already have its position.
void Level::createScorpio2(Entity* scorpion) {
    if (!scorpion) return;
    addEntity(scorpion);
    scorpion->setLocalZOrder(Z_ENEMY);
    scorpion->setCallback([this](Entity* sender, int code) { onScorpioMessage(sender, code); });
}

void Level::createRollingStone(engine::ValueMap& object) {
    const float width = get(object, "width").asFloat();
    const float height = get(object, "height").asFloat();
    const float x = get(object, "x").asFloat() + width / 2;
    // Only the exact name rolling_stone_right passes false; any other name passes true.
    auto* stone = new RollingStone(get(object, "name").asString() != "rolling_stone_right");
    stone->setPosition(x, get(object, "y").asFloat() + height / 2);
    addEntity(stone);
    stone->setLocalZOrder(Z_CREATURE);
    stone->_setTID(get(object, "id").asInt());
    // A stone drawn sunk into the ground is lifted onto that ground's surface.
    engine::Vec2 p(x, stone->getBottom());
    if (Entity* ground = isInLand(p)) {
        // Bounds the climb even if the point keeps testing as inside. With the ground's top at 100
        // and the stone's bottom at 90, the point rises in steps of 1 to 102 at most.
        const float limit = ground->getTop() + 1;
        while (p.y <= limit && PlatformerWorld::isInLand(p, ground)) p.y += 1;
        // The point marks the stone's bottom while its position is the centre, so half the height
        // goes back on. With no ground under the point the stone stays as the map drew it.
        stone->setPositionY(p.y + stone->getContentSize().height / 2);
    }
    stone->setCallback([this](Entity* sender, int code) { onRollingStoneMessage(sender, code); });
}
