/*
 * Checks how JSON text becomes a SkeletonData and how its animations then pose a Skeleton. The
 * usual path is that read() turns inline text or a fixture file into shared constant data, a
 * Skeleton is built on it, an Animation is applied at a chosen time, and bone or slot values are
 * compared, world values after updateWorldTransform(). Faulty input should give smaller data,
 * often with a log line, and not a null pointer. The log is one shared object, so the test class
 * empties it before a test starts and the tests read it back to see what was reported.
 */
#include "engine/spine/SkeletonData.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/spine/Skeleton.h"
#include "murvel/SourceDir.h"

using namespace spine;

namespace {

// Builds the path from the source directory fixed at compile time, so the tests do not depend on
// the directory they are started from.
std::string fixture(const std::string& name) { return std::string(MURVEL_SOURCE_DIR) + "/tests/fixtures/spine/" + name; }

// The name "test" stands in for a file name. The once-only report of parts that are not applied
// goes by that name, so two reads through here within one test share a single report.
std::shared_ptr<const SkeletonData> read(const std::string& text, float scale = 1) {
    return SkeletonData::readJson(text, scale, "test");
}

class SkeletonDataTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::getInstance()->setEcho(false);
        engine::Log::getInstance()->clear();
        // A once-only message spent in an earlier test would otherwise be missing when a later
        // test looks for it. Dropping the stored lines is not enough for that.
        engine::Log::getInstance()->resetOnce();
    }
    // The echo setting outlives the test because the log is shared, so it is switched back on for
    // whatever runs next.
    void TearDown() override { engine::Log::getInstance()->setEcho(true); }
};

}  // namespace

TEST_F(SkeletonDataTest, ReadsTheFixture) {
    auto data = read(engine::FileUtils::getInstance()->getStringFromFile(fixture("fighter.json")));
    // The size checks use ASSERT because the lines after them index into the vectors. Going on
    // with too few entries would read out of bounds.
    ASSERT_EQ(data->bones.size(), 4u);
    EXPECT_EQ(data->bones[data->findBoneIndex("weapon_bone")].parent, data->findBoneIndex("arm"));
    EXPECT_EQ(data->bones[0].parent, -1);
    EXPECT_FLOAT_EQ(data->width, 120);
    ASSERT_EQ(data->slots.size(), 3u);
    const SlotData& head = data->slots[data->findSlotIndex("head")];
    EXPECT_EQ(head.attachmentName, "head");
    EXPECT_FLOAT_EQ(head.color.r, 1);
    EXPECT_FLOAT_EQ(head.color.g, 0);
    EXPECT_EQ(data->skins.size(), 3u);
    ASSERT_NE(data->getDefaultSkin(), nullptr);
    EXPECT_FLOAT_EQ(data->getDefaultSkin()->find(data->findSlotIndex("weapon"), "stick")->width, 30);
    ASSERT_EQ(data->events.size(), 2u);
    EXPECT_EQ(data->events[data->findEventIndex("hit")].stringValue, "default_hit");

    const Animation* walk = data->findAnimation("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->getDuration(), 1);
    ASSERT_EQ(walk->events.size(), 3u);
    EXPECT_EQ(walk->events[1].stringValue, "step2");
    // This key gives the same string as the default of the "hit" event checked above, while the
    // key before it has a string of its own.
    EXPECT_EQ(walk->events[2].stringValue, "default_hit");
    EXPECT_FLOAT_EQ(data->findAnimation("attack")->getDuration(), 0.5f);
    // Its only line names what the pose cannot show: the draw order keys.
    ASSERT_EQ(engine::Log::getInstance()->lines().size(), 1u);
    EXPECT_TRUE(engine::Log::getInstance()->contains("not applied to the pose: draw order timelines"));
}

TEST_F(SkeletonDataTest, ReadsTheNewerLayoutToo) {
    // Skins as an array, "value" for angles, "rgba" colour timelines,
    // missing times meaning 0, and keys out of order.
    auto data = read(R"({
        "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "rotation": 10 } ],
        "slots": [ { "name": "hand", "bone": "arm", "attachment": "fist" } ],
        "skins": [ { "name": "default", "attachments": { "hand": { "fist": { "width": 8 } } } },
                   { "name": "gold" } ],
        "animations": { "wave": {
            "bones": { "arm": { "rotate": [ { "time": 1, "value": 40 }, { "value": 20 } ] } },
            "slots": { "hand": { "rgba": [ { "color": "ffffff00" }, { "time": 2, "color": "ffffffff" } ] } } } }
    })");
    ASSERT_EQ(data->skins.size(), 2u);
    EXPECT_NE(data->findSkin("gold"), nullptr);
    const Animation* wave = data->findAnimation("wave");
    ASSERT_NE(wave, nullptr);
    // The last key of any timeline sets the length: the colour keys end at 2, later than the
    // rotation keys, which end at 1.
    EXPECT_FLOAT_EQ(wave->getDuration(), 2);
    ASSERT_EQ(wave->bones.size(), 1u);
    // The key with 20 stands second in the text but has no time, so it counts as time 0 and
    // sorting puts it in front of the key at 1.
    EXPECT_FLOAT_EQ(wave->bones[0].rotate[0].angle, 20);

    Skeleton skeleton(data);
    wave->apply(skeleton, 0.5f);
    skeleton.updateWorldTransform();
    // Halfway between the keys at 0 and 1 the angle is 20 + (40 - 20) * 0.5 = 30. It is added to
    // the setup rotation of 10 and does not replace it.
    EXPECT_NEAR(skeleton.findBone("arm")->getWorldRotation(), 10 + 30, 1e-4);
    // Alpha runs from 0 at time 0 to 1 at time 2, so at 0.5 it is 0.5 / 2 = 0.25.
    EXPECT_NEAR(skeleton.findSlot("hand")->getColor().a, 0.25f, 1e-5);
    ASSERT_NE(skeleton.findSlot("hand")->getAttachment(), nullptr);
}

