/*
 * Plays small fixture skeletons through SkeletonAnimation and checks bones, slots, events and data
 * sharing. Time reaches a node in two ways: some tests call update() directly, while others put
 * the node in the running scene and let the headless driver step frames, which brings in pausing,
 * time scales and removal from the scene. Bones may be posed in the update or only when read
 * through the node, so tests that keep bone pointers must choose which. The scene, data cache, log
 * and global time scale are shared between tests and are put in a known state around each.
 */
#include "engine/spine/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonDataCache.h"
#include "engine/testing/HeadlessDriver.h"
#include "murvel/SourceDir.h"

using namespace spine;

namespace {

// Sixty steps of this make one second, so driver.step(6, FRAME) is 0.1 s.
constexpr float FRAME = 1.0f / 60;

std::string fixture(const std::string& name) {
    return std::string(MURVEL_SOURCE_DIR) + "/tests/fixtures/spine/" + name;
}

// The scale multiplies positions: the weapon bone stands at x 25 for scale 1 and at 50 for scale
// 2.
SkeletonAnimation* createFighter(float scale = 1) {
    return SkeletonAnimation::createWithJsonFile(fixture("fighter.json"), fixture("fighter.atlas"), scale);
}

// Tells when it is destroyed.
class DeletionProbe : public SkeletonAnimation {
public:
    // The flag is written from the destructor, so it must outlive the node.
    DeletionProbe(std::shared_ptr<const SkeletonData> data, bool* deleted)
        : SkeletonAnimation(std::move(data)), deleted_(deleted) {}
    ~DeletionProbe() override { *deleted_ = true; }

private:
    bool* deleted_;
};

class SkeletonAnimationTest : public testing::Test {
protected:
    // The scene is run and stepped once before a test adds nodes to it. The purge makes each test
    // read its files anew, and the log is cleared last so that lines from this preparation do not
    // count.
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        driver.step(1, FRAME);
        SkeletonDataCache::getInstance()->purge();
        engine::Log::getInstance()->clear();
        engine::Log::getInstance()->resetOnce();
    }
    // timeScale2 is static and affects other nodes too, so a value left at 0.25 would slow the
    // tests that follow.
    void TearDown() override { SkeletonAnimation::timeScale2 = 1; }

    engine::HeadlessDriver driver;
    // Not owned here: the fixture neither retains nor releases it.
    engine::Scene* scene = nullptr;
};

}  // namespace

TEST_F(SkeletonAnimationTest, BoneWorldTransformFollowsTheKeysMidway) {
    SkeletonAnimation* fighter = createFighter();
    // The bone pointers below are read after each update.
    fighter->setPoseEveryUpdate(true);
    Bone* body = fighter->findBone("body");
    Bone* weapon = fighter->findBone("weapon_bone");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(fighter->findBone("tail"), nullptr);
    // Setup pose: body at (10, 20), the arm 5 further, the weapon 10 more.
    EXPECT_FLOAT_EQ(weapon->getWorldX(), 25);
    EXPECT_FLOAT_EQ(weapon->getWorldY(), 20);

    fighter->setAnimation(0, "attack", false);
    // The attack lasts 0.5 s, so this is its middle.
    fighter->update(0.25f);
    // Halfway: body moved by (50, 25), the arm turned 45 degrees.
    EXPECT_NEAR(body->getWorldX(), 60, 1e-4);
    EXPECT_NEAR(body->getWorldY(), 45, 1e-4);
    // The weapon is 10 along an arm turned 45 degrees, which is about 7.07 in both x and y. The
    // arm starts at (60 + 5, 45), so the weapon ends near (72.07, 52.07).
    float half = 10 * std::sqrt(0.5f);
    EXPECT_NEAR(weapon->getWorldX(), 65 + half, 1e-4);
    EXPECT_NEAR(weapon->getWorldY(), 45 + half, 1e-4);
    EXPECT_NEAR(weapon->getWorldRotation(), 45, 1e-3);

    // The bones return at once, with no update in between.
    fighter->setToSetupPose();
    EXPECT_FLOAT_EQ(weapon->getWorldX(), 25);
    EXPECT_NEAR(weapon->getWorldRotation(), 0, 1e-5);
}

