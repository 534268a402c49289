/*
 * Starts a headless app, shows the PID screen and reads back the lines it drew. The screen is
 * expected to hold three draw nodes in a fixed order: the target line, then two response curves in
 * green and blue. The expected numbers pin the green curve at its start, its peak and its end, and
 * the blue one at its first sample.
 */
#include "framework/dev/PID.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/draw/DrawNode.h"
#include "engine/testing/HeadlessDriver.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

std::vector<engine::DrawNode*> drawNodes(PID* screen) {
    std::vector<engine::DrawNode*> nodes;
    for (engine::Node* child : screen->getStage()->getChildren()) {
        if (auto* node = dynamic_cast<engine::DrawNode*>(child)) nodes.push_back(node);
    }
    return nodes;
}

TEST(PIDTest, DrawsTheTargetAndTwoResponses) {
    engine::HeadlessDriver driver;
    auto owned = std::make_unique<RecordingApp>();
    // The raw pointer is taken first because start takes over ownership of the app.
    RecordingApp* app = owned.get();
    ASSERT_TRUE(driver.start(std::move(owned)));
    auto* screen = new PID();
    app->changeScene(screen);

    const std::vector<engine::DrawNode*> nodes = drawNodes(screen);
    ASSERT_EQ(nodes.size(), 3u);
    const auto& target = nodes[0]->getPrimitives();
    ASSERT_EQ(target.size(), 1u);
    EXPECT_EQ(target[0].points, (std::vector<engine::Vec2>{{0, 200}, {960, 200}}));
    EXPECT_EQ(target[0].lineColor, engine::Color4F::WHITE);

    // 200 samples joined by 199 lines, 960 / 200 px apart.
    const auto& green = nodes[1]->getPrimitives();
    ASSERT_EQ(green.size(), static_cast<size_t>(PID::SAMPLE_COUNT - 1));
    EXPECT_EQ(green[0].lineColor, engine::Color4F::GREEN);
    EXPECT_NEAR(green[0].points[0].y, 14, 1e-4);
    EXPECT_NEAR(green[0].points[1].y, 29.02, 1e-3);
    EXPECT_NEAR(green[1].points[1].y, 44.85, 1e-2);
    EXPECT_FLOAT_EQ(green[1].points[1].x, 2 * 960.0f / 200);
    float highest = 0;
    for (const auto& line : green) highest = std::max(highest, line.points[1].y);
    // The curve overshoots the target of 200 by about 92 before settling near it.
    EXPECT_NEAR(highest, 292.1, 0.1);
    EXPECT_NEAR(green.back().points[1].y, 199.7, 0.05);
    EXPECT_FLOAT_EQ(green.back().points[1].x, 199 * 960.0f / 200);

    EXPECT_EQ(nodes[2]->getPrimitives()[0].lineColor, engine::Color4F::BLUE);
    // This comes to 0.1 * (40 + 400) = 44, against 14 for green.
    EXPECT_NEAR(nodes[2]->getPrimitives()[0].points[0].y, 0.1f * (0.2f * 200 + 2 * 200), 1e-3);
}

}  // namespace