TEST_F(SkeletonDataTest, RotationTakesTheShorterWayRound) {
    auto data = read(R"({ "bones": [ { "name": "root" } ],
        "animations": { "turn": { "bones": { "root": { "rotate": [ { "angle": 350 }, { "time": 1, "angle": 10 } ] } } } } })");
    Skeleton skeleton(data);
    data->findAnimation("turn")->apply(skeleton, 0.5f);
    // The short way from 350 to 10 is +20 degrees, so the middle is 360; the long way would pass
    // through 180. Taking the remainder accepts 360 and 0 alike, since both are the same
    // direction.
    EXPECT_NEAR(std::remainder(skeleton.findBone("root")->getRotation(), 360.f), 0, 1e-3);
}

// With a scale of 2 the position (3, 4) becomes (6, 8) and the translate key 5 becomes 10. The
// angle of 30 and the factor scaleX of 2 have no length in them and stay as written.
TEST_F(SkeletonDataTest, ScaleMultipliesLengthsOnly) {
    auto data = read(R"({ "bones": [ { "name": "root", "x": 3, "y": 4, "rotation": 30, "scaleX": 2 } ],
        "animations": { "move": { "bones": { "root": { "translate": [ { "x": 5 } ] } } } } })",
                     2);
    EXPECT_FLOAT_EQ(data->bones[0].x, 6);
    EXPECT_FLOAT_EQ(data->bones[0].y, 8);
    EXPECT_FLOAT_EQ(data->bones[0].rotation, 30);
    EXPECT_FLOAT_EQ(data->bones[0].scaleX, 2);
    EXPECT_FLOAT_EQ(data->findAnimation("move")->bones[0].translate[0].x, 10);
}

