// Every bundled map the game opens as a level builds with all of its ground:
// the level leaves out a static it cannot use (a polygon with too many or
// repeated corners, an empty rectangle) and logs it, which for the bundled
// content means a piece of ground the player sees but cannot stand on.
// Nor does its first half second ask for a text the text table lacks (an
// empty name or message on screen) or read a skeleton with a part skipped
// (a timeline of a bone or slot the skeleton lacks: a part that never moves).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "murvel/SourceDir.h"
#include "tests/Classes/level/MapPlay.h"

namespace {

/// The maps of the bundled content opened as levels: those with a level
/// description.
std::vector<std::string> levelMaps() {
    std::vector<std::string> maps;
    const std::filesystem::path dir = std::filesystem::path(MURVEL_SOURCE_DIR) / "resources" / "tiled";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".tmx") continue;
        if (std::filesystem::exists(dir / (name + ".xml"))) maps.push_back(name);
    }
    std::sort(maps.begin(), maps.end());
    return maps;
}

class BundledMapsTest : public ::testing::TestWithParam<std::string> {};

/// Whether a log line tells of bundled content the game could not use whole.
bool isContentFault(const std::string& line) {
    const bool skipped = line.find("skipped") != std::string::npos;
    return (skipped && line.find(": static ") != std::string::npos) ||
           (skipped && line.find("spine: skeleton ") != std::string::npos) ||
           line.find("Lang: no text for the id") != std::string::npos;
}

TEST_P(BundledMapsTest, BuildsWithoutASkippedStaticTextOrTimeline) {
    engine::Log::getInstance()->clear();
    MapPlay play(GetParam());
    ASSERT_NE(play.level(), nullptr);
    for (const std::string& line : engine::Log::getInstance()->lines())
        if (isContentFault(line)) ADD_FAILURE() << line;
}

/// The map's name without ".tmx", letters and digits only.
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(0, info.param.find('.'));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryLevelMap, BundledMapsTest, ::testing::ValuesIn(levelMaps()), testName);

}  // namespace
