// The sample game's sounds and music: every file decodes, the real sound
// maps keep their rules, and plays of the sample maps ask for no sound that
// is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "tests/Classes/level/MapPlay.h"

namespace {

using engine::AudioEngine;

const std::string RESOURCES = engine::HeadlessDriver::bundledResources();

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(RESOURCES + folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SampleSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioEngine::end();
        MediaMap::destroyInstance();
        engine::Log::getInstance()->resetOnce();
    }
    void TearDown() override {
        MediaMap::destroyInstance();
        AudioEngine::end();
    }
    /// The game's player over the bundled sound maps, as the start-up makes it.
    MediaMap* gamePlayer() {
        MediaMap* media = MediaMap::create("sounds", "musics", "soundmap.csv");
        media->addCSV("soundmap2.csv");
        return media;
    }
    engine::HeadlessDriver driver;
};

TEST_F(SampleSoundsTest, EverySoundAndMusicFileDecodesToItsLength) {
    for (const char* folder : {"sounds", "musics"}) {
        const std::vector<std::string> names = filesIn(folder);
        ASSERT_FALSE(names.empty()) << folder;
        for (const std::string& name : names) {
            const std::string path = std::string(folder) + "/" + name;
            const int id = AudioEngine::play2d(path);
            ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID) << path;
            const float seconds = AudioEngine::getDuration(id);
            if (name.size() > 4 && name.substr(name.size() - 4) == ".ogg") {
                // Read from the stream itself, not the default length of an unread format.
                EXPECT_GT(seconds, 0.02f) << path;
                EXPECT_LT(seconds, std::string(folder) == "sounds" ? 4.0f : 40.0f) << path;
            }
            AudioEngine::stop(id);
        }
    }
    EXPECT_FALSE(engine::Log::getInstance()->contains("AudioEngine: cannot"));
}

TEST_F(SampleSoundsTest, TheRealRowsKeepTheSoundMapRules) {
    MediaMap* media = gamePlayer();

    // The first row of a key wins across both maps: soundmap2's "button" row is ignored.
    EXPECT_EQ(media->getFileNameFromMap("button"), "button.ogg");
    // A row of several files plays each of them.
    std::set<std::string> hits;
    for (int i = 0; i < 200; ++i) hits.insert(media->getFileNameFromMap("hit"));
    EXPECT_EQ(hits, (std::set<std::string>{"hit1.ogg", "hit2.ogg", "hit3.ogg"}));
    // A key that is a file name is played as it stands.
    EXPECT_EQ(media->getFileNameFromMap("abs-robot1.ogg"), "abs-robot1.ogg");

    // A sound named ".ogg" that exists only as ".mp3" is played from the ".mp3".
    const int drip = media->playSound("drip.ogg", 1, 0);
    ASSERT_NE(drip, AudioEngine::INVALID_AUDIO_ID);
    bool playedMp3 = false;
    for (const std::string& line : AudioEngine::getCallLog())
        playedMp3 = playedMp3 || line.find("sounds/drip.mp3") != std::string::npos;
    EXPECT_TRUE(playedMp3);

    // A row's start offset moves the start; its delay holds the sound back.
    const int whip = media->playSound("hero_whip", 1, 0);
    ASSERT_NE(whip, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NEAR(AudioEngine::getCurrentTime(whip), 0.05f, 1e-3f);
    const int finish = media->playSound("finish", 1, 0);
    ASSERT_NE(finish, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(finish), AudioEngine::AudioState::PAUSED);
    driver.run(0.3f);
    EXPECT_EQ(AudioEngine::getState(finish), AudioEngine::AudioState::PLAYING);
}

// Plays of sample maps that walk through coins, enemies, doors and hazards
// (with their music and ambient sounds) ask for no file the content lacks.
TEST(SampleSoundsPlayTest, PlayingTheSampleMapsFindsEverySound) {
    using Key = MapPlay::Key;
    for (const char* map : {"level01.tmx", "level02.tmx", "level03.tmx", "level05.tmx", "boss_stage1.tmx"}) {
        engine::Log::getInstance()->clear();
        engine::Log::getInstance()->resetOnce();
        MapPlay play(map);
        ASSERT_NE(play.level(), nullptr) << map;
        play.press(Key::KEY_D);
        for (int i = 0; i < 12; ++i) {
            play.tap(Key::KEY_K);
            play.frames(20);
            play.tap(Key::KEY_W);
            play.frames(20);
        }
        play.release(Key::KEY_D);
        for (const std::string& line : engine::Log::getInstance()->lines())
            EXPECT_EQ(line.find("AudioEngine: cannot"), std::string::npos) << map << ": " << line;
    }
}

}  // namespace