TEST_F(SkeletonDataTest, MalformedTextGivesAnEmptySkeleton) {
    // The list mixes text that does not parse, valid JSON whose root is not an object, and an
    // object whose members have the wrong types. They should all end in the same empty result.
    const char* texts[] = {"", "{", "not json", "[1, 2]", "null", "42", "{\"bones\": 5, \"animations\": []}"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto data = read(text);
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->isEmpty());
        // Empty data must still carry a Skeleton: building it, updating it and looking up a bone
        // have to work with no bones at all.
        Skeleton skeleton(data);
        skeleton.updateWorldTransform();
        EXPECT_EQ(skeleton.findBone("root"), nullptr);
    }
    // The log is not cleared inside the loop, so this holds as soon as one of the texts has caused
    // the message.
    EXPECT_TRUE(engine::Log::getInstance()->contains("not valid JSON"));
}

TEST_F(SkeletonDataTest, MalformedRecordsAreSkippedAndTheRestLoads) {
    // "logged" is a piece of text the log must contain after the read. A null there means that
    // only the loaded result is checked for that row.
    struct Row {
        const char* what;
        const char* json;
        const char* logged;
    };
    // Each row holds a usable "root" bone next to its fault, which lets the loop below check that
    // the rest of the data survived.
    const Row rows[] = {
        {"bone with unknown parent", R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "ghost"}]})", "ghost"},
        {"duplicate bone", R"({"bones": [{"name": "root"}, {"name": "root"}]})", "unique"},
        {"slot of unknown bone", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "ghost"}]})",
         "slot 's'"},
        {"bad slot colour", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": "zz"}]})",
         "colour"},
        {"timeline of unknown bone",
         R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"ghost": {"rotate": [{"angle": 1}]}}}}})",
         "ghost"},
        {"key of unknown event",
         R"({"bones": [{"name": "root"}], "animations": {"a": {"events": [{"time": 1, "name": "ghost"}]}}})", "ghost"},
        {"skin of unknown slot", R"({"bones": [{"name": "root"}], "skins": {"default": {"ghost": {"x": {}}}}})",
         "ghost"},
        {"wrong types",
         R"({"bones": [{"name": "root", "x": "far", "rotation": null}, 7],
             "animations": {"a": {"bones": {"root": {"rotate": [{"time": "soon", "angle": []}, 3]}}}}})",
         nullptr},
        {"timelines of the wrong type",
         R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": [1], "events": {"x": 1}}}})", "wrong type"},
        {"huge and negative numbers",
         R"({"bones": [{"name": "root", "x": 1e300}],
             "animations": {"a": {"bones": {"root": {"translate": [{"time": -5, "x": -1e300}, {"time": 1e300}]}}}}})",
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Several rows look for the same word, "ghost", so lines left by an earlier row could make
        // a later one pass wrongly.
        engine::Log::getInstance()->clear();
        auto data = read(row.json);
        ASSERT_EQ(data->findBoneIndex("root"), 0);
        if (row.logged) {
            EXPECT_TRUE(engine::Log::getInstance()->contains(row.logged));
        }
        Skeleton skeleton(data);
        // Rows without animations skip this loop. The bounds matter most for the last row, whose
        // key times are -5 and 1e300: whatever is done with such times, the duration must stay
        // within 0 and 1e6.
        for (const Animation& animation : data->animations) {
            EXPECT_GE(animation.getDuration(), 0);
            EXPECT_LE(animation.getDuration(), 1e6);
            animation.apply(skeleton, 0.5f);
        }
        skeleton.updateWorldTransform();
        // 1e300 does not fit in a float, whose largest value is about 3.4e38. An unchecked
        // conversion could put infinity into the bone and from there into the world transform.
        EXPECT_TRUE(std::isfinite(skeleton.getBones()[0].getWorldX()));
    }
}

