// A launched game on the headless engine with a fresh save: the start-up
// entry, then the engine's launch. Tests step frames and read the screens
// and the host calls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/map/MissionData.h"
#include "android/Startup.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/scene/StageGame.h"

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        driver_ = std::make_unique<engine::HeadlessDriver>();
        Settings::restoreDefaults();
        resetSingletons();
        engine::HostBridge::clearCalls();
    }

    void TearDown() override {
        Startup::shutdown();
        resetSingletons();
        driver_.reset();
        Settings::restoreDefaults();
    }

    static void resetSingletons() {
        GData::destroyInstance();
        Lang::destroyInstance();
        MediaMap::destroyInstance();
        MissionData::destroyInstance();
    }

    /// The entry and the launch, as the host and the engine run them.
    App* launch() {
        App* game = Startup::appInit(nullptr);
        game->launch();
        return game;
    }

    void step(int frames = 1) { driver_->step(frames); }
    void run(float seconds) { driver_->run(seconds); }
    void tap(float x, float y) { driver_->tap(engine::Vec2(x, y)); }

    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    static std::string runningName() { return running() ? running()->getName() : std::string(); }
    /// Reports from the running screen as if it called upward, then lets the
    /// scene change take effect.
    void report(int event, int param = 0) {
        static_cast<StageGame*>(running())->call(event, param);
        step();
    }

    /// Every host call so far as "method(args)".
    static std::vector<std::string> hostCalls() {
        std::vector<std::string> calls;
        for (const engine::HostCall& call : engine::HostBridge::getCalls()) {
            calls.push_back(call.methodName + "(" + call.argsText() + ")");
        }
        return calls;
    }
    static bool hostWasAsked(const std::string& call) {
        for (const std::string& text : hostCalls()) {
            if (text == call) return true;
        }
        return false;
    }

    std::unique_ptr<engine::HeadlessDriver> driver_;
};
