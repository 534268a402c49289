/*
 * Checks the camera as a pair of values: its own centre and zoom, and the position and scale it
 * writes to the world layer. Following, moving and zooming change the first pair, and update
 * carries the result over to the layer, which moves opposite to the camera and is scaled by 1 /
 * zoom. The tests therefore compare the two sides before and after an update. Limits come from a
 * boundary rectangle, from a rest radius around the target and from a cap on the step of one
 * frame.
 */
#include "framework/scene/CamController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Node.h"

namespace {

constexpr float DT = 1.0f / 60;

// A 960 x 540 camera over a plain world layer, with one node to follow.
class CamControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = new engine::Node();
        target = new engine::Node();
        cam = std::make_unique<CamController>(960, 540, world);
    }
    void TearDown() override {
        // The camera goes first, so that it does not outlive the nodes it was given.
        cam.reset();
        target->release();
        world->release();
    }

    engine::Node* world = nullptr;
    engine::Node* target = nullptr;
    std::unique_ptr<CamController> cam;
};

TEST_F(CamControllerTest, StartsAtTheWindowCentre) {
    EXPECT_EQ(cam->getPosition(), engine::Vec2(480, 270));
    EXPECT_FLOAT_EQ(cam->getLeft(), 0);
    EXPECT_FLOAT_EQ(cam->getTop(), 540);
    EXPECT_FLOAT_EQ(cam->getZoom(), 1);
}

TEST_F(CamControllerTest, FollowStepGrowsWithDistance) {
    target->setPosition(580, 270);
    cam->followObject(target);
    cam->update(DT);
    // e = 100^2 - 5^2 = 9975; step = sqrt(9975) x 6 / 60.
    const float expected = std::sqrt(9975.0f) * 6 / 60;
    // The root is about 99.87, so the step is about 9.99 and the centre lands near 489.99. getV
    // gives the movement of this frame, not a speed per second.
    EXPECT_NEAR(cam->getPosition().x, 480 + expected, 1e-3);
    EXPECT_FLOAT_EQ(cam->getPosition().y, 270);
    EXPECT_NEAR(cam->getV().x, expected, 1e-3);
}

TEST_F(CamControllerTest, RestsInsideTheFreeRadius) {
    target->setPosition(485, 270);
    cam->followObject(target);
    // A distance of 5 gives 5^2 - 5^2 = 0, so there is no step to take however many frames pass.
    for (int i = 0; i < 10; ++i) cam->update(DT);
    EXPECT_EQ(cam->getPosition(), engine::Vec2(480, 270));
}

TEST_F(CamControllerTest, TeleportIsCappedPerFrame) {
    target->setPosition(480 + 100000, 270);
    cam->followObject(target);
    cam->update(DT);
    // Without the cap the step would be about 100000 x 6 / 60 = 10000.
    EXPECT_FLOAT_EQ(cam->getPosition().x, 480 + 1000);
}

TEST_F(CamControllerTest, LookAtClampsToTheBoundaryAndShowsAtOnce) {
    struct Row {
        engine::Vec2 look;
        engine::Vec2 centre;
    };
    // The centre keeps half a view from each side: x ends at 3000 - 480 = 2520 and y at 1000 - 270
    // = 730.
    const Row rows[] = {
        {{0, 0}, {480, 270}},
        {{5000, 5000}, {2520, 730}},
        {{1500, 500}, {1500, 500}},
    };
    cam->setBoundary(engine::Rect(0, 0, 3000, 1000));
    for (const Row& row : rows) {
        cam->lookAt(row.look.x, row.look.y);
        EXPECT_EQ(cam->getPosition(), row.centre);
        // There is no update before this check: lookAt writes to the layer itself. Centre (2520,
        // 730) puts it at (-2040, -460).
        EXPECT_EQ(world->getPosition(), engine::Vec2(480 - row.centre.x, 270 - row.centre.y));
    }
}