TEST_F(SkeletonDataTest, SplitTranslateAndScaleTimelinesPoseEachAxis) {
    auto data = read(engine::FileUtils::getInstance()->getStringFromFile(fixture("reaching_arm.json")));
    const Animation* walk = data->findAnimation("walk");
    ASSERT_NE(walk, nullptr);
    // Setup of "body": x 10, y 20, scale 2 x 1. Before an axis's first key
    // that axis keeps the setup value.
    struct Row {
        float time, x, y, scaleX, scaleY;
    };
    // Times are chosen before, between and after keys. At 0.2, x has moved by 8 and scaleX is 2 *
    // 1.2 = 2.4, while y and scaleY still have their setup values. Time 2 lies past the end of the
    // animation, which is 1 long, and expects the final values to hold.
    const Row rows[] = {
        {0, 10, 20, 2, 1},
        {0.2f, 18, 20, 2.4f, 1},
        {0.5f, 30, 10, 3, 0.5f},
        {2, 50, 10, 4, 0.5f},
    };
    Skeleton skeleton(data);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.time);
        // Starting from the setup pose keeps the rows independent. An axis before its first key is
        // expected at its setup value, not at what an earlier row left behind.
        skeleton.setBonesToSetupPose();
        walk->apply(skeleton, row.time);
        const Bone* body = skeleton.findBone("body");
        EXPECT_NEAR(body->getX(), row.x, 1e-4);
        EXPECT_NEAR(body->getY(), row.y, 1e-4);
        EXPECT_NEAR(body->getScaleX(), row.scaleX, 1e-4);
        EXPECT_NEAR(body->getScaleY(), row.scaleY, 1e-4);
    }
}

TEST_F(SkeletonDataTest, DurationCountsTimelinesThatAreNotApplied) {
    auto data = read(engine::FileUtils::getInstance()->getStringFromFile(fixture("reaching_arm.json")));
    const std::pair<const char*, float> rows[] = {{"walk", 1}, {"relax", 1}, {"wobble", 2.5f}, {"swayed", 4}};
    for (const auto& [name, duration] : rows) {
        SCOPED_TRACE(name);
        ASSERT_NE(data->findAnimation(name), nullptr);
        EXPECT_FLOAT_EQ(data->findAnimation(name)->getDuration(), duration);
    }
    // The not applied parts leave the pose alone.
    Skeleton skeleton(data);
    // Time 1 lies inside the 2.5 that "wobble" lasts, so the unchanged rotation does not come from
    // sampling past its end.
    data->findAnimation("wobble")->apply(skeleton, 1);
    EXPECT_FLOAT_EQ(skeleton.findBone("body")->getRotation(), 10);
}

TEST_F(SkeletonDataTest, WhatIsNotAppliedIsLoggedOncePerSkeleton) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(fixture("reaching_arm.json"));
    auto countLines = [] {
        int n = 0;
        // The comparison is a bool, which adds 1 for a matching line and 0 for any other.
        for (const std::string& line : engine::Log::getInstance()->lines()) n += line.find("not applied") != line.npos;
        return n;
    };
    // The returned data is dropped on purpose, as only the log matters. The second read differs in
    // scale but not in name, and must not add a second line.
    SkeletonData::readJson(text, 1, "anim/reach.json");
    SkeletonData::readJson(text, 0.5f, "anim/reach.json");
    ASSERT_EQ(countLines(), 1);
    for (const char* part : {"transform constraints", "path constraints", "physics constraints", "deform timelines",
                             "draw order timelines", "shear timelines", "physics timelines", "transform timelines",
                             "path timelines", "alpha timelines", "mesh attachments", "anim/reach.json"}) {
        EXPECT_TRUE(engine::Log::getInstance()->contains(part)) << part;
    }
    // The list of parts names only what this text really uses and the pose leaves out, so a
    // feature outside it must not turn up.
    EXPECT_FALSE(engine::Log::getInstance()->contains("ik stretch"));
    // A new name gets its own report although the text is the same, which brings the count to 2.
    SkeletonData::readJson(text, 1, "anim/other.json");
    EXPECT_EQ(countLines(), 2);
    // A skeleton that uses only what is applied says nothing.
    engine::Log::getInstance()->clear();
    // The name "test" has not been used before in this test, so a count of 0 means nothing was
    // reported, not that a repeat was held back.
    read(R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"scalex": [{"value": 2}]}}}}})");
    EXPECT_EQ(countLines(), 0);
}
