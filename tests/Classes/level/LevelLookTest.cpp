// What a player sees of the sample maps: every entity shows something (its
// frames, its skeleton, a named box for a missing picture, or the map's own
// tiles for the objects the map draws), the ground drawn as solid is solid,
// the water's surface stays in its pool and the plain background covers the
// whole view.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/app/Picture.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/EnemySkel.h"
#include "Classes/enemies/EnemyZombie.h"
#include "Classes/objects/Bat.h"
#include "Classes/objects/BulletLava.h"
#include "Classes/objects/BulletLavaSplash.h"
#include "Classes/objects/BulletSnow.h"
#include "Classes/objects/BulletToxic.h"
#include "Classes/objects/BulletToxicSplash.h"
#include "Classes/objects/BulletWater.h"
#include "Classes/objects/BulletWaterSplash.h"
#include "Classes/objects/Chain.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/Clam.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/CoinBlue.h"
#include "Classes/objects/CoinSack.h"
#include "Classes/objects/Doll.h"
#include "Classes/objects/Door.h"
#include "Classes/objects/Finish.h"
#include "Classes/objects/Fog.h"
#include "Classes/objects/Gate.h"
#include "Classes/objects/Gate2.h"
#include "Classes/objects/GateLock.h"
#include "Classes/objects/GatePWD.h"
#include "Classes/objects/GateSwitch.h"
#include "Classes/objects/GendMini.h"
#include "Classes/objects/Glue.h"
#include "Classes/objects/GlueBullet.h"
#include "Classes/objects/GreenFist.h"
#include "Classes/objects/Hoe.h"
#include "Classes/objects/IceKnife.h"
#include "Classes/objects/IceKnife2.h"
#include "Classes/objects/IceKnifeDebris.h"
#include "Classes/objects/IcePilar.h"
#include "Classes/objects/Knife.h"
#include "Classes/objects/KnifeBomb.h"
#include "Classes/objects/LevelBossCP.h"
#include "Classes/objects/MurvelFly.h"
#include "Classes/objects/Pendulum.h"
#include "Classes/objects/Plupuk.h"
#include "Classes/objects/QuickSand.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/objects/RollingStone.h"
#include "Classes/objects/Scorpio.h"
#include "Classes/objects/Spider.h"
#include "Classes/objects/TNT.h"
#include "Classes/objects/TileBreak.h"
#include "Classes/objects/TrapFloor.h"
#include "Classes/objects/TrapSpike.h"
#include "Classes/objects/Tree1.h"
#include "Classes/objects/WaterAnim.h"
#include "Classes/objects/WaterAnimDeep.h"
#include "Classes/objects/WaterDrop.h"
#include "Classes/objects/WaterDropItem.h"
#include "Classes/ui/AntiFlameCounter.h"
#include "Classes/ui/GhostSensor.h"
#include "Classes/ui/LanternButton.h"
#include "Classes/ui/LiveIcon.h"
#include "Classes/ui/O2Indicator.h"
#include "Classes/ui/WaterGunCounter.h"
#include "engine/draw/ClippingRectangleNode.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/physics/EntityType.h"
#include "murvel/SourceDir.h"
#include "tests/Classes/level/LevelFixture.h"

namespace {

using engine::Rect;
using engine::Vec2;

/// A level that opens its tile map and lists for the checks.
class LookLevel : public ProbeLevel {
public:
    using Level::tiledMap;
    using Level::waterAnims;
    using ProbeLevel::ProbeLevel;
};

/// The entity's box in the world layer, px.
Rect boxOf(const Entity* e) {
    return Rect(e->getLeft(), e->getBottom(), e->getRight() - e->getLeft(), e->getTop() - e->getBottom());
}

/// A node the backend draws something for: a sprite with a picture (a
/// missing one draws as its named box), a skeleton, a colour layer.
bool drawsItself(const engine::Node* n) {
    const engine::Size size = n->getContentSize();
    const bool sized = size.width * std::abs(n->getScaleX()) > 0 && size.height * std::abs(n->getScaleY()) > 0;
    if (dynamic_cast<const spine::SkeletonAnimation*>(n)) return true;
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(n)) return sized && sprite->getTexture() != nullptr;
    if (dynamic_cast<const engine::LayerColor*>(n)) return sized;
    return false;
}

