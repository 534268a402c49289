// The darkness layer's state: lights that follow their entities into the
// darkness texture, replacement, deferred removal, timeouts, flicker, zoom
// and disposal; and the torch that runs its flame only in view.
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/DarkLayer2.h"
#include "Classes/objects/LightSprite.h"
#include "Classes/objects/Torch.h"
#include "engine/base/Ref.h"
#include "engine/draw/RenderTexture.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/BlendFunc.h"
#include "engine/sprite/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/physics/Entity.h"

namespace {

// One step at 60 frames a second; the tests pass it to update by hand, so time moves only when a
// test says so.
constexpr float FRAME = 1.0f / 60;
// Half of these, (480, 270), is the screen point where the view's centre lands, and the expected
// positions are counted from there.
constexpr float W = 960, H = 540;

// Each test gets its own layer and hero. The driver is a member, so it exists before SetUp makes
// the first node and is destroyed only after TearDown has released both.
class DarkLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dark = new DarkLayer(W, H);
        // Retained before the release pool is emptied below, so that the test has a reference of
        // its own whatever the pool drops; TearDown gives this one back.
        dark->retain();
        hero = new Entity();
        hero->setPosition(1000, 300);
        engine::AutoreleasePool::getInstance()->clear();
        // The camera looks at (1000, 300): the hero stands at the screen's middle.
        dark->setView(engine::Vec2(1000, 300), 1);
    }
    void TearDown() override {
        dark->release();
        hero->release();
    }
    /// The nodes drawn into the darkness texture in the last pass.
    std::vector<engine::Node*> drawn() const {
        // Collected in drawing order from the texture's recorded commands. The pointers are
        // borrowed and are only meant for comparing.
        std::vector<engine::Node*> nodes;
        for (const auto& command : dark->getRenderTexture()->getCommands()) nodes.push_back(command.node);
        return nodes;
    }
    // A new sprite at each call, because the layer changes the blend, scale and position of a
    // picture it is given.
    static engine::Sprite* picture() { return engine::Sprite::create("images/char_light.png"); }

    engine::HeadlessDriver driver;
    DarkLayer* dark = nullptr;
    Entity* hero = nullptr;
};

TEST_F(DarkLayerTest, AHoleFollowsItsEntityAndErasesTheDarkness) {
    engine::Sprite* light = picture();
    // The arguments are the entity to follow, the scale, the picture of the hole, whether it
    // flickers, and a glow sprite.
    DarkLayer::Light* made = dark->addEntity(hero, 3, light, false, nullptr);
    ASSERT_NE(made, nullptr);
    // The picture adds no colour of its own and multiplies what is already in the texture by 1
    // minus its alpha: where alpha is 1 the darkness goes to 0, where it is 0.25 three quarters
    // stay.
    EXPECT_EQ(light->getBlendFunc(),
              (engine::BlendFunc{engine::BlendFactor::ZERO, engine::BlendFactor::ONE_MINUS_SRC_ALPHA}));
    // Positions and scales are worked out in render, so a sprite has to be read after a pass, not
    // straight after its entity or the view moved.
    dark->render();
    auto* texture = dark->getRenderTexture();
    EXPECT_TRUE(texture->isCleared());
    EXPECT_FLOAT_EQ(texture->getClearColor().a, 1);  // plain black, fully opaque
    ASSERT_EQ(drawn(), std::vector<engine::Node*>{light});
    EXPECT_EQ(light->getPosition(), engine::Vec2(W / 2, H / 2));
    EXPECT_FLOAT_EQ(light->getScaleX(), 3);

    hero->setPosition(1100, 250);
    dark->render();
    // The hero's distance from the view's centre is (1100 - 1000, 250 - 300) = (100, -50), which
    // puts the hole at (580, 220).
    EXPECT_EQ(light->getPosition(), engine::Vec2(W / 2 + 100, H / 2 - 50));
    // The camera moving takes the hole with it the other way.
    dark->setView(engine::Vec2(1050, 300), 1);
    dark->render();
    EXPECT_EQ(light->getPosition(), engine::Vec2(W / 2 + 50, H / 2 - 50));
}