// Bones posed when first read give what a pose in every update gives: read
// after updates, after track changes made outside an update and inside a
// listener, and after frames nobody read.
TEST_F(SkeletonAnimationTest, BonesPosedWhenReadMatchBonesPosedInEveryUpdate) {
    SkeletonAnimation* eager = createFighter();
    SkeletonAnimation* lazy = createFighter();
    eager->setPoseEveryUpdate(true);
    for (SkeletonAnimation* s : {eager, lazy}) {
        // The pointer is captured by value, as the loop variable is gone when the listener runs.
        // Starting the attack again here changes the track in the middle of an update.
        s->setCompleteListener([s](TrackEntry*) { s->setAnimation(0, "attack", false); });
        s->setAnimation(0, "attack", false);
    }
    // findBone is called anew for each comparison, because reading through the node is what makes
    // the lazy skeleton pose its bones.
    auto expectSame = [&](const char* when) {
        for (const char* name : {"body", "weapon_bone"}) {
            const Bone* a = eager->findBone(name);
            const Bone* b = lazy->findBone(name);
            EXPECT_FLOAT_EQ(a->getWorldX(), b->getWorldX()) << when << " " << name;
            EXPECT_FLOAT_EQ(a->getWorldY(), b->getWorldY()) << when << " " << name;
            EXPECT_FLOAT_EQ(a->getWorldRotation(), b->getWorldRotation()) << when << " " << name;
        }
    };
    const Bone* kept = lazy->findBone("body");
    for (SkeletonAnimation* s : {eager, lazy}) s->update(0.25f);
    // A kept pointer of the lazy skeleton waits for a read through the node.
    const float before = kept->getWorldX();
    expectSame("halfway");
    // The same pointer now shows the new pose: expectSame looked the bone up through the node,
    // which posed the skeleton.
    EXPECT_NE(kept->getWorldX(), before);
    // Frames nobody reads, across the listener's restart of the animation.
    for (int i = 0; i < 40; ++i)
        for (SkeletonAnimation* s : {eager, lazy}) s->update(FRAME);
    // Forty frames are 0.667 s. The attack stood at 0.25 s of 0.5 s, so it ends after about 15 of
    // them and the listener starts it again while no bone is read.
    expectSame("after the restarts");
    // A change of tracks after the update: the bones still show the update's pose.
    for (SkeletonAnimation* s : {eager, lazy}) {
        s->update(0.1f);
        s->setToSetupPose();
        s->update(0.1f);
        // The lazy skeleton has not yet posed its last update, and that pose depends on the
        // tracks. It must not be lost when they are cleared.
        s->clearTracks();
    }
    expectSame("after clearing the tracks");
}

TEST_F(SkeletonAnimationTest, FrameTimeIsScaledByNodeAndGlobalFactors) {
    struct Row {
        float global, node, entry;
        float expectedTrackTime;  // after 1 s of frames
    };
    // The track time is the product of the three factors over one second: 0.25 * 2 * 0.5 gives
    // 0.25 in the last row.
    const Row rows[] = {{1, 1, 1, 1}, {0.25f, 1, 1, 0.25f}, {0.25f, 2, 1, 0.5f}, {0.25f, 2, 0.5f, 0.25f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expectedTrackTime);
        SkeletonAnimation::timeScale2 = row.global;
        SkeletonAnimation* fighter = createFighter();
        // The node must be in the scene, as the time comes from the driver's frames and not from a
        // direct update().
        scene->addChild(fighter);
        fighter->setTimeScale(row.node);
        fighter->setAnimation(0, "walk", true)->setTimeScale(row.entry);
        driver.step(60, FRAME);
        EXPECT_NEAR(fighter->getCurrent(0)->getTrackTime(), row.expectedTrackTime, 1e-3);
        fighter->removeFromParent();
    }
}

TEST_F(SkeletonAnimationTest, AdvancesInTheFrameOnlyWhileRunningAndNotPaused) {
    SkeletonAnimation* fighter = createFighter();
    // Frames run before the scene takes the node, so this reference keeps it alive until then. The
    // release at the end matches it.
    fighter->retain();
    TrackEntry* entry = fighter->setAnimation(0, "walk", true);
    driver.step(6, FRAME);
    EXPECT_EQ(entry->getTrackTime(), 0) << "not in the scene yet";

    scene->addChild(fighter);
    driver.step(6, FRAME);
    // Six frames in the scene give 0.1 s; the six before it was added are not made up for.
    EXPECT_NEAR(entry->getTrackTime(), 0.1f, 1e-4);

    fighter->pause();
    driver.step(6, FRAME);
    EXPECT_NEAR(entry->getTrackTime(), 0.1f, 1e-4);
    fighter->resume();
    driver.step(6, FRAME);
    // The paused frames are lost, not caught up: the time is 0.2 s and not 0.3 s.
    EXPECT_NEAR(entry->getTrackTime(), 0.2f, 1e-4);
    fighter->release();
}

