/*
 * Checks the audio engine's bookkeeping without any sound: durations, clocks, callbacks,
 * preloading and the call log. A test starts tracks by file name, lets the HeadlessDriver advance
 * time and then asks about the returned id. Once a track has ended or been stopped, its id reads
 * as ERROR, and a finish callback belongs to the natural end alone. Many tests set a duration by
 * hand, so that the moment a track ends follows from simple sums. Engine state is static and
 * shared between tests, so the fixture ends the engine on both sides of each one.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessDriver.h"
#include "murvel/SourceDir.h"

namespace engine {
namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioEngine::end();
        FileUtils::getInstance()->setSearchPaths({MURVEL_SOURCE_DIR "/tests/fixtures/audio/"});
    }
    void TearDown() override { AudioEngine::end(); }

    HeadlessDriver driver_;
};

TEST_F(AudioEngineTest, DurationIsReadFromTheFile) {
    struct Row {
        const char* file;
        float duration;
    };
    // The ogg and wav lengths come from the fixture files, while the mp3 is accepted but gets the
    // default duration.
    const Row rows[] = {
        {"tone.ogg", 1.5f},
        {"click.wav", 0.25f},
        {"jingle.mp3", AudioEngine::DEFAULT_DURATION},
    };
    for (const Row& row : rows) {
        int id = AudioEngine::play2d(row.file);
        ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID) << row.file;
        EXPECT_NEAR(AudioEngine::getDuration(id), row.duration, 0.01f) << row.file;
    }
}

TEST_F(AudioEngineTest, MissingOrBrokenFileGivesNoIdAndIsLoggedOnce) {
    // Each name is played twice on purpose: both calls must fail, yet the log may hold one line
    // for it.
    for (const char* file : {"nothing.ogg", "broken.ogg", "broken.wav"}) {
        EXPECT_EQ(AudioEngine::play2d(file), AudioEngine::INVALID_AUDIO_ID) << file;
        EXPECT_EQ(AudioEngine::play2d(file), AudioEngine::INVALID_AUDIO_ID) << file;
        int lines = 0;
        // Searches for the name inside quotes, so a longer name or path that merely contains it is
        // not counted.
        for (const std::string& line : Log::getInstance()->lines())
            if (line.find(std::string("\"") + file + "\"") != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1) << file;
    }
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

TEST_F(AudioEngineTest, FinishCallbackOnlyOnNaturalEnd) {
    AudioEngine::setDurationForTesting("a.ogg", 0.5f);
    std::vector<std::string> finished;
    // One callback serves three tracks, and the recorded id tells which of them finished.
    auto record = [&](int id, const std::string& file) {
        // The track is gone by the time its callback runs.
        EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
        finished.push_back(std::to_string(id) + ":" + file);
    };
    int natural = AudioEngine::play2d("a.ogg");
    int stopped = AudioEngine::play2d("a.ogg");
    int stoppedByAll = AudioEngine::play2d("tone.ogg");
    for (int id : {natural, stopped, stoppedByAll}) AudioEngine::setFinishCallback(id, record);

    // The first run stops at 0.25 s, halfway through the 0.5 s file, where one of its two tracks
    // is stopped. The next 0.3 s bring the other to 0.55 s, past its end, so exactly one callback
    // is recorded.
    driver_.run(0.25f);
    AudioEngine::stop(stopped);
    driver_.run(0.3f);
    EXPECT_EQ(finished, std::vector<std::string>{std::to_string(natural) + ":a.ogg"});
    EXPECT_EQ(AudioEngine::getState(natural), AudioEngine::AudioState::ERROR);

    // tone.ogg lasts 1.5 s and is cut off after 0.55 s. Running 2 s more goes well past its end,
    // so a callback that survived stopAll would show.
    AudioEngine::stopAll();
    driver_.run(2.0f);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(AudioEngineTest, LoopingTrackWrapsAndNeverFinishes) {
    AudioEngine::setDurationForTesting("loop.ogg", 1.0f);
    int id = AudioEngine::play2d("loop.ogg", true, 0.5f);
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    // 150 steps of 0.01 s are 1.5 s; on a 1 s loop the position wraps to 0.5.
    driver_.step(150, 0.01f);
    EXPECT_FALSE(finished);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.5f, 1e-3f);
    EXPECT_TRUE(AudioEngine::isLoop(id));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.5f);
}

TEST_F(AudioEngineTest, PauseHoldsTheClockAndSeekMovesIt) {
    AudioEngine::setDurationForTesting("m.ogg", 2.0f);
    int id = AudioEngine::play2d("m.ogg");
    driver_.step(50, 0.01f);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);
    // A full second passes while paused, and the position must stay at the 0.5 s reached before.
    driver_.step(100, 0.01f);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.5f, 1e-3f);

    // Positions past the 2 s end or below zero are refused with false. A seek within the track
    // works while it is paused.
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, 2.5f));
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, -1.0f));
    EXPECT_TRUE(AudioEngine::setCurrentTime(id, 1.9f));
    AudioEngine::resume(id);
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    // From 1.9 s, eleven steps of 0.01 s reach 2.01 s and cross the end. A clock that ignored the
    // seek would be at 0.61 s and not finish.
    driver_.step(11, 0.01f);
    EXPECT_TRUE(finished);
}

TEST_F(AudioEngineTest, CallbackMayStartTheNextTrack) {
    AudioEngine::setDurationForTesting("a.ogg", 0.1f);
    int next = AudioEngine::INVALID_AUDIO_ID;
    int first = AudioEngine::play2d("a.ogg");
    // Starting a track here changes the engine's set of tracks while it is handling a finished
    // one, so the engine has to cope with being called back into.
    AudioEngine::setFinishCallback(first, [&](int, const std::string& file) { next = AudioEngine::play2d(file); });
    driver_.run(0.15f);
    ASSERT_NE(next, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(next, first);
    EXPECT_EQ(AudioEngine::getState(next), AudioEngine::AudioState::PLAYING);
    // The new track starts only after 0.1 s of the 0.15 s run, so it must still be short of its
    // own end. Had it inherited the old position, it would be finished or beyond 0.1.
    EXPECT_LT(AudioEngine::getCurrentTime(next), 0.1f);
}

TEST_F(AudioEngineTest, ClockSurvivesADirectorReset) {
    AudioEngine::setDurationForTesting("a.ogg", 0.2f);
    AudioEngine::play2d("a.ogg");
    // Replaces the Director while a track exists. The engine's clock must follow the frames after
    // the reset, or the new track would stay at 0 instead of reaching 0.1.
    Director::reset();
    int id = AudioEngine::play2d("a.ogg", false, 2.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.0f);
    driver_.run(0.1f);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.1f, 1e-3f);
}

TEST_F(AudioEngineTest, PreloadReportsInTheNextFrameAndUncacheStopsTracks) {
    std::vector<bool> results;
    AudioEngine::preload("tone.ogg", [&](bool ok) { results.push_back(ok); });
    AudioEngine::preload("nothing.ogg", [&](bool ok) { results.push_back(ok); });
    // Nothing is reported inside the preload calls themselves, so callers can rely on the callback
    // coming later. The results then arrive in call order, the missing file as false.
    EXPECT_TRUE(results.empty());
    driver_.step();
    EXPECT_EQ(results, (std::vector<bool>{true, false}));

    int id = AudioEngine::play2d("tone.ogg");
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    // Uncaching counts as a stop, not an end: the id is gone at once and the callback stays
    // silent, even after 2 s on a 1.5 s file.
    AudioEngine::uncache("tone.ogg");
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
    driver_.run(2.0f);
    EXPECT_FALSE(finished);
}

TEST_F(AudioEngineTest, CallLogRecordsEveryCall) {
    AudioEngine::setDurationForTesting("a.ogg", 0.05f);
    int id = AudioEngine::play2d("a.ogg", false, 0.5f);
    AudioEngine::setVolume(id, 0.25f);
    AudioEngine::pause(id);
    AudioEngine::resume(id);
    driver_.step(4);
    // The track has finished by now, but the call is logged all the same. The finish line comes
    // from the clock, not from a call, and sits between resume and stop.
    AudioEngine::stop(id);
    const std::string n = std::to_string(id);
    EXPECT_EQ(AudioEngine::getCallLog(),
              (std::vector<std::string>{"play2d a.ogg loop=0 volume=0.5 -> " + n, "setVolume " + n + " 0.25",
                                        "pause " + n, "resume " + n, "finish " + n + " a.ogg", "stop " + n}));
}

// A long session keeps only the latest lines: the log stops growing, and
// what it holds is still the calls in order, ending with the newest.
TEST_F(AudioEngineTest, CallLogIsBoundedAndKeepsTheLatestCalls) {
    AudioEngine::setDurationForTesting("a.ogg", 10.0f);
    const int id = AudioEngine::play2d("a.ogg");
    size_t largest = 0;
    for (int i = 0; i < 5000; ++i) {
        // Values run from 0 to 9, within the 10 s duration. No frame is stepped, so no finish line
        // can slip in between the calls.
        AudioEngine::setCurrentTime(id, static_cast<float>(i % 10));
        // Measured after each call, because the log may shrink when it is trimmed and the final
        // size alone would hide a peak.
        largest = std::max(largest, AudioEngine::getCallLog().size());
    }
    EXPECT_LE(largest, AudioEngine::CALL_LOG_CAPACITY);
    const std::vector<std::string>& log = AudioEngine::getCallLog();
    // Trimming may drop a block of old lines at once, but at least half the capacity has to
    // remain.
    ASSERT_GE(log.size(), AudioEngine::CALL_LOG_CAPACITY / 2);
    for (size_t k = 0; k < log.size(); ++k) {
        // Counts back from the newest line: the last entry belongs to i = 4999, and with 600 lines
        // kept entry 0 would belong to 5000 - 600 = 4400.
        const int i = 5000 - static_cast<int>(log.size() - k);
        EXPECT_EQ(log[k], "setCurrentTime " + std::to_string(id) + " " + std::to_string(i % 10)) << k;
        // One wrong line usually means the rest are shifted too, so stop after the first failure.
        if (HasFailure()) break;
    }
    AudioEngine::clearCallLog();
    EXPECT_TRUE(AudioEngine::getCallLog().empty());
}

}  // namespace
}  // namespace engine
