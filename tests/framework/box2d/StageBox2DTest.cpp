/*
 * Exercises StageBox2D, a scene that owns a Box2D world, steps it with the frames and moves nodes
 * along with their bodies. The fixture starts an app, shows the scene and then builds a ground and
 * a falling box through Box2dHelper, which places them in the scene's world. The tests run frames
 * and compare bodies, nodes and recorded contacts. Bodies to be destroyed are queued and removed
 * after the step, because Box2D does not allow it while the world is stepping.
 */
#include "framework/box2d/StageBox2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/draw/DrawNode.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/box2d/B2DebugDrawLayer.h"
#include "framework/box2d/Box2dHelper.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

constexpr float RATIO = 32;
constexpr float STEP = 1.0f / 60;

// Records the contacts it is told of and the bodies it sees destroyed; can
// queue the falling body for destruction from inside the contact hook.
class ContactStage : public StageBox2D {
public:
    ContactStage() : StageBox2D(RATIO, true) {}
    void BeginContact(b2Contact* contact) override {
        // Keeps the bodies and not the contact, which belongs to Box2D and may be reused after the
        // call.
        begun.push_back({contact->GetFixtureA()->GetBody(), contact->GetFixtureB()->GetBody()});
        // The world is locked during this hook, so destroyBody has to queue the body for later.
        if (destroyOnContact) destroyBody(destroyOnContact);
    }
    // The pointers are kept for comparison; they must not be followed once the body is gone.
    void onBodyDestroyed(b2Body* body) override { destroyed.push_back(body); }

    std::vector<std::pair<b2Body*, b2Body*>> begun;
    std::vector<b2Body*> destroyed;
    b2Body* destroyOnContact = nullptr;
};

// A 960 x 540 window showing a rigid-body screen with a static ground along
// the bottom and a 32 px box falling onto it from y 200.
class StageBox2DTest : public ::testing::Test {
protected:
    // The order matters: the scene has to exist before the builders run, since they need its
    // world.
    void SetUp() override {
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        stage = new ContactStage();
        app->changeScene(stage);
        ground = Box2dHelper::createRectangleBody(engine::Rect(0, 0, 960, 32), false, 0);
        // Covers x 464 to 496 and y 184 to 216, so its centre is at (480, 200), or (15, 6.25) in
        // metres.
        box = Box2dHelper::createRectangleBody(engine::Rect(464, 184, 32, 32), true, 1);
        boxNode = engine::Node::create();
        stage->addChild(boxNode);
        Box2dHelper::setNode(box, boxNode);
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    ContactStage* stage = nullptr;
    b2Body* ground = nullptr;
    b2Body* box = nullptr;
    engine::Node* boxNode = nullptr;
};

TEST_F(StageBox2DTest, FallingBoxTouchesTheGroundAndItsNodeFollows) {
    EXPECT_FLOAT_EQ(box->GetPosition().x, 480 / RATIO) << "placed at the rectangle's centre in metres";
    EXPECT_FLOAT_EQ(box->GetPosition().y, 200 / RATIO);
    EXPECT_EQ(stage->getWorld()->GetGravity(), b2Vec2(0, StageBox2D::GRAVITY_Y));

    driver.step(1, STEP);
    EXPECT_TRUE(stage->begun.empty());
    EXPECT_LT(box->GetPosition().y, 200 / RATIO);
    EXPECT_FLOAT_EQ(boxNode->getPositionX(), box->GetPosition().x * RATIO);
    EXPECT_FLOAT_EQ(boxNode->getPositionY(), box->GetPosition().y * RATIO);

    // Three seconds are enough to fall and come to rest. One contact in all also means that the
    // box did not bounce off and land again.
    driver.step(180, STEP);
    ASSERT_EQ(stage->begun.size(), 1u);
    const auto& pair = stage->begun[0];
    // Box2D does not promise which of the two is fixture A, so both orders are accepted.
    EXPECT_TRUE((pair.first == box && pair.second == ground) || (pair.first == ground && pair.second == box));
    // Resting on the ground: centre half a box above its top.
    EXPECT_NEAR(boxNode->getPositionY(), 48, 1.5f);
}

TEST_F(StageBox2DTest, NodeTurnsAgainstTheBodyAngle) {
    box->SetTransform(box->GetPosition(), 1.57f);
    // Asleep and without gravity, the body keeps the angle just set while the frame copies it to
    // the node.
    box->SetAwake(false);
    stage->getWorld()->SetGravity(b2Vec2(0, 0));
    driver.step(1, STEP);
    // Box2D counts radians anticlockwise and the node counts degrees the other way: 1.57 becomes
    // -90, converted with 3.14 for pi.
    EXPECT_NEAR(boxNode->getRotation(), -1.57f * 180 / 3.14f, 1e-3);
}

TEST_F(StageBox2DTest, QueuedBodiesAreDestroyedOnceAfterTheStep) {
    stage->destroyOnContact = box;
    driver.step(181, STEP);
    ASSERT_FALSE(stage->begun.empty());
    EXPECT_EQ(stage->destroyed, std::vector<b2Body*>{box});
    // The ground is all that remains.
    EXPECT_EQ(stage->getWorld()->GetBodyCount(), 1);
    const float restingY = boxNode->getPositionY();
    driver.step(5, STEP);
    EXPECT_EQ(boxNode->getPositionY(), restingY) << "a destroyed body moves its node no more";

    stage->destroyBody(ground);
    // Queued twice before the step, yet destroyed once: the total below is 2, the box and the
    // ground.
    stage->destroyBody(ground);
    driver.step(1, STEP);
    EXPECT_EQ(stage->destroyed.size(), 2u);
    EXPECT_EQ(stage->getWorld()->GetBodyCount(), 0);
}

TEST_F(StageBox2DTest, PausedWorldStandsStillAndLongFramesAreCapped) {
    stage->pausePhysic();
    driver.step(10, STEP);
    EXPECT_FLOAT_EQ(box->GetPosition().y, 200 / RATIO);
    stage->resumePhysic();
    // A frame of a whole second is cut to MAX_STEP, so from rest the speed is gravity times that
    // step and not times 1 s.
    driver.step(1, 1.0f);
    EXPECT_NEAR(box->GetLinearVelocity().y, StageBox2D::GRAVITY_Y * StageBox2D::MAX_STEP, 1e-4);
}

TEST_F(StageBox2DTest, DebugLayerDrawsTheShapes) {
    B2DebugDrawLayer* layer = stage->getDebugLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), stage->getStage());
    EXPECT_EQ(layer->getLocalZOrder(), StageBox2D::DEBUG_DRAW_Z);
    // The shapes are drawn during a visit, so one is made by hand with an empty callback before
    // the primitives are counted.
    layer->visit([](engine::Node*, const engine::AffineTransform&) {}, engine::AffineTransform());
    const auto& primitives = layer->getDrawNode()->getPrimitives();
    ASSERT_EQ(primitives.size(), 2u) << "one polygon per box";
    EXPECT_EQ(primitives[0].kind, engine::DrawNode::Kind::POLYGON);
    // Mode 0 shows shapes and joints together.
    EXPECT_EQ(B2DebugDrawLayer::flagsForMode(0), unsigned(b2Draw::e_shapeBit | b2Draw::e_jointBit));
}

}  // namespace
