// A scripted play of the village chapter's main line through the
// application with the level's own controls: walk with D and A, go
// through doors with E, talk and read with T, tap through the talks and
// thoughts; the toilet maze's success is fed in as its event. Every screen,
// level report, chapter step, story phase, mission and analytics event
// goes into one log whose digest must not change between runs.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Classes/hero/Hero.h"
#include "Classes/maze/LevelMaze.h"
#include "Classes/maze/MazeEvent.h"
#include "Classes/objects/Door.h"
#include "Classes/ui/NewMissionDialog.h"
#include "engine/input/Events.h"
#include "engine/ui/Button.h"
#include "tests/Classes/story/StoryFixture.h"

namespace {

using Key = engine::EventKeyboard::KeyCode;

uint64_t fnv1a(const std::vector<std::string>& lines) {
    uint64_t h = 1469598103934665603ull;
    for (const std::string& line : lines) {
        for (unsigned char c : line + "\n") {
            h ^= c;
            h *= 1099511628211ull;
        }
    }
    return h;
}

class VillageChapterPlayTest : public StoryFixture {
protected:
    void note(const std::string& line) { log.push_back(line); }

    /// One frame, then whatever changed goes into the log.
    void frame() {
        step();
        const std::string scene = level()        ? "map " + level()->getTMX()
                                  : onWorldMap() ? std::string("world map")
                                                 : "screen " + runningName();
        if (scene != screen) {
            screen = scene;
            note(screen);
        }
        // Every frame: a new level may stand where the one before was freed,
        // so its address does not tell whether it is watched yet.
        if (level()) level()->setEventObserver([this](const std::string& line) { note("level: " + line); });
        if (LevelVillage::step != chapterStep) {
            chapterStep = LevelVillage::step;
            note("step " + std::to_string(chapterStep));
        }
        if (GData::getInstance()->getPhase() != phase) {
            phase = GData::getInstance()->getPhase();
            note("phase " + std::to_string(phase));
        }
        for (int id = 1; id <= 7; ++id) {
            const bool open = missionOpen(id);
            const bool done = missionDone(id);
            if (open && !opened.count(id)) note("mission open " + std::to_string(id));
            if (done && !completed.count(id)) note("mission done " + std::to_string(id));
            if (open) opened.insert(id);
            if (done) completed.insert(id);
        }
        for (; reported < analytics.size(); ++reported) note("track " + analytics[reported]);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    Hero* hero() const { return level() ? level()->getHero() : nullptr; }
    /// Walks with D or A until the hero's x is within 12 px of x.
    void walkTo(float x) {
        if (!hero()) return;
        const bool right = hero()->getPositionX() < x;
        const Key key = right ? Key::KEY_D : Key::KEY_A;
        driver_->keyPressed(key);
        for (int i = 0;
             i < 60 * 40 && hero() && (right ? hero()->getPositionX() < x - 12 : hero()->getPositionX() > x + 12); ++i)
            frame();
        driver_->keyReleased(key);
        frames(20);
        if (hero()) note("at " + std::to_string(static_cast<int>(std::lround(hero()->getPositionX() / 10) * 10)));
    }
    /// Jumps with L and steers with D or A until the hero's x is within 8 px of x.
    void jumpTo(float x) {
        if (!hero()) return;
        driver_->keyPressed(Key::KEY_L);
        Key held = Key::KEY_NONE;
        for (int i = 0; i < 90; ++i) {
            const bool steer = i > JUMP_STRAIGHT && std::fabs(hero()->getPositionX() - x) > 8;
            const Key wanted = !steer ? Key::KEY_NONE : hero()->getPositionX() < x ? Key::KEY_D : Key::KEY_A;
            if (wanted != held) {
                if (held != Key::KEY_NONE) driver_->keyReleased(held);
                if (wanted != Key::KEY_NONE) driver_->keyPressed(wanted);
                held = wanted;
            }
            frame();
            if (i == JUMP_HOLD) driver_->keyReleased(Key::KEY_L);
        }
        if (held != Key::KEY_NONE) driver_->keyReleased(held);
        frames(10);
        note("jumped to " + std::to_string(static_cast<int>(std::lround(hero()->getPositionX() / 10) * 10)) + "," +
             std::to_string(static_cast<int>(std::lround(hero()->getPositionY() / 10) * 10)));
    }
    /// Frames of a jump before steering, and with the jump key held.
    static constexpr int JUMP_STRAIGHT = 6;
    static constexpr int JUMP_HOLD = 12;

    void key(Key code) {
        driver_->keyPressed(code);
        frame();
        driver_->keyReleased(code);
        frames(2);
    }
    /// Walks to the door with that id and goes through it.
    void door(int id) {
        Door* target = nullptr;
        for (Door* d : entities<Door>(EntityType::DOOR))
            if (d->getDoorId() == id) target = d;
        if (!target) {
            note("no door " + std::to_string(id));
            return;
        }
        walkTo(target->getPositionX());
        key(Key::KEY_E);
        frames(40);
    }
    void tapCentre() {
        tap(480, 270);
        frames(2);
    }
    /// Walks to the character, talks with T and taps through its lines.
    void talk(const std::string& name) {
        NPC* who = npc(name);
        if (!who) {
            note("nobody named " + name);
            return;
        }
        walkTo(who->getPositionX());
        frames(35);  // the talk button comes with the next meeting check
        key(Key::KEY_T);
        for (int i = 0; i < 10 && overlay<NPCDialog>(); ++i) tapCentre();
        frames(10);
    }
    /// Walks to the newspaper, reads it with T and closes the page.
    void readAt(const std::string& name) {
        if (Newspaper* found = paper(name)) walkTo(found->getPositionX());
        frames(10);
        key(Key::KEY_T);
        if (ReadNewspaper* page = overlay<ReadNewspaper>()) {
            engine::Node* close = page->getCloseButton();
            const engine::Vec2 at = close->getParent()->convertToWorldSpace(close->getPosition());
            tap(at.x, at.y);
        }
        frames(10);
    }
    void thinkThrough() {
        for (int i = 0; i < 6 && overlay<ThinkerScreen>(); ++i) tapCentre();
        frames(10);
    }
    /// The new mission's announcement, closed once it shows.
    void closeAnnouncement() {
        frames(70);
        if (NewMissionDialog* dialog = overlay<NewMissionDialog>()) dialog->onCloseButton();
        frames(60);
    }

    /// The open mission's texts, in both languages, name the place the
    /// story's own words send the hero to.
    void expectMissionSays(int mission, const std::string& english, const std::string& indonesian) {
        const MissionDataEntry* entry = MissionData::getInstance()->get(mission);
        ASSERT_NE(entry, nullptr) << "mission " << mission << " is not open";
        auto lower = [](std::string text) {
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        };
        EXPECT_NE(lower(entry->title + " " + entry->detail).find(english), std::string::npos)
            << "mission " << mission << ": " << entry->title << " / " << entry->detail;
        EXPECT_NE(lower(entry->titleId + " " + entry->detailId).find(indonesian), std::string::npos)
            << "mission " << mission << ": " << entry->titleId << " / " << entry->detailId;
    }

    std::vector<std::string> log;
    std::string screen;
    int chapterStep = -1;
    int phase = -1;
    std::set<int> opened, completed;
    size_t reported = 0;
};

TEST_F(VillageChapterPlayTest, TheChapterFromTheFirstVisitToTheForestHouse) {
    game->showLevel("village.tmx", 0, 0, false, 0);
    frames(40);

    // The uncle's house: talk, then out.
    talk("uncle");
    closeAnnouncement();
    door(1);

    // The village by day: over the hill to the bottom-left corner, up the ledges to the
    // top-left one, east to the far end, then a neighbour and the second house.
    jumpTo(672);
    jumpTo(608);
    walkTo(300);
    jumpTo(544);
    jumpTo(608);
    jumpTo(448);
    jumpTo(256);
    jumpTo(96);
    walkTo(6100);
    talk("npc2");
    closeAnnouncement();
    door(4);
    door(4);
    frames(70);

    // The town centre, the office, the library's news.
    door(2);
    talk("security2");
    closeAnnouncement();
    door(13);
    door(6);
    readAt("news2");
    thinkThrough();
    closeAnnouncement();
    door(1);

    // The toilet maze; its success comes back as its event.
    if (auto* maze = dynamic_cast<LevelMaze*>(running())) {
        maze->onSuccess();
        report(MazeEvent::SOLVED);
    }
    frames(60);

    // Night: back to the uncle's house for the letter.
    door(6);
    door(13);
    door(2);
    door(1);
    readAt("letter");
    closeAnnouncement();
    // The letter says to go through the forest and find the house there.
    expectMissionSays(4, "forest", "hutan");

    // Through the forest to its house, where the chapter ends on the world map.
    door(1);
    door(5);
    door(1);
    talk("npc1");
    frames(60);
    // Its villager sends the hero south, to the old man.
    expectMissionSays(5, "south", "selatan");

    EXPECT_EQ(LevelVillage::step, 5);
    EXPECT_EQ(GData::getInstance()->getPhase(), 1);
    EXPECT_EQ(completed, (std::set<int>{1, 2, 3, 4, 6}));
    EXPECT_TRUE(onWorldMap());

    const uint64_t digest = fnv1a(log);
    std::string dump;
    for (const std::string& line : log) dump += line + "\n";
    char hex[32];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    EXPECT_EQ(std::string(hex), "d9d21e7660e1e0d4") << dump;
}

}  // namespace
