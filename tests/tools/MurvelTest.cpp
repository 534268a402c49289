// Runs the built program on the bundled sample content.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>

#include <array>
#include <set>
#include <vector>

#include <cstdio>
#include <string>
#include "murvel/SourceDir.h"

namespace {

struct Result {
    int status = -1;
    std::string output;
};

Result runMurvel(const std::string& arguments) {
    Result result;
    const std::string command = std::string("'") + MURVEL_BINARY + "' " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace

TEST(MurvelTest, SampleInputReachesTheWorldMap) {
    Result result = runMurvel("--input '" MURVEL_SOURCE_DIR "/resources/input/to_world_map.txt' --seconds 7");
    EXPECT_EQ(result.status, 0) << result.output;
    const size_t splash = result.output.find("screen: Splash");
    const size_t intro = result.output.find("screen: Intro");
    const size_t map = result.output.find("screen: GameMap");
    ASSERT_NE(splash, std::string::npos) << result.output;
    ASSERT_NE(intro, std::string::npos) << result.output;
    ASSERT_NE(map, std::string::npos) << result.output;
    EXPECT_LT(splash, intro);
    EXPECT_LT(intro, map);
}

TEST(MurvelTest, TesterModeOpensTheMapAndPrintsItsAnalytics) {
    Result result = runMurvel("--tester level01.tmx --seconds 1");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("analytics: enter_level01_tmx"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("screen: Level level01.tmx"), std::string::npos) << result.output;
}

TEST(MurvelTest, WrongOptionsAndInputAreRefused) {
    EXPECT_EQ(runMurvel("--seconds -1").status, 2);
    EXPECT_EQ(runMurvel("--nonsense").status, 2);
    EXPECT_EQ(runMurvel("--help").status, 0);
    EXPECT_EQ(runMurvel("--input /nonexistent/input.txt").status, 1);
    EXPECT_EQ(runMurvel("--resources /nonexistent/folder").status, 1);

    const std::string bad = testing::TempDir() + "murvel_bad_input.txt";
    for (const char* line : {"1.0 tap 10\n", "soon tap 1 2\n", "1.0 key nokey\n", "1.0 jump 1 2\n"}) {
        FILE* file = std::fopen(bad.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(line, file);
        std::fclose(file);
        EXPECT_EQ(runMurvel("--input '" + bad + "'").status, 1) << line;
    }
    std::remove(bad.c_str());
}

namespace {

/// The picture of a PNG file as RGBA rows, or empty when it cannot be read.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    std::array<unsigned char, 4> at(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

Picture readPng(const std::string& file) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return {};
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

}  // namespace

TEST(MurvelTest, ScreenshotOfTheTitleScreenShowsItsMenu) {
    // Frame 300 (5 s): the splash is over and the first title screen asks
    // for the language.
    const std::string shot = testing::TempDir() + "murvel_title.png";
    std::remove(shot.c_str());
    Result result = runMurvel("--screenshot '" + shot + "' --frames 300 --size 1280x720");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("screen: Intro"), std::string::npos) << result.output;

    Picture picture = readPng(shot);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    // Something besides the background is drawn: the language buttons.
    std::set<std::array<unsigned char, 4>> colours;
    for (int y = 0; y < picture.height; y += 8)
        for (int x = 0; x < picture.width; x += 8) colours.insert(picture.at(x, y));
    EXPECT_GE(colours.size(), 2u);
    std::remove(shot.c_str());
}

TEST(MurvelTest, ScreenshotOfTheSampleLevelShowsTheHeroAndTheGround) {
    const std::string shot = testing::TempDir() + "murvel_level.png";
    std::remove(shot.c_str());
    // Frame 90: the entry curtain (gone after 1 s) no longer covers the map.
    Result result = runMurvel("--tester level01.tmx --screenshot '" + shot + "' --frames 90");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("===== Create Level : level01.tmx ====="), std::string::npos) << result.output;

    Picture picture = readPng(shot);
    ASSERT_EQ(picture.width, 960);
    ASSERT_EQ(picture.height, 540);
    // The tile layer: the ground along the bottom is drawn, not the sky.
    const auto sky = picture.at(480, 10);
    int ground = 0;
    for (int x = 0; x < 700; x += 10) ground += picture.at(x, 520) != sky;
    EXPECT_GE(ground, 60);
    // The hero stands near the left end of the map, drawn with its region
    // attachments (the red shirt, the face), not as bone lines.
    int shirt = 0, face = 0, bones = 0;
    for (int y = 250; y < 400; ++y)
        for (int x = 60; x < 260; ++x) {
            const auto p = picture.at(x, y);
            shirt += p[0] == 216 && p[1] == 64 && p[2] == 46;
            face += p[0] == 245 && p[1] == 200 && p[2] == 156;
            bones += p[0] == 96 && p[1] == 200 && p[2] == 255;
        }
    EXPECT_GT(shirt, 40);
    EXPECT_GT(face, 40);
    EXPECT_EQ(bones, 0);
    std::remove(shot.c_str());
}
