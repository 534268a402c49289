// A launched game in tester mode that opens the later story maps through the
// application, the way a door or the world map does, and keeps one log of
// the level's events, its reports and the host calls. Helpers talk to the
// characters through their real conversation dialog.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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
#include "Classes/ui/NPC.h"
#include "Classes/ui/NPCDialog.h"
#include "android/Startup.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

class StoryPlay {
public:
    static constexpr int MAX_TALK_TAPS = 40;

    StoryPlay() {
        driver = std::make_unique<engine::HeadlessDriver>();
        Settings::restoreDefaults();
        reset();
        engine::HostBridge::clearCalls();
        Settings::testerMode = true;
        game = Startup::appInit(nullptr);
        game->setTmxTest("level01.tmx");
        game->launch();
        driver->run(0.2f);
        // The story maps are played as a player meets them: without the
        // tester's kit, with a stick in hand.
        Settings::testerMode = false;
        data()->setWeaponStr("1,0,0");
        data()->setEquipment("");
    }
    ~StoryPlay() {
        if (Level* l = game->getLevel()) {
            l->setCallback(nullptr);
            l->setEventObserver(nullptr);
        }
        Startup::shutdown();
        reset();
        driver.reset();
        Settings::restoreDefaults();
    }
    StoryPlay(const StoryPlay&) = delete;
    StoryPlay& operator=(const StoryPlay&) = delete;

    static GData* data() { return GData::getInstance(); }
    App* app() const { return game; }
    Level* level() const { return game->getLevel(); }
    Hero* hero() const { return level() ? level()->getHero() : nullptr; }

    /// Opens `map` as stage `stage` level `levelNo` and lets its build finish.
    Level* open(const std::string& map, int stage = 0, int levelNo = 0) {
        game->hideLevel();
        game->showLevel(map, stage, levelNo, false, 0);
        watch();
        frames(6);
        return level();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            driver->step(1);
            collectHostCalls();
            if (level() != watched) watch();
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

    /// Takes `l` as the watched level without installing the log's own
    /// observer and report callback (a test installs its own).
    void adopt(Level* l) { watched = l; }

    template <class T>
    T* as() const {
        return dynamic_cast<T*>(level());
    }

    NPC* npc(const std::string& name) const {
        if (!level()) return nullptr;
        for (Entity* e : level()->getEntityList())
            if (e->getType() == EntityType::NPC && e->getName() == name) return static_cast<NPC*>(e);
        return nullptr;
    }
    NPCDialog* dialog() const {
        if (!level() || !level()->getOverlayLayer()) return nullptr;
        for (engine::Node* child : level()->getOverlayLayer()->getChildren())
            if (auto* d = dynamic_cast<NPCDialog*>(child); d && !d->isDone()) return d;
        return nullptr;
    }
    /// Taps through the open conversation; answers its question `answers`
    /// times with `yes` (the dialog takes the first only). False when no
    /// conversation is open.
    bool finishTalk(bool yes = true, int answers = 1) {
        NPCDialog* d = dialog();
        if (!d) return false;
        d->retain();
        for (int i = 0; i < MAX_TALK_TAPS && !d->isDone() && !d->isAsking(); ++i) d->next();
        if (d->isAsking())
            for (int i = 0; i < answers; ++i) d->answer(yes);
        d->release();
        frames(2);
        return true;
    }
    /// Opens the talk of `who` and taps it through.
    bool talk(NPC* who, bool yes = true, int answers = 1) {
        if (!who || !level()) return false;
        level()->showNPCDialog(who);
        return finishTalk(yes, answers);
    }
    /// Puts the hero on the entity and lets the touch tests run.
    void touch(Entity* e, int n = 20) {
        if (!e || !hero()) return;
        hero()->setPosition(e->getPositionX(), e->getPositionY());
        hero()->setV(0, 0);
        frames(n);
    }
    Enemy* enemyById(int tid) const {
        if (!level()) return nullptr;
        return dynamic_cast<Enemy*>(level()->getEnemyByTiledId(tid));
    }
    bool logged(const std::string& line) const {
        for (const std::string& l : log)
            if (l == line) return true;
        return false;
    }
    int loggedCount(const std::string& line) const {
        int n = 0;
        for (const std::string& l : log) n += l == line ? 1 : 0;
        return n;
    }

    static uint64_t digest(const std::vector<std::string>& lines) {
        uint64_t h = 1469598103934665603ull;
        for (const std::string& line : lines) {
            for (unsigned char c : line + "\n") {
                h ^= c;
                h *= 1099511628211ull;
            }
        }
        return h;
    }
    /// A tap where `node` is drawn, then one frame.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        driver->tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        frames(1);
    }

    std::vector<std::string> log;

private:
    void watch() {
        Level* l = game->getLevel();
        watched = l;
        if (!l) return;
        log.push_back("map " + l->getTMX());
        l->setEventObserver([this](const std::string& line) { log.push_back(line); });
        l->setCallback([this, l](int event, int param) {
            log.push_back("event " + std::to_string(event) + " " + std::to_string(param));
            game->onEventCallback(l, event, param);
        });
    }
    void collectHostCalls() {
        const auto& calls = engine::HostBridge::getCalls();
        for (; seenCalls < calls.size(); ++seenCalls)
            log.push_back("host " + calls[seenCalls].methodName + "(" + calls[seenCalls].argsText() + ")");
    }
    static void reset() {
        GData::destroyInstance();
        Lang::destroyInstance();
        MediaMap::destroyInstance();
        MissionData::destroyInstance();
    }

    std::unique_ptr<engine::HeadlessDriver> driver;
    App* game = nullptr;
    Level* watched = nullptr;
    size_t seenCalls = 0;
};
