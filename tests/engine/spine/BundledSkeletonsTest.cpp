// Every skeleton file of the bundled content reads whole: the reader skips
// (and logs) a timeline of a bone, slot, constraint or event the skeleton
// lacks, a skin entry of an unknown slot and a bone of an unknown parent,
// which for the bundled content means a part that never moves or shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/spine/SkeletonData.h"
#include "murvel/SourceDir.h"

namespace {

const std::filesystem::path kAnimDir = std::filesystem::path(MURVEL_SOURCE_DIR) / "resources" / "anim";

/// The skeleton files of the bundled content, by file name.
std::vector<std::string> skeletonFiles() {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kAnimDir, error))
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

class BundledSkeletonsTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        engine::Log::getInstance()->setEcho(false);
        engine::Log::getInstance()->clear();
        engine::Log::getInstance()->resetOnce();
    }
    void TearDown() override { engine::Log::getInstance()->setEcho(true); }
};

TEST_P(BundledSkeletonsTest, ReadsWithNothingSkipped) {
    std::ifstream file(kAnimDir / GetParam());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    auto data = spine::SkeletonData::readJson(text, 1, "anim/" + GetParam());
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->isEmpty());
    for (const std::string& line : engine::Log::getInstance()->lines())
        if (line.find("skipped") != std::string::npos) ADD_FAILURE() << line;
}

// The escorted duck flaps its wing while it jumps: the jump turns the bone
// that carries the wing's slot.
TEST(DuckSkeletonTest, TheJumpTurnsTheBoneThatCarriesTheWing) {
    engine::Log::getInstance()->setEcho(false);
    std::ifstream file(kAnimDir / "duck.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto data = spine::SkeletonData::readJson(text, 1, "anim/duck.json");
    engine::Log::getInstance()->setEcho(true);
    ASSERT_NE(data, nullptr);
    const int wing = data->findSlotIndex("wing");
    ASSERT_GE(wing, 0);
    const spine::Animation* jump = data->findAnimation("jump");
    ASSERT_NE(jump, nullptr);
    const int wingBone = data->slots[static_cast<size_t>(wing)].bone;
    EXPECT_TRUE(std::any_of(jump->bones.begin(), jump->bones.end(), [&](const spine::BoneTimeline& timeline) {
        return timeline.bone == wingBone && timeline.rotate.size() > 1;
    }));
}

/// The file's name without ".json", letters and digits only.
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(0, info.param.find('.'));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EverySkeletonFile, BundledSkeletonsTest, ::testing::ValuesIn(skeletonFiles()), testName);

}  // namespace
