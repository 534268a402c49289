// A launched game on the headless engine with the arcade sheet loaded, for
// driving the arcade games and their pieces through fixed frames.
#pragma once

#include "Classes/app/AppFixture.h"
#include "engine/sprite/SpriteFrameCache.h"

class MiniFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        app_ = launch();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(App::MINI_SHEET);
    }

    /// Shows a screen through the application and lets the change happen.
    template <typename Screen>
    Screen* open(void (App::*show)()) {
        (app_->*show)();
        step();
        auto* screen = dynamic_cast<Screen*>(running());
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    void key(engine::EventKeyboard::KeyCode code) {
        driver_->keyPressed(code);
        step();
        driver_->keyReleased(code);
    }

    App* app_ = nullptr;
};