TEST_F(CamControllerTest, FollowingStaysInsideTheBoundary) {
    struct Row {
        engine::Rect boundary;
        float minLeft, maxRight, minBottom, maxTop;
    };
    // A boundary narrower than the view pins the view's left edge to it.
    const Row rows[] = {
        {{0, 0, 3000, 1000}, 0, 3000, 0, 1000},
        {{100, 50, 3000, 1000}, 100, 3100, 50, 1050},
        {{0, 0, 600, 1000}, 0, 960, 0, 1000},
    };
    const engine::Vec2 path[] = {{-2000, -2000}, {5000, 3000}, {300, 300}, {-500, 2000}, {4000, -100}};
    for (const Row& row : rows) {
        CamController camera(960, 540, world);
        camera.setBoundary(row.boundary);
        camera.followObject(target);
        for (const engine::Vec2& aim : path) {
            target->setPosition(aim);
            // Two seconds per aim let the camera press against the sides, and the limits must hold
            // in every frame on the way, not just at rest.
            for (int i = 0; i < 120; ++i) {
                camera.update(DT);
                // ASSERT ends the test at the first bad frame instead of repeating the failure for
                // those that follow.
                ASSERT_GE(camera.getLeft(), row.minLeft - 1e-3);
                ASSERT_LE(camera.getRight(), row.maxRight + 1e-3);
                ASSERT_GE(camera.getBottom(), row.minBottom - 1e-3);
                ASSERT_LE(camera.getTop(), row.maxTop + 1e-3);
            }
        }
        if (row.boundary.size.width < 960) {
            EXPECT_FLOAT_EQ(camera.getLeft(), row.boundary.origin.x);
        }
    }
}

TEST_F(CamControllerTest, ChangesShowOneFrameLater) {
    cam->moveBy(100, 0);
    EXPECT_EQ(world->getPosition(), engine::Vec2(0, 0));
    cam->update(DT);
    EXPECT_EQ(world->getPosition(), engine::Vec2(-100, 0));
}

TEST_F(CamControllerTest, ZoomEasesToTheTargetAndStopsThere) {
    cam->zoomTo(2, 1);
    EXPECT_TRUE(cam->isZooming());
    // 70 frames are about 1.17 s, past the 1 s asked for, so the result does not hang on rounding
    // in the sum of the frame times. The 40 frames below do the same for 0.5 s.
    for (int i = 0; i < 70; ++i) cam->update(DT);
    EXPECT_FALSE(cam->isZooming());
    EXPECT_FLOAT_EQ(cam->getZoom(), 2);
    EXPECT_FLOAT_EQ(world->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(cam->getWidth(), 1920);

    cam->zoomTo(1.5f, 0.5f);
    for (int i = 0; i < 40; ++i) cam->update(DT);
    EXPECT_FLOAT_EQ(cam->getZoom(), 1.5f);
}

TEST_F(CamControllerTest, ZoomWithNoTimeTakesEffectAtOnce) {
    cam->zoomTo(3, 0);
    EXPECT_FLOAT_EQ(cam->getZoom(), 3);
    EXPECT_FALSE(cam->isZooming());
    // getZoom gives the new value at once, but the layer gets its scale of 1/3 only in this
    // update.
    cam->update(DT);
    EXPECT_FLOAT_EQ(world->getScale(), 1.0f / 3);
    EXPECT_TRUE(std::isfinite(cam->getZoom()));
}

TEST_F(CamControllerTest, FitScreenSuspendsFollowingUntilNormal) {
    // 3840 x 1080 is wider in proportion than 960 x 540, so zoom is 1080 / 540 = 2; the widths
    // would give 4. The next call is the reverse case, 1920 / 960 = 2.
    cam->fitScreen(3840, 1080);  // wider than the window: by the heights
    EXPECT_FLOAT_EQ(cam->getZoom(), 2);
    cam->fitScreen(1920, 2160);  // otherwise by the widths
    EXPECT_FLOAT_EQ(cam->getZoom(), 2);
    target->setPosition(2000, 270);
    cam->followObject(target);
    cam->update(DT);
    EXPECT_EQ(cam->getPosition(), engine::Vec2(480, 270));
    cam->normalScreen();
    cam->update(DT);
    EXPECT_GT(cam->getPosition().x, 480);
    EXPECT_FLOAT_EQ(cam->getZoom(), 2);
}

TEST_F(CamControllerTest, EdgeSettersMoveWithoutClamp) {
    cam->setBoundary(engine::Rect(0, 0, 3000, 1000));
    cam->setLeft(-100);
    EXPECT_FLOAT_EQ(cam->getLeft(), -100);
    // The view keeps its width of 960, so this also moves the left edge, to 4040. On each axis the
    // last setter decides.
    cam->setRight(5000);
    EXPECT_FLOAT_EQ(cam->getRight(), 5000);
    cam->setBottom(-50);
    EXPECT_FLOAT_EQ(cam->getBottom(), -50);
    cam->setTop(2000);
    EXPECT_FLOAT_EQ(cam->getTop(), 2000);
    // True means the view had to be moved back inside; a second call finds nothing to correct and
    // returns false.
    EXPECT_TRUE(cam->checkBoundary());
    EXPECT_FLOAT_EQ(cam->getRight(), 3000);
    EXPECT_FLOAT_EQ(cam->getTop(), 1000);
    EXPECT_FALSE(cam->checkBoundary());
}

}  // namespace
