// The launched game with the village chapter's class-wide values cleared:
// opens story maps through the application as a door or the world map
// would, and talks, reads and thinks through the level's own panels.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/app/AppFixture.h"
#include "Classes/data/GData.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/map/GameMap.h"
#include "Classes/map/MissionData.h"
#include "Classes/story/LevelVillage.h"
#include "Classes/ui/Book.h"
#include "Classes/ui/NPC.h"
#include "Classes/ui/NPCDialog.h"
#include "Classes/ui/NewMissionDialog.h"
#include "Classes/ui/Newspaper.h"
#include "Classes/ui/ReadNewspaper.h"
#include "Classes/ui/ThinkerScreen.h"
#include "engine/scene/Node.h"
#include "framework/analytics/EventTracker.h"
#include "framework/physics/EntityType.h"

class StoryFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        resetStory();
        GData::getInstance()->setLanguage(0);
        game = launch();
        step();
        Kerno::EventTracker::getInstance()->setCallback(
            [this](const std::string& name, int) { analytics.push_back(name); });
    }
    void TearDown() override {
        Kerno::EventTracker::getInstance()->setCallback(nullptr);
        game = nullptr;
        AppFixture::TearDown();
        resetStory();
    }
    static void resetStory() {
        LevelVillage::step = 0;
        LevelVillage::toiletCompleted = false;
        LevelVillage::enterRobHouse = false;
        LevelVillage::exploreTopLeft = false;
        LevelVillage::exploreBotLeft = false;
        LevelVillage::exploreBotRight = false;
        LevelVillage::socializeTotalTime = 0;
    }

    /// Frames enough for a build and a door that a build takes at once.
    void settle(int frames = 40) { step(frames); }
    Level* level() const { return game->getLevel(); }
    std::string map() const { return level() ? level()->getTMX() : std::string(); }
    template <class T>
    T* levelAs() const {
        return dynamic_cast<T*>(level());
    }
    /// Opens the map as the world map opens one (a level still open is
    /// hidden first, as leaving it would), and lets it build.
    Level* open(const std::string& name) {
        game->hideLevel();
        game->showLevel(name, 0, 0, false, 0);
        settle();
        return level();
    }

    /// The first shown node of that type on the level's overlay, or null.
    template <class T>
    T* overlay() const {
        if (!level() || !level()->getOverlayLayer()) return nullptr;
        for (engine::Node* child : level()->getOverlayLayer()->getChildren()) {
            auto* found = dynamic_cast<T*>(child);
            if (found && found->isVisible()) return found;
        }
        return nullptr;
    }
    static bool onWorldMap() { return dynamic_cast<GameMap*>(running()) != nullptr; }
    NPC* npc(const std::string& name) const { return level() ? level()->getNPCByName(name) : nullptr; }
    bool shown(const std::string& name) const {
        NPC* found = npc(name);
        return found && found->isVisible();
    }
    /// Talks to the NPC to the end of its lines; answers its question.
    void talkTo(const std::string& name, bool yes = false) {
        NPC* talker = npc(name);
        ASSERT_NE(talker, nullptr) << name;
        talker->talk();
        NPCDialog* dialog = overlay<NPCDialog>();
        ASSERT_NE(dialog, nullptr) << name;
        for (int i = 0; i < 20 && !dialog->isDone() && !dialog->isAsking(); ++i) dialog->next();
        if (dialog->isAsking()) dialog->answer(yes);
        step(2);
    }
    template <class T>
    std::vector<T*> entities(int kind) const {
        std::vector<T*> found;
        if (!level()) return found;
        for (Entity* e : level()->getEntityList())
            if (e->getType() == kind)
                if (auto* typed = dynamic_cast<T*>(e)) found.push_back(typed);
        return found;
    }
    Newspaper* paper(const std::string& name) const {
        for (Newspaper* found : entities<Newspaper>(EntityType::SIGN))
            if (found->getName() == name) return found;
        return nullptr;
    }
    /// Reads the newspaper and closes the page.
    void read(const std::string& name) {
        Newspaper* found = paper(name);
        ASSERT_NE(found, nullptr) << name;
        found->read();
        ReadNewspaper* page = overlay<ReadNewspaper>();
        ASSERT_NE(page, nullptr);
        page->close();
        step(2);
    }
    /// Taps through the open thought to its end.
    void endThought() {
        ThinkerScreen* screen = overlay<ThinkerScreen>();
        ASSERT_NE(screen, nullptr);
        for (int i = 0; i < 10 && level()->getPhase() == LevelPhase::PAUSED; ++i) screen->showNext();
        step(2);
    }

    /// Lets a new mission's announcement come up and closes it.
    void dismissMission() {
        step(70);
        if (NewMissionDialog* dialog = overlay<NewMissionDialog>()) {
            dialog->call(NewMissionDialog::CODE_CLOSED, 0);
            step(80);
        }
    }

    static bool missionOpen(int id) { return MissionData::getInstance()->get(id) != nullptr; }
    static bool missionDone(int id) { return GData::getInstance()->isMissionAlreadyCompleted(id); }

    App* game = nullptr;
    std::vector<std::string> analytics;
};
