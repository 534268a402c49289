// A 960 x 540 window with the app launched and one running screen; widgets
// go into its overlay layer (unscaled, at the origin). A full-window touch
// catcher can be put first, below everything, to see which touches get
// through.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/testing/HeadlessDriver.h"
#include "framework/scene/StageGame.h"
#include "framework/ui/InvButton.h"
#include "tests/framework/app/RecordingApp.h"

class UiFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60;

    void SetUp() override {
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        screen = new StageGame();
        app->changeScene(screen);
    }

    /// Adds a window-sized area below later widgets; its reports go to
    /// `below`.
    void addCatcher() {
        InvButton* catcher = InvButton::create(960, 540, false);
        catcher->setPosition(480, 270);
        catcher->setListener([this](int code) { below.push_back(code); });
        screen->getOverlayLayer()->addChild(catcher);
    }

    /// Began, moves (one frame each) and end, one frame apart.
    void drag(const engine::Vec2& from, const std::vector<engine::Vec2>& moves, const engine::Vec2& to) {
        driver.touchBegan(from);
        driver.step(1, FRAME);
        for (const engine::Vec2& p : moves) {
            driver.touchMoved(p);
            driver.step(1, FRAME);
        }
        driver.touchEnded(to);
        driver.step(1, FRAME);
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    StageGame* screen = nullptr;
    std::vector<int> below;
};
