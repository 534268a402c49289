// A scripted play of one sample map through the whole application in tester
// mode: keys in, fixed frames, and one log of every level event and host
// call (plus what the play itself writes) whose digest a golden value pins.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/map/MissionData.h"
#include "android/Startup.h"
#include "engine/input/Events.h"
#include "engine/platform/HostBridge.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"

/// FNV-1a over the lines, each ended by a newline.
inline uint64_t logDigest(const std::vector<std::string>& lines) {
    uint64_t h = 1469598103934665603ull;
    for (const std::string& line : lines) {
        for (unsigned char c : line + "\n") {
            h ^= c;
            h *= 1099511628211ull;
        }
    }
    return h;
}

/// A number rounded to a whole one, as text.
inline std::string rounded(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

/// A failure listing the whole log when its digest is not the golden one.
inline void expectDigest(const std::vector<std::string>& log, uint64_t golden) {
    const uint64_t digest = logDigest(log);
    if (digest == golden) return;
    std::string lines;
    for (const std::string& l : log) lines += "  " + l + "\n";
    ADD_FAILURE() << "digest " << digest << " of the log:\n" << lines;
}

class MapPlay {
public:
    using Key = engine::EventKeyboard::KeyCode;

    /// Opens `map`; `beforeLaunch` runs on the fresh save before the game starts.
    explicit MapPlay(const std::string& map, const std::function<void()>& beforeLaunch = {}) {
        driver = std::make_unique<engine::HeadlessDriver>();
        Settings::restoreDefaults();
        reset();
        engine::HostBridge::clearCalls();
        Settings::testerMode = true;
        game = Startup::appInit(nullptr);
        if (beforeLaunch) beforeLaunch();
        game->setTmxTest(map);
        game->launch();
        driver->run(0.5f);
        if (Level* level = game->getLevel()) {
            level->setCallback([this, level](int event, int param) {
                collectHostCalls();
                log.push_back("event " + std::to_string(event) + " " + std::to_string(param));
                game->onEventCallback(level, event, param);
            });
        }
    }
    virtual ~MapPlay() {
        if (Level* level = game->getLevel()) level->setCallback(nullptr);
        Startup::shutdown();
        reset();
        driver.reset();
        Settings::restoreDefaults();
    }
    MapPlay(const MapPlay&) = delete;
    MapPlay& operator=(const MapPlay&) = delete;

    Level* level() const { return game->getLevel(); }
    Hero* hero() const { return level() ? level()->getHero() : nullptr; }
    void press(Key key) { driver->keyPressed(key); }
    void release(Key key) { driver->keyReleased(key); }
    /// A key pressed for one frame.
    void tap(Key key) {
        press(key);
        frames(1);
        release(key);
    }
    /// Steps `n` frames, logging the host calls of each.
    virtual void frames(int n) {
        for (int i = 0; i < n; ++i) {
            driver->step(1);
            collectHostCalls();
        }
    }
    bool inWorld(const Entity* e) const {
        if (!level()) return false;
        const auto& list = level()->getEntityList();
        return std::find(list.begin(), list.end(), e) != list.end();
    }
    int count(int type) const {
        int n = 0;
        if (level())
            for (Entity* e : level()->getEntityList()) n += e->getType() == type;
        return n;
    }
    Enemy* firstOfKind(int kind) const {
        if (!level()) return nullptr;
        for (Entity* e : level()->getEntityList())
            if (auto* enemy = dynamic_cast<Enemy*>(e); enemy && enemy->getEnemyType() == kind) return enemy;
        return nullptr;
    }
    void collectHostCalls() {
        const auto& calls = engine::HostBridge::getCalls();
        for (; seenCalls < calls.size(); ++seenCalls)
            log.push_back("host " + calls[seenCalls].methodName + "(" + calls[seenCalls].argsText() + ")");
    }

    std::vector<std::string> log;
    std::vector<std::string> failures;

protected:
    static void reset() {
        GData::destroyInstance();
        Lang::destroyInstance();
        MediaMap::destroyInstance();
        MissionData::destroyInstance();
    }

    std::unique_ptr<engine::HeadlessDriver> driver;
    App* game = nullptr;
    size_t seenCalls = 0;
};