TEST_F(SkeletonAnimationTest, CompletionListenerMayStartTheNextAnimation) {
    SkeletonAnimation* fighter = createFighter();
    scene->addChild(fighter);
    std::vector<std::string> lines;
    fighter->setCompleteListener([&](TrackEntry* entry) {
        lines.push_back("complete:" + entry->getAnimation()->getName());
        // Replaces the track's animation from inside the update that completes it. The name is
        // tested because the same listener would also hear the walk complete.
        if (entry->getAnimation()->getName() == "attack") fighter->setAnimation(0, "walk", true);
    });
    fighter->setEventListener([&](TrackEntry*, Event* event) { lines.push_back("event:" + event->getStringValue()); });
    fighter->setAnimation(0, "attack", false);
    driver.step(60, FRAME);  // 1 s: attack ends at 0.5, walk plays 0.5 s
    // The event comes before the completion of the same animation. The walk lasts 1 s and has
    // played only half of it, so no "complete:walk" appears.
    std::vector<std::string> expected = {"event:shoot", "complete:attack", "event:step1", "event:step2"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(fighter->getCurrent(0)->getAnimation()->getName(), "walk");
}

TEST_F(SkeletonAnimationTest, ListenerMayRemoveTheNodeDuringItsUpdate) {
    bool deleted = false;
    // Made with new because the probe is a class of its own; init() must follow by hand. The flag
    // is declared first so that it is still there when the node dies.
    auto* fighter = new DeletionProbe(SkeletonDataCache::getInstance()->load(fixture("fighter.json"), "", 1), &deleted);
    fighter->init();
    scene->addChild(fighter);
    fighter->release();  // the scene holds the only reference now
    int events = 0;
    fighter->setEventListener([&](TrackEntry*, Event*) {
        // Counted before the node is removed. Removing it drops the scene's reference, and the
        // call after that still needs a living node.
        ++events;
        fighter->removeFromParent();
        fighter->setAnimation(0, "walk", true);  // still safe: retained until update returns
    });
    fighter->setAnimation(0, "attack", false);
    driver.step(30, FRAME);
    // Only locals are read from here on, since the fighter is gone and its pointer no longer
    // valid.
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(deleted);
}

TEST_F(SkeletonAnimationTest, SlotsSkinsAndAttachments) {
    SkeletonAnimation* fighter = createFighter();
    Slot* head = fighter->findSlot("head");
    Slot* weapon = fighter->findSlot("weapon");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(fighter->findSlot("tail"), nullptr);
    // The head's setup colour is half transparent, an alpha of 128 out of 255.
    EXPECT_NEAR(head->getColor().a, 128 / 255.f, 1e-6);
    EXPECT_EQ(head->getAttachment(), nullptr) << "head exists only in the named skins";
    ASSERT_NE(weapon->getAttachment(), nullptr);
    EXPECT_EQ(weapon->getAttachment()->path, "stick");

    // Changing the skin fills the head without a call to setAttachment: its setup attachment is
    // found once the skin has one.
    EXPECT_TRUE(fighter->setSkin("white"));
    ASSERT_NE(head->getAttachment(), nullptr);
    EXPECT_EQ(head->getAttachment()->path, "head_white");
    // An unknown skin is refused and the current one stays, so the head keeps its picture.
    EXPECT_FALSE(fighter->setSkin("purple"));
    EXPECT_EQ(head->getAttachment()->path, "head_white");
    EXPECT_TRUE(fighter->setSkin("black"));
    EXPECT_EQ(head->getAttachment()->path, "head_black");

    // "sword" is the attachment's name and "blade" the region it draws; the slot reports the
    // first, the attachment's path the second.
    EXPECT_TRUE(fighter->setAttachment("weapon", "sword"));
    EXPECT_EQ(weapon->getAttachment()->path, "blade");
    // A failed change leaves the slot as it was, which is why "sword" is still there below.
    EXPECT_FALSE(fighter->setAttachment("weapon", "axe"));
    EXPECT_FALSE(fighter->setAttachment("tail", "sword"));
    EXPECT_EQ(weapon->getAttachmentName(), "sword");
    EXPECT_TRUE(engine::Log::getInstance()->contains("axe"));
    // getColor() gives access to the slot's own colour. It is made invisible so that the reset
    // below has something to restore.
    weapon->getColor().a = 0;

    fighter->setSlotsToSetupPose();
    EXPECT_EQ(weapon->getAttachmentName(), "stick");
    EXPECT_EQ(weapon->getColor().a, 1);
    EXPECT_TRUE(fighter->setAttachment("weapon", ""));
    EXPECT_EQ(weapon->getAttachment(), nullptr);
}

TEST_F(SkeletonAnimationTest, OneSlotReturnsToItsSetupPoseAlone) {
    // A hidden weapon shown again with its setup look, while the other
    // slots keep what the game gave them.
    SkeletonAnimation* fighter = createFighter();
    // The head has a picture only in a named skin, so one is chosen before its reset is checked.
    fighter->setSkin("white");
    Slot* weapon = fighter->findSlot("weapon");
    Slot* head = fighter->findSlot("head");
    ASSERT_TRUE(fighter->setAttachment("weapon", "sword"));
    // All four channels are moved away from the setup colour, so a reset of the alpha alone would
    // be noticed.
    weapon->getColor() = engine::Color4F(0.5f, 0.5f, 0.5f, 0);
    head->getColor().a = 0;

    weapon->setToSetupPose();
    EXPECT_EQ(weapon->getAttachmentName(), "stick");
    ASSERT_NE(weapon->getAttachment(), nullptr);
    EXPECT_EQ(weapon->getAttachment()->path, "stick");
    EXPECT_FLOAT_EQ(weapon->getColor().a, 1);
    EXPECT_FLOAT_EQ(weapon->getColor().r, 1);
    // Still zero: resetting the weapon did not touch the head.
    EXPECT_FLOAT_EQ(head->getColor().a, 0);
    // The setup attachment is looked up in the current skin too.
    head->setToSetupPose();
    ASSERT_NE(head->getAttachment(), nullptr);
    EXPECT_EQ(head->getAttachment()->path, "head_white");
    EXPECT_NEAR(head->getColor().a, 128 / 255.f, 1e-6);
}

TEST_F(SkeletonAnimationTest, RegionTransformFollowsTheBoneAndTheRegion) {
    // A 40 x 6 region 20 along an arm turned 90 degrees and scaled 2 along
    // its length: it runs upward from the shoulder, 80 long.
    auto data = SkeletonData::readJson(R"({
        "bones": [ { "name": "root", "x": 5, "y": 10 }, { "name": "arm", "parent": "root", "rotation": 90, "scaleX": 2 } ],
        "slots": [ { "name": "arm", "bone": "arm", "attachment": "sleeve" },
                   { "name": "empty", "bone": "arm" },
                   { "name": "point", "bone": "arm", "attachment": "mark" } ],
        "skins": { "default": { "arm": { "sleeve": { "x": 20, "width": 40, "height": 6, "color": "ff800040" } },
                                "point": { "mark": { "type": "point" } } } } })",
                                       1, "arm");
    SkeletonAnimation* arm = SkeletonAnimation::createWithData(data);
    EXPECT_TRUE(data->hasDrawableRegions());
    engine::AffineTransform region;
    // False means there is no picture to place: this slot has no attachment, and the next one has
    // an attachment that is not a region.
    EXPECT_FALSE(arm->findSlot("empty")->getRegionTransform(region));
    EXPECT_FALSE(arm->findSlot("point")->getRegionTransform(region));
    ASSERT_TRUE(arm->findSlot("arm")->getRegionTransform(region));
    // Lower left, step by step: x 20 in the region moves (-20, -3) to (0, -3), the scale leaves it
    // there, the turn makes it (3, 0) and the root at (5, 10) gives (8, 10). Upper right goes (40,
    // 3), (80, 3), (-3, 80), (2, 90).
    const std::pair<engine::Vec2, engine::Vec2> corners[] = {
        {{-20, -3}, {8, 10}},  // lower left: right of the bone, at the shoulder
        {{20, 3}, {2, 90}},    // upper right: left of the bone, 80 up
        {{0, 0}, {5, 50}},
    };
    for (const auto& [local, skeleton] : corners) {
        engine::Vec2 at = region.apply(local);
        EXPECT_NEAR(at.x, skeleton.x, 1e-3) << local.x << "," << local.y;
        EXPECT_NEAR(at.y, skeleton.y, 1e-3) << local.x << "," << local.y;
    }
    const AttachmentData* sleeve = arm->findSlot("arm")->getAttachment();
    // The colour is read as hex pairs in the order red, green, blue, alpha: "80" is 128 and "40"
    // is 64.
    EXPECT_FLOAT_EQ(sleeve->color.g, 128 / 255.f);
    EXPECT_FLOAT_EQ(sleeve->color.a, 64 / 255.f);
    // Bones only: nothing to draw as pictures.
    EXPECT_FALSE(SkeletonData::readJson(R"({"bones": [{"name": "root"}]})", 1, "bare")->hasDrawableRegions());
}

