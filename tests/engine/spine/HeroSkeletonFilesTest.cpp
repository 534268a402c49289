// The bundled hero skeletons carry what the hero plays and reads: every
// animation name, the event strings, the weapon bone, the weapon and shield
// slots with their attachments, atlas regions for every attachment, and
// running attacks long enough for the stretch of them that plays.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonData.h"
#include "murvel/SourceDir.h"

using namespace spine;

namespace {

// A file that cannot be opened gives an empty string, not an error; the checks on the parsed
// skeleton and on the regions then fail.
std::string readResource(const std::string& name) {
    std::ifstream file(std::string(MURVEL_SOURCE_DIR) + "/resources/anim/" + name);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

/// Region names of a skeleton atlas: the lines after a page header that
/// are neither a "key: value" line nor blank.
std::set<std::string> atlasRegions(const std::string& text) {
    // The first line after a blank one is the page picture and is left out. "one.png", "size:
    // 64,32", "head", "  xy: 2, 4" give just "head".
    std::set<std::string> regions;
    bool inPage = false;
    size_t start = 0;
    // The bound is inclusive so that a last line without a newline is read too; start is then set
    // to size + 1, which ends the loop. Empty text makes one pass with an empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() + 1 : end + 1;
        if (line.empty()) {
            // A blank line closes the page, so the next line with text is again taken for a
            // picture name.
            inPage = false;
        } else if (!inPage) {
            inPage = true;  // the page picture's name
        } else if (line.find(':') == std::string::npos) {
            // The line goes in untrimmed and must match an attachment's path exactly; a name
            // holding a colon would be taken for a key line.
            regions.insert(line);
        }
    }
    return regions;
}

// Names are looked up exactly as spelled here, so renaming an animation in the skeleton file fails
// the test under that name.
const std::vector<std::string> kHeroAnimations = {
    "idle", "idle_angry", "pant", "run", "jump", "landing", "crawl", "crawl_idle", "crawl_attacked", "crawl_died",
    "dive", "attacked", "died", "drown", "burnt", "glued", "stroom", "dance3", "slip", "dizzy", "dance", "dance2",
    "ward", "ward_jump", "reload", "throw", "throw_jump", "throw_bomb", "throw_bomb_jump", "attack", "attack_run",
    "attack_jump", "attack_jump_fu1", "attack_jump_fu2", "shoot", "shoot_run", "shoot_jump", "attack_spear",
    "attack_spear_run", "attack_spear_air"};
const std::vector<std::string> kLampAnimations = {"idle", "pant", "run", "jump", "landing", "attacked", "attack",
                                                  "attack_run", "shoot", "attack_spear"};
const std::vector<std::string> kDiveAnimations = {"move", "attack", "attacked", "die", "drown"};
const std::vector<std::string> kAllWeapons = {"stick", "water_gun", "hero_racket", "pipe", "spear", "sword"};
// The diving skeleton is not asked for "water_gun" or "hero_racket".
const std::vector<std::string> kDiveWeapons = {"stick", "pipe", "spear", "sword"};

// One skeleton file and what it must carry. The lists are held by pointer, so they must outlive
// the tests; the ones used are constants of this file.
struct FileCase {
    const char* json;
    const char* atlas;
    const std::vector<std::string>* animations;
    const std::vector<std::string>* weapons;
    // When false, the shield slots are not checked at all, neither required nor forbidden.
    bool shields;
};

class HeroSkeletonFilesTest : public testing::TestWithParam<FileCase> {
protected:
    void SetUp() override {
        engine::Log::getInstance()->setEcho(false);
        engine::Log::getInstance()->clear();
        engine::Log::getInstance()->resetOnce();
    }
    void TearDown() override { engine::Log::getInstance()->setEcho(true); }
};

}  // namespace

TEST_P(HeroSkeletonFilesTest, CarriesWhatTheHeroUses) {
    const FileCase& c = GetParam();
    auto data = SkeletonData::readJson(readResource(c.json), 1, c.json);
    ASSERT_FALSE(data->isEmpty());
    // SetUp emptied the log, so any line found here was written while this file was read. Keep
    // this check ahead of the lookups below, which could add lines of their own.
    EXPECT_TRUE(engine::Log::getInstance()->lines().empty()) << "read whole, nothing skipped or left out";
    EXPECT_TRUE(data->hasDrawableRegions());
    EXPECT_GE(data->findBoneIndex("weapon_bone"), 0);
    for (const std::string& name : *c.animations) EXPECT_NE(data->findAnimation(name), nullptr) << name;

    int weapon = data->findSlotIndex("weapon");
    ASSERT_GE(weapon, 0);
    const SkinData* skin = data->getDefaultSkin();
    ASSERT_NE(skin, nullptr);
    // A weapon is an attachment of the one "weapon" slot, so it is searched for under that slot's
    // index; the same name under another slot would not count.
    for (const std::string& name : *c.weapons) EXPECT_NE(skin->find(weapon, name), nullptr) << name;
    for (const char* shield : {"shield", "shield2"}) {
        int slot = data->findSlotIndex(shield);
        if (!c.shields) continue;
        ASSERT_GE(slot, 0) << shield;
        // Shown by making the slot opaque: it needs its own setup attachment.
        EXPECT_NE(skin->find(slot, data->slots[static_cast<size_t>(slot)].attachmentName), nullptr) << shield;
    }

    // Every attachment has a picture in the atlas.
    std::set<std::string> regions = atlasRegions(readResource(c.atlas));
    // Attachments are grouped by slot, then by name. The atlas is searched by path and not by
    // name, since the two may differ: an attachment called "sword" can draw a region called
    // "blade".
    for (const auto& [slot, attachments] : skin->attachments) {
        for (const auto& [name, attachment] : attachments) EXPECT_TRUE(regions.count(attachment.path)) << name;
    }
}