/// Some visible node of the subtree (visible all the way down) draws.
bool showsSomething(const engine::Node* n) {
    if (!n->isVisible()) return false;
    if (drawsItself(n)) return true;
    for (const engine::Node* child : n->getChildren())
        if (showsSomething(child)) return true;
    return false;
}

/// The world rectangle a node covers (its content box, no rotation).
Rect worldBox(const engine::Node* n) {
    const Vec2 low = n->convertToWorldSpace(Vec2(0, 0));
    const Vec2 high = n->convertToWorldSpace(Vec2(n->getContentSize().width, n->getContentSize().height));
    return Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(high.y - low.y));
}

/// The map draws over the entity: a tile of some layer, or a water strip or
/// band that replaced the water tiles.
bool drawnByMap(LookLevel* level, const Entity* e) {
    engine::TMXTiledMap* map = level->tiledMap;
    if (!map) return false;
    const Rect box = boxOf(e);
    const Vec2 low = e->getParent()->convertToWorldSpace(box.origin);
    const Rect world(low, box.size);
    for (engine::Node* strip : level->waterAnims) {
        for (engine::Node* sibling : strip->getParent()->getChildren())
            if ((dynamic_cast<WaterAnim*>(sibling) || dynamic_cast<WaterAnimDeep*>(sibling)) &&
                worldBox(sibling).intersectsRect(world))
                return true;
    }
    const engine::Size tile = map->getTileSize();
    const int rows = static_cast<int>(map->getMapSize().height);
    for (engine::Node* child : map->getChildren()) {
        auto* layer = dynamic_cast<engine::TMXLayer*>(child);
        if (!layer || !layer->isVisible()) continue;
        const int c0 = static_cast<int>(box.getMinX() / tile.width);
        const int c1 = static_cast<int>((box.getMaxX() - 1) / tile.width);
        const int r0 = static_cast<int>(box.getMinY() / tile.height);
        const int r1 = static_cast<int>((box.getMaxY() - 1) / tile.height);
        for (int c = c0; c <= c1; ++c)
            for (int r = r0; r <= r1; ++r)
                if (c >= 0 && r >= 0 && c < layer->getLayerSize().width && r < rows &&
                    layer->getTileGIDAt(c, rows - 1 - r) != 0)
                    return true;
    }
    return false;
}

/// Kinds the map's tiles (or the moving strips made of them) draw; the
/// entity is only the touch zone.
const std::set<int> MAP_DRAWN = {EntityType::DOOR,       EntityType::SPIKE, EntityType::WATER,    EntityType::CRAWL,
                                 EntityType::WATER_DEEP, EntityType::LAVA,  EntityType::ICE_FLOOR};
/// Zones nobody sees: the game places them only to be touched.
const std::set<int> UNSEEN = {EntityType::ENEMY_FLIP,   EntityType::EXIT,        EntityType::HERO_STICK,
                              EntityType::BATS_TRIGGER, EntityType::PIT,         EntityType::THINKER,
                              EntityType::GANG,         EntityType::FIST_SENSOR, EntityType::GATE_PWD_SENSOR,
                              // Hit boxes carried by an enemy's drawn blade or hand,
                              EntityType::ENEMY_SWORD,  EntityType::ENEMY_SHIELD, EntityType::HAND_ATTACK,
                              // and an ambusher while it hides in the ground.
                              EntityType::ENEMY_SNOW};

