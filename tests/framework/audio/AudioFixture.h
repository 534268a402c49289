// A headless run whose temp folder is also a resource folder, so that a test
// can place the audio files it needs (empty files with a test duration).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaListener.h"

/// Records the ids it is told, tagged with its own name.
class RecordingListener : public MediaListener {
public:
    void onMusicCompleted(int id) override {
        ids.push_back(id);
        if (reaction) reaction(id);
    }
    std::vector<int> ids;
    std::function<void(int)> reaction;
};

class AudioFixture : public ::testing::Test {
protected:
    static engine::HeadlessDriver::Options seeded(unsigned seed) {
        engine::HeadlessDriver::Options options;
        options.randomSeed = seed;
        return options;
    }

    explicit AudioFixture(unsigned seed = 1) : driver(seeded(seed)) {
        engine::AudioEngine::end();
        engine::FileUtils::getInstance()->addSearchPath(driver.getTempDir());
    }
    ~AudioFixture() override { engine::AudioEngine::end(); }

    /// An existing file of `seconds` of play (relative to the resources).
    void addFile(const std::string& name, float seconds = 10) {
        writeText(name, "");
        engine::AudioEngine::setDurationForTesting(name, seconds);
    }
    /// A file the engine can play but the file utilities do not find.
    void addPlayableOnly(const std::string& name, float seconds = 10) {
        engine::AudioEngine::setDurationForTesting(name, seconds);
    }
    void writeText(const std::string& name, const std::string& text) {
        const std::filesystem::path path = driver.getTempDir() + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static bool logged(const std::string& line) {
        const auto& log = engine::AudioEngine::getCallLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    static size_t countLogged(const std::string& prefix) {
        const auto& log = engine::AudioEngine::getCallLog();
        return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&prefix](const std::string& line) {
            return line.compare(0, prefix.size(), prefix) == 0;
        }));
    }

    engine::HeadlessDriver driver;
};