TEST_F(SkeletonAnimationTest, SlotTimelinesDriveColourAndAttachment) {
    SkeletonAnimation* fighter = createFighter();
    fighter->setAnimation(0, "idle", true);
    fighter->update(0.25f);
    // Colour is blended between keys, passing 0.75 on its way to 0.5, and replaces the setup alpha
    // of 128/255. An attachment cannot be blended, so it changes at its key, later than 0.25 s and
    // by 0.5 s.
    EXPECT_NEAR(fighter->findSlot("head")->getColor().a, 0.75f, 1e-5);
    EXPECT_EQ(fighter->findSlot("weapon")->getAttachmentName(), "stick") << "before the first key";
    fighter->update(0.25f);
    EXPECT_NEAR(fighter->findSlot("head")->getColor().a, 0.5f, 1e-5);
    EXPECT_EQ(fighter->findSlot("weapon")->getAttachmentName(), "sword");
}

TEST_F(SkeletonAnimationTest, DataIsSharedPerFileAndScale) {
    SkeletonAnimation* a = createFighter();
    SkeletonAnimation* b = createFighter();
    SkeletonAnimation* big = createFighter(2);
    // Addresses are compared, so equal but separate copies would fail. The scale is already worked
    // into the data, so another scale needs data of its own.
    EXPECT_EQ(&a->getSkeletonData(), &b->getSkeletonData());
    EXPECT_NE(&a->getSkeletonData(), &big->getSkeletonData());
    EXPECT_FLOAT_EQ(big->findBone("weapon_bone")->getWorldX(), 50);
    ASSERT_NE(a->findAnimation("walk"), nullptr);
    EXPECT_FLOAT_EQ(a->findAnimation("walk")->getDuration(), 1);
    EXPECT_EQ(a->findAnimation("run"), nullptr);
}