TEST_F(DarkLayerTest, FixedLightsAndGlowsStandWhereTheyArePut) {
    // Without an entity the light keeps the world point given here: 900 is 100 left of the view's
    // centre, so it is drawn at x 380.
    DarkLayer::Light* fixed = dark->addLight(nullptr, engine::Vec2(900, 300), 4);
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(fixed->getSprite(), nullptr);  // the default picture
    EXPECT_EQ(fixed->getEntity(), nullptr);
    engine::Sprite* glow = picture();
    // No picture for the hole is passed, only a glow. The hero still gets a hole with a picture,
    // which is why two nodes are counted below.
    dark->addEntity(hero, 2, nullptr, false, glow);
    EXPECT_EQ(glow->getParent(), dark->getViewNode());
    // Adding blend: the glow brightens the scene under it, so 0.3 with 0.5 on top becomes 0.8. The
    // hole's blend would only scale what is there.
    EXPECT_EQ(glow->getBlendFunc(), (engine::BlendFunc{engine::BlendFactor::ONE, engine::BlendFactor::ONE}));
    dark->render();
    EXPECT_EQ(fixed->getSprite()->getPosition(), engine::Vec2(W / 2 - 100, H / 2));
    EXPECT_EQ(glow->getPosition(), engine::Vec2(W / 2, H / 2));
    EXPECT_EQ(drawn().size(), 2u);  // the glow is not drawn into the darkness
}

TEST_F(DarkLayerTest, ASecondLightReplacesTheFirstUnlessItIsKept) {
    // Kept only as a pointer. Once the next call has replaced this light, it must not be followed
    // any more.
    DarkLayer::Light* first = dark->addEntity(hero, 3, picture(), false, nullptr);
    DarkLayer::Light* second = dark->addEntity(hero, 5, picture(), true, nullptr);
    EXPECT_EQ(dark->getLightCount(), 1u);
    EXPECT_EQ(dark->getLight(hero), second);
    EXPECT_FLOAT_EQ(second->getScale(), 5);
    (void)first;
    second->setReplaceable(false);
    // With a light that is not replaceable the call hands back the existing one and drops the new
    // scale: 5 stays, not 9. A caller therefore can't take the result for a light with the values
    // it passed.
    EXPECT_EQ(dark->addEntity(hero, 9, picture(), false, nullptr), second);
    EXPECT_FLOAT_EQ(dark->getLight(hero)->getScale(), 5);
    EXPECT_EQ(dark->getLightCount(), 1u);
}

TEST_F(DarkLayerTest, RemovalWaitsForTheNextUpdateAndTimeoutsRunOut) {
    dark->addEntity(hero, 3, picture(), false, nullptr);
    auto* blast = new Entity();
    // The test gives its own reference to the release pool, so this entity needs no release at the
    // end, unlike the hero.
    blast->autorelease();
    DarkLayer::Light* flash = dark->addEntity(blast, 6, picture(), false, nullptr);
    flash->setTimeout(0.5f);
    auto* fire = new Entity();
    fire->autorelease();
    DarkLayer::Light* kept = dark->addEntity(fire, 6, picture(), true, nullptr);
    // Set before the timeout, so that the timeout below reaches a light that is already kept.
    kept->setReplaceable(false);
    kept->setTimeout(0.5f);  // ignored: a kept light has no timeout

    dark->removeEntity(hero);
    // A second removal in the same frame must change nothing: the light is already marked and goes
    // once.
    dark->removeEntity(hero);
    EXPECT_EQ(dark->getLightCount(), 3u);  // still walked safely this frame
    // The update is where marked lights leave the list; until then the count still has the hero,
    // the blast and the fire.
    dark->update(FRAME);
    EXPECT_EQ(dark->getLight(hero), nullptr);
    EXPECT_EQ(dark->getLightCount(), 2u);

    // Starts at one FRAME because the update above already counted. In all about 0.45 s pass,
    // still short of the 0.5 s timeout; the ten steps after it bring the time past 0.6 s.
    for (float t = FRAME; t < 0.45f; t += FRAME) dark->update(FRAME);
    EXPECT_NE(dark->getLight(blast), nullptr);
    for (int i = 0; i < 10; ++i) dark->update(FRAME);
    EXPECT_EQ(dark->getLight(blast), nullptr);
    EXPECT_EQ(dark->getLight(fire), kept);
}