/// The zombie's hand is a plain hit box without a kind of its own.
bool isZombieHand(const std::vector<Entity*>& all, const Entity* e) {
    for (Entity* other : all)
        if (auto* zombie = dynamic_cast<EnemyZombie*>(other); zombie && zombie->getHand() == e) return true;
    return false;
}

/// The big skeleton's hands: hit boxes that its drawn skeleton carries.
bool isSkeletonHand(const std::vector<Entity*>& all, const Entity* e) {
    for (Entity* other : all) {
        auto* skeleton = dynamic_cast<EnemySkel*>(other);
        if (!skeleton) continue;
        Entity* left = nullptr;
        Entity* right = nullptr;
        skeleton->getHands(left, right);
        if (e == left || e == right) return true;
    }
    return false;
}

/// A chain hangs still and has no ball: the ball it carries is hidden and harmless.
bool isChainBall(const std::vector<Entity*>& all, const Entity* e) {
    for (Entity* other : all)
        if (auto* chain = dynamic_cast<Chain*>(other); chain && chain->getBall() == e) return true;
    return false;
}

std::vector<std::string> sampleMaps() {
    std::vector<std::string> maps;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(MURVEL_SOURCE_DIR) + "/resources/tiled"))
        if (entry.path().extension() == ".tmx") maps.push_back(entry.path().filename().string());
    // The raft ride's river is no level map: its "object" group means other things there.
    maps.erase(std::remove(maps.begin(), maps.end(), "raft.tmx"), maps.end());
    std::sort(maps.begin(), maps.end());
    return maps;
}

class LevelLookTest : public ::testing::Test {
protected:
    void open(const std::string& map) {
        // One driver at a time: the engine's singletons belong to it.
        driver.reset();
        GData::destroyInstance();
        driver = std::make_unique<engine::HeadlessDriver>();
        auto owned = std::make_unique<RecordingApp>();
        RecordingApp* app = owned.get();
        ASSERT_TRUE(driver->start(std::move(owned)));
        level = new LookLevel(LevelConfig{map});
        app->changeScene(level);
        // The application loads the sheet at its start; this one is bare.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("level.plist");
        level->initLevel(false);
        driver->run(0.5f);
    }
    void TearDown() override {
        driver.reset();
        GData::destroyInstance();
        Lang::destroyInstance();
    }

    std::unique_ptr<engine::HeadlessDriver> driver;
    LookLevel* level = nullptr;
};

TEST_F(LevelLookTest, EveryEntityOfTheSampleMapsShowsSomething) {
    const std::vector<std::string> maps = sampleMaps();
    ASSERT_GE(maps.size(), 2u);
    int checked = 0;
    for (const std::string& map : maps) {
        SCOPED_TRACE(map);
        open(map);
        std::vector<Entity*> all = level->getEntityList();
        for (Entity* s : level->getStaticList())
            if (dynamic_cast<TileBreak*>(s)) all.push_back(s);
        for (Entity* e : all) {
            const int kind = e->getType();
            SCOPED_TRACE("kind " + std::to_string(kind) + " at " + std::to_string(e->getPositionX()) + "," +
                         std::to_string(e->getPositionY()));
            if (UNSEEN.count(kind) || isZombieHand(all, e) || isSkeletonHand(all, e) || isChainBall(all, e)) continue;
            // A drip spot is only where its drops start; the drops draw themselves.
            if (dynamic_cast<WaterDrop*>(e)) continue;
            ++checked;
            // The green fist waits out of sight in its zone: its fist and arm
            // show once it punches.
            if (auto* fist = dynamic_cast<GreenFist*>(e)) {
                ASSERT_NE(fist->getStrip(), nullptr);
                fist->getStrip()->setVisible(true);
                EXPECT_TRUE(showsSomething(fist)) << "the punching fist draws nothing";
                fist->getStrip()->setVisible(false);
                continue;
            }
            if (MAP_DRAWN.count(kind)) {
                EXPECT_TRUE(drawnByMap(level, e)) << "the map draws nothing over it";
                continue;
            }
            EXPECT_TRUE(e->isVisible());
            EXPECT_TRUE(showsSomething(e)) << "no visible node of a non-zero size";
            // An enemy wears its skeleton, or a box named after the missing file.
            if (auto* enemy = dynamic_cast<Enemy*>(e)) {
                ASSERT_NE(enemy->getLook(), nullptr);
                if (auto* box = dynamic_cast<engine::Sprite*>(enemy->getLook())) {
                    EXPECT_TRUE(Picture::isPlaceholder(box));
                    EXPECT_EQ(box->getTexture()->getKey(), "anim/" + enemy->getSkeletonName() + ".json");
                }
            }
        }
    }
    // The two stage maps alone hold more than twenty of them.
    EXPECT_GT(checked, 20);
}