TEST_F(SkeletonAnimationTest, MissingOrBrokenFileGivesAnEmptySkeleton) {
    const char* files[] = {"missing.json", "broken.json"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // Cleared for each file, so that the lines of the first cannot satisfy the checks for the
        // second.
        engine::Log::getInstance()->clear();
        SkeletonAnimation* empty = SkeletonAnimation::createWithJsonFile(fixture(file), fixture("missing.atlas"), 1);
        // Creation gives a usable node even when the file is missing or broken. Looking things up
        // on it gives null, so callers must check the track entry, bone or slot they get.
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->getSkeletonData().isEmpty());
        EXPECT_FALSE(engine::Log::getInstance()->lines().empty());
        scene->addChild(empty);
        EXPECT_EQ(empty->setAnimation(0, "idle", true), nullptr);
        EXPECT_EQ(empty->addAnimation(0, "idle", true, 0), nullptr);
        EXPECT_TRUE(engine::Log::getInstance()->contains("has no animation 'idle'"));
        EXPECT_EQ(empty->getCurrent(0), nullptr);
        EXPECT_EQ(empty->findBone("weapon_bone"), nullptr);
        EXPECT_EQ(empty->findSlot("weapon"), nullptr);
        // Frames with nothing to pose or play must pass without trouble as well.
        driver.step(3, FRAME);
    }
}