TEST_F(DarkLayerTest, FlickerStaysWithinTenPercentAndTwoPixels) {
    DarkLayer::Light* light = dark->addEntity(hero, 3, picture(), true, nullptr);
    // No entity and no flicker: the control light, whose factor has to stay at exactly 1.
    DarkLayer::Light* steady = dark->addEntity(nullptr, 3, picture(), false, nullptr);
    int changes = 0;
    float last = light->getFlickerFactor();
    for (int i = 0; i < 300; ++i) {
        dark->update(FRAME);
        const float f = light->getFlickerFactor();
        EXPECT_GE(f, 1);
        EXPECT_LT(f, 1.1f);
        EXPECT_LE(std::fabs(light->getFlickerOffset().x), 2);
        EXPECT_LE(std::fabs(light->getFlickerOffset().y), 2);
        // An exact comparison is meant here: the factor stays the same between draws, so a
        // difference marks a new draw.
        changes += f != last;
        last = f;
    }
    // A new draw at least every 0.1 s: 5 s give at least 50 changes.
    EXPECT_GE(changes, 50);
    EXPECT_FLOAT_EQ(steady->getFlickerFactor(), 1);
    dark->render();
    // Render multiplies the light's scale by the flicker factor, so 3 times [1, 1.1) gives [3,
    // 3.3).
    const float drawnScale = light->getSprite()->getScaleX();
    EXPECT_GE(drawnScale, 3);
    EXPECT_LT(drawnScale, 3.3f);
}

TEST_F(DarkLayerTest, AtZoomTwoHolesAreHalfAsLargeAndKeepTheSpritesOwnScale) {
    engine::Sprite* mirrored = picture();
    // The sprite's own scale is set before it is handed over. Its sign has to survive, or the
    // picture would lose its mirroring.
    mirrored->setScaleX(-2);
    dark->addEntity(hero, 3, mirrored, false, nullptr);
    dark->setView(engine::Vec2(1000, 300), 2);
    hero->setPosition(1200, 300);
    dark->render();
    // Own scale times light scale divided by zoom: -2 * 3 / 2 = -3 across and 1 * 3 / 2 = 1.5
    // upwards.
    EXPECT_FLOAT_EQ(mirrored->getScaleX(), -3);
    EXPECT_FLOAT_EQ(mirrored->getScaleY(), 1.5f);
    // Distances are divided by the zoom as well: 200 px in the world are 100 px on the screen.
    EXPECT_EQ(mirrored->getPosition(), engine::Vec2(W / 2 + 100, H / 2));
}

TEST_F(DarkLayerTest, TheMapsDarkTilesAreTheDarknessAtTheViewsScale) {
    const char* xml = R"(<?xml version="1.0"?>
<map version="1.10" orientation="orthogonal" width="2" height="2" tilewidth="64" tileheight="64">
 <tileset firstgid="1" name="t" tilewidth="64" tileheight="64"><image source="tile_stage_1.png" width="64" height="64"/></tileset>
 <layer name="dark" width="2" height="2"><data encoding="csv">1,1,1,0</data></layer>
</map>)";
    engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(xml, "");
    ASSERT_NE(map, nullptr);
    // The test holds the map itself while its layer is taken out of it and drawn elsewhere.
    map->retain();
    engine::TMXLayer* tiles = map->getLayer("dark");
    ASSERT_NE(tiles, nullptr);
    dark->setTMXDark(tiles);
    EXPECT_EQ(dark->getTMXLayer(), tiles);
    EXPECT_EQ(tiles->getParent(), nullptr);  // drawn only into the darkness
    dark->addEntity(hero, 3, picture(), false, nullptr);

    dark->setView(engine::Vec2(1000, 300), 2);
    dark->render();
    auto* texture = dark->getRenderTexture();
    // The texture starts transparent, so only cells with a tile are dark. The fourth cell is 0 in
    // the data and has none.
    EXPECT_FLOAT_EQ(texture->getClearColor().a, 0);  // the tiles are the darkness
    ASSERT_FALSE(texture->getCommands().empty());
    // The tiles have to come first: a hole only scales what is already in the texture, and tiles
    // drawn after it would cover it again.
    EXPECT_EQ(texture->getCommands().front().node, tiles);
    // Drawn at half size from the view offset; its own place and size come back.
    const engine::AffineTransform& m = texture->getCommands().front().transform;
    // The zoom of 2 becomes a drawing scale of 1 / 2. It applies to the recorded pass only, as the
    // layer's own scale is 1 again below.
    EXPECT_FLOAT_EQ(m.a, 0.5f);
    EXPECT_FLOAT_EQ(m.tx, dark->getViewOffset().x);
    EXPECT_FLOAT_EQ(tiles->getScale(), 1);
    EXPECT_EQ(tiles->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(texture->getCommands().back().node, dark->getLight(hero)->getSprite());
    map->release();
}