// hero.json and hero_lamp.json share one atlas, so both are checked against the same set of
// regions; the diving hero has its own.
INSTANTIATE_TEST_SUITE_P(
    Files, HeroSkeletonFilesTest,
    testing::Values(FileCase{"hero.json", "hero.atlas", &kHeroAnimations, &kAllWeapons, true},
                    FileCase{"hero_lamp.json", "hero.atlas", &kLampAnimations, &kAllWeapons, true},
                    FileCase{"hero_dive.json", "hero_dive.atlas", &kDiveAnimations, &kDiveWeapons, false}),
    [](const testing::TestParamInfo<FileCase>& info) {
        std::string name = info.param.json;
        // Test names may not hold a dot, so the extension is cut: "hero_lamp.json" becomes
        // "hero_lamp". The names must also stay distinct.
        return name.substr(0, name.find('.'));
    });

TEST(HeroSkeletonEventsTest, EventsAreToldApartByTheirStrings) {
    engine::Log::getInstance()->setEcho(false);
    auto data = SkeletonData::readJson(readResource("hero.json"), 1, "hero.json");
    // Which animation fires which string; names differ from the strings, so
    // only the string tells them apart.
    const std::pair<const char*, std::vector<std::string>> rows[] = {
        {"run", {"step1", "step2"}},
        {"pant", {"pant"}},
        {"glued", {"glue"}},
        {"reload", {"start_reload"}},
        {"shoot", {"shoot"}},
        {"shoot_run", {"shoot"}},
        {"shoot_jump", {"shoot"}},
        {"throw", {"throw_load", "throw"}},
        {"throw_jump", {"throw_load", "throw"}},
        {"throw_bomb", {"throw_bomb"}},
        {"throw_bomb_jump", {"throw_bomb"}},
    };
    // The strings are compared as a whole list in key order, so an extra, missing or swapped event
    // fails: "throw" must give "throw_load" first and "throw" second.
    for (const auto& [animation, strings] : rows) {
        SCOPED_TRACE(animation);
        const Animation* found = data->findAnimation(animation);
        ASSERT_NE(found, nullptr);
        std::vector<std::string> fired;
        for (const EventKey& key : found->events) {
            fired.push_back(key.stringValue);
            // An event key holds an index into the skeleton's events, where the name is kept; the
            // string comes with the key itself.
            EXPECT_NE(data->events[static_cast<size_t>(key.event)].name, key.stringValue);
        }
        EXPECT_EQ(fired, strings);
    }
    // The running attacks play from 0.165 s to 0.363 s of their animation.
    for (const char* running : {"attack_run", "shoot_run", "attack_spear_run"}) {
        const Animation* found = data->findAnimation(running);
        ASSERT_NE(found, nullptr);
        // An animation shorter than 0.363 s would end before the stretch does. An event keyed
        // outside the stretch would not be played, so the loop below holds each key between both
        // ends.
        EXPECT_GE(found->getDuration(), 0.363f) << running;
        for (const EventKey& key : found->events) {
            EXPECT_GE(key.time, 0.165f) << running;
            EXPECT_LE(key.time, 0.363f) << running;
        }
    }
    engine::Log::getInstance()->setEcho(true);
}

TEST(HeroSkeletonEventsTest, RunningShotPlaysItsStretchAndCompletesAtItsEnd) {
    // As the hero plays it: once, time scale 1.3, only 0.165 s to 0.363 s.
    engine::Log::getInstance()->setEcho(false);
    // Owned here (not autoreleased): no frame loop runs to drain a pool.
    auto* hero = new SkeletonAnimation(SkeletonData::readJson(readResource("hero.json"), 1, "hero.json"));
    // The node is made with new, so init() is called by hand before it is used.
    hero->init();
    std::vector<std::string> heard;
    // Both listeners write to one list, so the order of shot and completion is checked along with
    // their number.
    hero->setEventListener([&](TrackEntry*, Event* event) { heard.push_back(event->getStringValue()); });
    hero->setCompleteListener([&](TrackEntry* entry) { heard.push_back("done:" + entry->getAnimation()->getName()); });
    TrackEntry* entry = hero->setAnimation(0, "shoot_run", false);
    ASSERT_NE(entry, nullptr);
    entry->setTimeScale(1.3f);
    // The stretch is set before the first update, so playing begins at 0.165 s and not at zero.
    entry->setAnimationStart(0.165f);
    entry->setAnimationEnd(0.363f);
    // The stretch is 0.198 s of animation, which at time scale 1.3 lasts about 0.152 s of frames.
    const float stretch = (0.363f - 0.165f) / 1.3f;
    float played = 0;
    // Stops about 0.02 s short of the end: eight frames make 0.133 s, which is 0.173 s of
    // animation, so the shot at least has been passed but the completion has not.
    for (; played < stretch - 0.02f; played += 1.0f / 60) hero->update(1.0f / 60);
    EXPECT_EQ(heard, std::vector<std::string>{"shoot"});
    // Eleven frames make 0.183 s, past the 0.152 s needed. Completion must be heard once, though
    // updates go on after it.
    for (int i = 0; i < 3; ++i) hero->update(1.0f / 60);
    EXPECT_EQ(heard, (std::vector<std::string>{"shoot", "done:shoot_run"}));
    // An animation that does not loop stays at the end of its stretch instead of running on.
    EXPECT_NEAR(entry->getAnimationTime(), 0.363f, 1e-5);
    // Gives back the reference that came with new.
    hero->release();
    engine::Log::getInstance()->setEcho(true);
}
