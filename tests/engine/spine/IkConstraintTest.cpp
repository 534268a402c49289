#include "engine/spine/IkConstraint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/spine/Skeleton.h"
#include "murvel/SourceDir.h"

using namespace spine;

namespace {

// The fixture: an arm of two bones (60 and 40 long) from a shoulder at
// (0, 100) reaching for "target" at (80, 100), and a gun at (-50, 0) turned
// halfway (mix 0.5) toward "aim" straight above it.
std::shared_ptr<const SkeletonData> readFixture() {
    std::string path = std::string(MURVEL_SOURCE_DIR) + "/tests/fixtures/spine/reaching_arm.json";
    return SkeletonData::readJson(engine::FileUtils::getInstance()->getStringFromFile(path), 1, "reach");
}

/// Where the bone's x axis ends, `length` along it.
engine::Vec2 tip(const Bone& bone) {
    return {bone.getWorldX() + bone.getA() * bone.getData().length,
            bone.getWorldY() + bone.getC() * bone.getData().length};
}

class IkConstraintTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::getInstance()->setEcho(false);
        engine::Log::getInstance()->clear();
        engine::Log::getInstance()->resetOnce();
    }
    void TearDown() override { engine::Log::getInstance()->setEcho(true); }
};

}  // namespace

TEST_F(IkConstraintTest, ConstraintsReadInTheirOrder) {
    auto data = readFixture();
    ASSERT_EQ(data->ikConstraints.size(), 2u);
    EXPECT_EQ(data->ikConstraints[0].name, "point");
    EXPECT_EQ(data->ikConstraints[1].name, "reach");
    EXPECT_FLOAT_EQ(data->ikConstraints[0].mix, 0.5f);
    EXPECT_EQ(data->ikConstraints[1].bendDirection, 1);
    EXPECT_FLOAT_EQ(data->bones[static_cast<size_t>(data->findBoneIndex("upper"))].length, 60);
}

TEST_F(IkConstraintTest, OneBonePointsAtTheTargetByItsMix) {
    auto data = readFixture();
    Skeleton skeleton(data);
    const Bone& gun = *skeleton.findBone("gun");
    EXPECT_NEAR(gun.getWorldRotation(), 45, 1e-3);  // setup mix 0.5 of 90 degrees
    EXPECT_FLOAT_EQ(gun.getRotation(), 0) << "the keyed pose is kept";
    // Posing again does not turn it further.
    skeleton.updateWorldTransform();
    EXPECT_NEAR(gun.getWorldRotation(), 45, 1e-3);

    // The "relax" keys take the mix from 1 down to 0 over a second.
    const Animation* relax = data->findAnimation("relax");
    const std::pair<float, float> rows[] = {{0, 90}, {0.5f, 45}, {1, 0}};
    for (const auto& [time, rotation] : rows) {
        SCOPED_TRACE(time);
        skeleton.setBonesToSetupPose();
        relax->apply(skeleton, time);
        skeleton.updateWorldTransform();
        EXPECT_NEAR(gun.getWorldRotation(), rotation, 1e-3);
    }
    skeleton.setBonesToSetupPose();
    EXPECT_FLOAT_EQ(skeleton.findIkConstraint("point")->getMix(), 0.5f);
}

TEST_F(IkConstraintTest, TwoBonesReachTheTargetBendingTheirWay) {
    auto data = readFixture();
    Skeleton skeleton(data);
    const Bone& lower = *skeleton.findBone("lower");
    const Bone& hand = *skeleton.findBone("hand");
    // Reachable: the tip is on the target, the joint below the line for a
    // positive bend, above it once "relax" flips the bend.
    struct Row {
        const char* what;
        bool relaxed;
        float jointBelow;  ///< sign of (100 - joint y)
    };
    for (const Row& row : {Row{"bend positive", false, 1}, Row{"bend negative", true, -1}}) {
        SCOPED_TRACE(row.what);
        skeleton.setBonesToSetupPose();
        if (row.relaxed) data->findAnimation("relax")->apply(skeleton, 0);
        skeleton.updateWorldTransform();
        EXPECT_NEAR(tip(lower).x, 80, 1e-2);
        EXPECT_NEAR(tip(lower).y, 100, 1e-2);
        EXPECT_GT((100 - lower.getWorldY()) * row.jointBelow, 10);
        // Bones below the arm follow it.
        EXPECT_NEAR(hand.getWorldX(), 80, 1e-2);
        EXPECT_NEAR(hand.getWorldY(), 100, 1e-2);
    }
    // Out of reach: the arm stretches straight toward the target.
    skeleton.setBonesToSetupPose();
    skeleton.findBone("target")->setX(300);
    skeleton.findBone("target")->setY(200);
    skeleton.updateWorldTransform();
    const float toward = std::atan2(100.f, 300.f) * 180 / 3.14159265f;
    EXPECT_NEAR(skeleton.findBone("upper")->getWorldRotation(), toward, 1e-2);
    EXPECT_NEAR(lower.getWorldRotation(), toward, 1e-2);
    // On the shoulder itself: nothing turns to NaN.
    skeleton.findBone("target")->setX(0);
    skeleton.findBone("target")->setY(100);
    skeleton.updateWorldTransform();
    EXPECT_TRUE(std::isfinite(tip(lower).x) && std::isfinite(tip(lower).y));
}

TEST_F(IkConstraintTest, MalformedConstraintsAreSkipped) {
    const char* bones = R"("bones": [{"name": "root"}, {"name": "a", "parent": "root"}, {"name": "b", "parent": "a"},
                                     {"name": "c", "parent": "b"}, {"name": "t", "parent": "root"}])";
    const std::pair<const char*, const char*> rows[] = {
        {"unknown target", R"([{"name": "k", "bones": ["a"], "target": "ghost"}])"},
        {"unknown bone", R"([{"name": "k", "bones": ["ghost"], "target": "t"}])"},
        {"three bones", R"([{"name": "k", "bones": ["a", "b", "c"], "target": "t"}])"},
        {"not a direct child", R"([{"name": "k", "bones": ["a", "c"], "target": "t"}])"},
        {"its own target", R"([{"name": "k", "bones": ["t"], "target": "t"}])"},
        {"no bones", R"([{"name": "k", "bones": [], "target": "t"}])"},
        {"wrong types", R"([{"name": "k", "bones": [3], "target": "t"}, 5])"},
    };
    for (const auto& [what, ik] : rows) {
        SCOPED_TRACE(what);
        engine::Log::getInstance()->clear();
        auto data = SkeletonData::readJson(std::string("{") + bones + R"(, "ik": )" + ik + "}", 1, what);
        EXPECT_TRUE(data->ikConstraints.empty());
        EXPECT_TRUE(engine::Log::getInstance()->contains("ik constraint")) << what;
        Skeleton skeleton(data);
        skeleton.updateWorldTransform();
        EXPECT_EQ(skeleton.getBones().size(), 5u);
    }
    // Stretching is not done, and said so; the rest of the constraint works.
    engine::Log::getInstance()->clear();
    auto data = SkeletonData::readJson(
        std::string("{") + bones + R"(, "ik": [{"name": "k", "bones": ["a"], "target": "t", "stretch": true}]})", 1,
        "stretchy");
    EXPECT_EQ(data->ikConstraints.size(), 1u);
    EXPECT_TRUE(engine::Log::getInstance()->contains("ik stretch and compress"));
}