TEST_F(DarkLayerTest, ADisposedLayerHoldsNothingAndDrawsNothing) {
    engine::Sprite* light = picture();
    dark->addEntity(hero, 3, light, false, nullptr);
    // Read after the light was added, so the layer's reference to the hero is included and
    // disposal must lower the count by one.
    const unsigned heroRefs = hero->getReferenceCount();
    dark->render();
    const unsigned passes = dark->getRenderTexture()->getPassCount();
    dark->dispose();
    EXPECT_TRUE(dark->isDisposed());
    EXPECT_EQ(dark->getLightCount(), 0u);
    EXPECT_EQ(hero->getReferenceCount(), heroRefs - 1);
    // Both calls have to be harmless on a disposed layer; the unchanged pass count shows that
    // neither drew.
    dark->render();
    dark->update(FRAME);
    EXPECT_EQ(dark->getRenderTexture()->getPassCount(), passes);
    EXPECT_EQ(dark->addEntity(hero, 3, picture(), false, nullptr), nullptr);
}

TEST(TorchTest, TheFlameRunsOnlyWhileTheTorchIsInView) {
    engine::HeadlessDriver driver;
    engine::ParticleSystemQuad* flame = engine::ParticleSystemQuad::createWithTotalParticles(10);
    auto* torch = new Torch(flame);
    EXPECT_FLOAT_EQ(flame->getScale(), 0.8f);
    EXPECT_FALSE(flame->isVisible());
    EXPECT_FLOAT_EQ(torch->getRight() - torch->getLeft(), 40);
    EXPECT_FLOAT_EQ(torch->getTop() - torch->getBottom(), 50);
    // Start, stop and start again: the third round shows that a paused flame can be resumed.
    for (bool seen : {true, false, true}) {
        SCOPED_TRACE(seen);
        torch->_setInView(seen);
        // The flag alone is not checked; the flame is compared after the update that follows it.
        torch->update(FRAME);
        EXPECT_EQ(flame->isVisible(), seen);
        EXPECT_EQ(flame->isPaused(), !seen);
    }
    torch->release();
}

}  // namespace

namespace {

TEST(DarkLayer2Test, EachFrameClearsToOpaqueBlackAndDrawsItsBurnPicture) {
    engine::HeadlessDriver driver;
    auto* dark = new DarkLayer2(nullptr);
    // This layer draws its texture from update, one pass a call, so two updates make two passes.
    dark->update(FRAME);
    engine::RenderTexture* texture = dark->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), DarkLayer2::TEXTURE_SIZE);
    EXPECT_TRUE(texture->isCleared());
    EXPECT_FLOAT_EQ(texture->getClearColor().a, 1);
    ASSERT_EQ(texture->getCommands().size(), 1u);
    EXPECT_EQ(texture->getCommands()[0].node, dark->getPicture());
    EXPECT_FLOAT_EQ(dark->getPicture()->getScale(), DarkLayer2::PICTURE_SCALE);
    dark->update(FRAME);
    EXPECT_EQ(texture->getPassCount(), 2u);
    dark->release();
}

TEST(LightSpriteTest, ChildrenAreDrawnSubtractingAndGetTheirBlendBack) {
    engine::HeadlessDriver driver;
    auto* light = new LightSprite();
    engine::Sprite* picture = light->getPicture();
    ASSERT_NE(picture, nullptr);
    // Taken before the visit, to compare with what the picture has once the visit is over.
    const engine::BlendFunc before = picture->getBlendFunc();
    std::vector<engine::BlendFunc> seen;
    light->visit(
        [&seen](engine::Node* node, const engine::AffineTransform&) {
            // The blend is copied at the moment of drawing, since the node has its old one back
            // after the visit. Nodes that are not sprites are passed over.
            if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) seen.push_back(sprite->getBlendFunc());
        },
        engine::AffineTransform());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], LightSprite::SUBTRACT);
    EXPECT_EQ(picture->getBlendFunc(), before);
    light->release();
}

}  // namespace