TEST_F(LevelLookTest, EveryObjectKindShowsSomethingWhenMadeAlone) {
    // Kinds the sample maps do not place, made the way the level makes them.
    open("level01b.tmx");
    struct Row {
        const char* name;
        std::function<Entity*()> make;
    };
    const Row rows[] = {
        {"bat", [this] { return new Bat(level, 1, false); }},
        {"water shot", [] { return new BulletWater(); }},
        {"lava shot", [] { return new BulletLava(); }},
        {"toxic shot", [] { return new BulletToxic(); }},
        {"glue shot", [] { return new GlueBullet(); }},
        {"glue", [] { return new Glue(2); }},
        {"knife", [] { return new Knife(nullptr, Vec2(100, 0)); }},
        {"exploding knife", [] { return new KnifeBomb(nullptr, Vec2(-100, 0)); }},
        {"icicle", [] { return new IceKnife(); }},
        {"large icicle", [] { return new IceKnife2(); }},
        {"snow clod", [] { return new BulletSnow(0); }},
        {"soil clod", [] { return new BulletSnow(1); }},
        {"rolling stone", [] { return new RollingStone(true); }},
        {"barrel", [] { return new TNT(); }},
        {"water drop", [] { return new WaterDropItem(); }},
        {"clam", [] { return new Clam(); }},
        {"gate", [] { return new Gate(192, 1); }},
        {"gate lock", [] { return new GateLock(192); }},
        {"code gate", [] { return new GatePWD(192, nullptr); }},
        {"flying ghost", [] { return new MurvelFly(); }},
        {"ice pillar", [] { return new IcePilar(nullptr, 1); }},
        {"doll", [] { return new Doll(); }},
        {"hoe", [] { return new Hoe(); }},
        {"robot", [this] { return new RobotMagneta(level, 50); }},
        {"scorpion", [] { return new Scorpio(false); }},
        {"spider", [] { return new Spider(nullptr); }},
        {"tree", [] { return new Tree1(); }},
        {"spike trap", [] { return new TrapSpike(2, 1, 1); }},
        {"pendulum", [] { return new Pendulum(nullptr, 300); }},
        {"chain", [] { return new Chain(nullptr, 300); }},
        {"quicksand", [] { return new QuickSand(256, 128); }},
        {"fog", [] { return new Fog(2); }},
        {"blue coin", [] { return new CoinBlue(); }},
        {"water splash", [] { return new BulletWaterSplash(); }},
        {"lava splash", [] { return new BulletLavaSplash(); }},
        {"toxic splash", [] { return new BulletToxicSplash(); }},
        {"icicle debris", [] { return new IceKnifeDebris(2); }},
        {"port checkpoint", [] { return new CheckPoint(CheckPoint::KIND_PORT); }},
        {"boss checkpoint", [] { return new LevelBossCP(); }},
        {"wide breakable tile", [] { return new TileBreak(TileBreak::KIND_WIDE, TileBreak::ICE); }},
        {"boss gate", [] { return new Gate2(192, 1); }},
        {"gate switch", [] { return new GateSwitch(1); }},
        {"tilting floor", [] { return new TrapFloor(0, 3); }},
        {"ghost minion", [] { return new GendMini(); }},
        {"bubbling spot", [] { return new Plupuk(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Entity* e = row.make();
        e->setPosition(400, 300);
        // Looked at before a step: a splash of no life leaves at its first.
        level->addEntity(e);
        EXPECT_TRUE(showsSomething(e));
        level->removeEntity(e, true);
        driver->step(1);
    }
}

TEST_F(LevelLookTest, EveryHudPieceShowsSomethingAndItsState) {
    open("level01b.tmx");
    struct Row {
        const char* name;
        engine::Node* piece;
    };
    LiveIcon* lives = LiveIcon::create();
    O2Indicator* air = O2Indicator::create();
    LanternButton* lantern = LanternButton::create(false);
    const Row rows[] = {{"lives", lives},
                        {"air", air},
                        {"lantern", lantern},
                        {"ghost sensor", GhostSensor::create()},
                        {"fire guard", AntiFlameCounter::create(5)},
                        {"water gun", WaterGunCounter::create()},
                        {"robot battery", RobotMagneta::Indicator::create()}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        level->addOverlayChild(row.piece);
        EXPECT_TRUE(showsSomething(row.piece));
    }

    // Half the breath left: the first three of five bubbles stay bright.
    air->setValue(0.5f);
    std::vector<int> bright;
    for (engine::Node* bubble : air->getChildren()) bright.push_back(bubble->getOpacity() == 255);
    EXPECT_EQ(bright, (std::vector<int>{1, 1, 1, 0, 0}));
    // One life: one full heart, two empty ones.
    lives->setLives(1);
    std::vector<engine::Rect> hearts;
    for (engine::Node* child : lives->getChildren())
        if (child->getContentSize().width == 16)
            hearts.push_back(static_cast<engine::Sprite*>(child)->getTextureRect());
    ASSERT_EQ(hearts.size(), 3u);
    EXPECT_NE(hearts[0], hearts[1]);
    EXPECT_EQ(hearts[1], hearts[2]);
    // The lamp's switch shows its state: off, then on.
    auto switches = [lantern] {
        return std::vector<int>{lantern->getOnPicture()->isVisible(), lantern->getOffPicture()->isVisible()};
    };
    EXPECT_EQ(switches(), (std::vector<int>{0, 1}));
    lantern->setON(true);
    EXPECT_EQ(switches(), (std::vector<int>{1, 0}));
}

TEST_F(LevelLookTest, TheGroundDrawnAsSolidIsSolid) {
    // Local ids of the stage tileset that look like ground the hero stands
    // on, and where inside the tile (fractions from its lower-left corner)
    // the drawn ground is sure to be, off the diagonals through the tile
    // corners (the point probe casts its ray at 45 degrees). Every other id
    // is drawn where the hero passes: decorations, spikes, doors, walls
    // behind, water.
    struct Solid {
        int id;
        Vec2 at;
    };
    const Solid solids[] = {
        {0, {0.45f, 0.55f}}, {1, {0.45f, 0.55f}}, {2, {0.45f, 0.55f}}, {3, {0.8f, 0.3f}}, {4, {0.8f, 0.3f}},
        {12, {0.7f, 0.15f}}, {13, {0.7f, 0.5f}}};
    const std::set<int> passable = {5, 6, 7, 9, 10, 23, 71, 73, 87};
    for (const char* map : {"level01.tmx", "level01b.tmx"}) {
        SCOPED_TRACE(map);
        open(map);
        engine::TMXTiledMap* tiles = level->tiledMap;
        ASSERT_NE(tiles, nullptr);
        const int rows = static_cast<int>(tiles->getMapSize().height);
        const engine::Size size = tiles->getTileSize();
        int solidTiles = 0;
        for (engine::Node* child : tiles->getChildren()) {
            auto* layer = dynamic_cast<engine::TMXLayer*>(child);
            if (!layer) continue;
            const int first = static_cast<int>(layer->getTileSet()->firstGid);
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < layer->getLayerSize().width; ++c) {
                    const uint32_t gid = layer->getTileGIDAt(c, r);
                    if (gid == 0) continue;
                    const int id = static_cast<int>(gid) - first;
                    SCOPED_TRACE(std::string(layer->getLayerName()) + " tile " + std::to_string(id) + " at column " +
                                 std::to_string(c) + ", row " + std::to_string(r));
                    const Solid* solid = nullptr;
                    for (const Solid& s : solids)
                        if (s.id == id) solid = &s;
                    if (!solid) {
                        EXPECT_TRUE(passable.count(id)) << "a tile id the check does not know";
                        continue;
                    }
                    ++solidTiles;
                    const Vec2 p((c + solid->at.x) * size.width, (rows - 1 - r + solid->at.y) * size.height);
                    EXPECT_TRUE(level->isPointHitStatic(p, false))
                        << "drawn as ground, but nothing stops the hero there";
                }
            }
        }
        EXPECT_GT(solidTiles, 10);
    }
}

TEST_F(LevelLookTest, TheWaterSurfaceStaysInsideItsPool) {
    open("level01.tmx");
    ASSERT_FALSE(level->waterAnims.empty());
    Entity* pool = nullptr;
    for (Entity* e : level->getEntityList())
        if (e->getType() == EntityType::WATER) pool = e;
    ASSERT_NE(pool, nullptr);
    for (engine::Node* strip : level->waterAnims) {
        // Every tile of the strip is cut by a rectangle no wider than the pool.
        int clipped = 0;
        for (engine::Node* tile : static_cast<WaterAnim*>(strip)->getStrip()->getChildren()) {
            const engine::Node* clip = nullptr;
            for (const engine::Node* n = tile->getParent(); n && n != strip; n = n->getParent())
                if (auto* c = dynamic_cast<const engine::ClippingRectangleNode*>(n)) clip = c;
            ASSERT_NE(clip, nullptr) << "a tile outside any rectangle clip";
            const Rect region = static_cast<const engine::ClippingRectangleNode*>(clip)->getClippingRegion();
            const Vec2 left = strip->convertToWorldSpace(region.origin);
            const Vec2 right = strip->convertToWorldSpace(Vec2(region.getMaxX(), region.getMaxY()));
            const Vec2 poolLeft = pool->getParent()->convertToWorldSpace(Vec2(pool->getLeft(), pool->getBottom()));
            const Vec2 poolRight = pool->getParent()->convertToWorldSpace(Vec2(pool->getRight(), pool->getTop()));
            EXPECT_GE(left.x, poolLeft.x - 0.5f);
            EXPECT_LE(right.x, poolRight.x + 0.5f);
            ++clipped;
        }
        EXPECT_GT(clipped, 0);
    }
}

TEST_F(LevelLookTest, ThePlainBackgroundCoversTheWholeView) {
    // The second sample map has no background picture.
    open("level01b.tmx");
    engine::Layer* backgrounds = level->getBackgroundLayer();
    ASSERT_EQ(backgrounds->getChildren().size(), 1u);
    engine::Node* plain = backgrounds->getChildren().front();
    ASSERT_NE(dynamic_cast<engine::LayerColor*>(plain), nullptr);
    const Vec2 low = plain->convertToWorldSpace(Vec2(0, 0));
    const Vec2 high = plain->convertToWorldSpace(Vec2(plain->getContentSize().width, plain->getContentSize().height));
    EXPECT_LE(low.x, 0.5f);
    EXPECT_LE(low.y, 0.5f);
    EXPECT_GE(high.x, level->getWidth() - 0.5f);
    EXPECT_GE(high.y, level->getHeight() - 0.5f);
}

}  // namespace
