/*
 * Checks which commands the audio engine sends to an attached output, and in what order. A
 * recording output turns each call into a line of text, and the tests compare the whole list, so a
 * missing, extra or reordered command fails. Tracks run on the engine's own clock, moved by the
 * driver's frames; the output is told to play, pause or stop but reports nothing back. The engine
 * is static, so the fixture ends it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioOutput.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"
#include "murvel/SourceDir.h"

namespace engine {
namespace {

/// Writes down every call it gets, one line each.
class RecordingOutput : public AudioOutput {
public:
    void play(int id, const std::string& fullPath, bool loop, float volume, float startTime) override {
        // Keeps the name after the last slash so the expected lines do not depend on where the
        // sources lie. Without a slash, find_last_of gives npos, npos + 1 wraps to 0 and the whole
        // string stays.
        std::string file = fullPath.substr(fullPath.find_last_of('/') + 1);
        // %g prints short numbers, 0.5 as "0.5" and 1.0 as "1", which is the form the expected
        // lines use.
        calls.push_back(formatString("play %d %s loop=%d volume=%g at=%g", id, file.c_str(), loop ? 1 : 0,
                                     static_cast<double>(volume), static_cast<double>(startTime)));
    }
    void pause(int id) override { calls.push_back("pause " + std::to_string(id)); }
    void resume(int id) override { calls.push_back("resume " + std::to_string(id)); }
    void stop(int id) override { calls.push_back("stop " + std::to_string(id)); }
    void setVolume(int id, float volume) override {
        calls.push_back(formatString("volume %d %g", id, static_cast<double>(volume)));
    }
    void seek(int id, float seconds) override {
        calls.push_back(formatString("seek %d %g", id, static_cast<double>(seconds)));
    }

    std::vector<std::string> calls;
};

class AudioEngineOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioEngine::end();
        FileUtils::getInstance()->setSearchPaths({MURVEL_SOURCE_DIR "/tests/fixtures/audio/"});
        // The engine holds a bare pointer to a member of the fixture, so TearDown has to end the
        // engine before that member is destroyed.
        AudioEngine::setOutput(&output_);
    }
    void TearDown() override { AudioEngine::end(); }

    HeadlessDriver driver_;
    RecordingOutput output_;
};

TEST_F(AudioEngineOutputTest, KnownTracksReachTheOutputUnknownOnesNever) {
    EXPECT_EQ(AudioEngine::play2d("nothing.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d("broken.wav"), AudioEngine::INVALID_AUDIO_ID);
    int a = AudioEngine::play2d("tone.ogg", true, 0.5f);
    // The volume of 3.0 arrives at the output as 1, because it is clamped before it is sent.
    int b = AudioEngine::play2d("click.wav", false, 3.0f);
    AudioEngine::pause(a);
    AudioEngine::resume(a);
    AudioEngine::setVolume(b, 0.25f);
    AudioEngine::setCurrentTime(a, 0.75f);
    AudioEngine::setCurrentTime(a, 9.0f);  // past the end: refused, not sent
    AudioEngine::stop(b);
    // The id b was stopped just above and 99 was not handed out here. Neither may add a line to
    // the recorded calls.
    for (int unknown : {b, 99}) {
        AudioEngine::pause(unknown);
        AudioEngine::resume(unknown);
        AudioEngine::setVolume(unknown, 1.0f);
        AudioEngine::setCurrentTime(unknown, 0.0f);
        AudioEngine::stop(unknown);
    }
    const std::string A = std::to_string(a), B = std::to_string(b);
    EXPECT_EQ(output_.calls, (std::vector<std::string>{
                                 "play " + A + " tone.ogg loop=1 volume=0.5 at=0",
                                 "play " + B + " click.wav loop=0 volume=1 at=0",
                                 "pause " + A,
                                 "resume " + A,
                                 "volume " + B + " 0.25",
                                 "seek " + A + " 0.75",
                                 "stop " + B,
                             }));
}

TEST_F(AudioEngineOutputTest, TheClockEndsTheTrackOnTheOutputBeforeItsCallback) {
    int looping = AudioEngine::play2d("click.wav", true);
    int once = AudioEngine::play2d("click.wav");
    std::vector<std::string> seenInCallback;
    // Copies the calls made so far at the moment the callback runs. If the stop came after the
    // callback, the copy would be empty.
    AudioEngine::setFinishCallback(once, [&](int, const std::string&) { seenInCallback = output_.calls; });
    // Drops the two play lines so that the checks below see just what the clock causes.
    output_.calls.clear();

    driver_.step(10, 0.02f);  // 0.2 s: nothing ends yet
    EXPECT_TRUE(output_.calls.empty());
    // Now 15 steps of 0.02 s make 0.3 s, beyond the 0.25 s of click.wav. The looping track passes
    // its end in the same frames without a line of its own.
    driver_.step(5, 0.02f);  // past 0.25 s
    EXPECT_EQ(seenInCallback, std::vector<std::string>{"stop " + std::to_string(once)});
    // Wrapping is the output's own business: nothing more is sent.
    driver_.step(50, 0.02f);
    EXPECT_EQ(output_.calls, seenInCallback);
    EXPECT_EQ(AudioEngine::getState(looping), AudioEngine::AudioState::PLAYING);
}

TEST_F(AudioEngineOutputTest, AttachingPicksUpRunningTracksAndDroppingStopsThem) {
    // With no output attached the tracks still get ids and their clocks still run, so there is a
    // position to hand over later.
    AudioEngine::setOutput(nullptr);
    int a = AudioEngine::play2d("tone.ogg", false, 0.5f);
    int b = AudioEngine::play2d("click.wav", true);
    driver_.step(10, 0.01f);
    AudioEngine::pause(b);

    RecordingOutput late;
    // Ten steps of 0.01 s put both tracks at 0.1, and that becomes the start time of the play
    // calls. The paused track is sent as a play followed by a pause, so the output ends up in the
    // same state as the engine.
    AudioEngine::setOutput(&late);
    const std::string A = std::to_string(a), B = std::to_string(b);
    EXPECT_EQ(late.calls, (std::vector<std::string>{"play " + A + " tone.ogg loop=0 volume=0.5 at=0.1",
                                                    "play " + B + " click.wav loop=1 volume=1 at=0.1", "pause " + B}));

    // Each way of dropping tracks silences them on the output.
    late.calls.clear();
    // Takes down the tracks of this one file, even a paused one; tone.ogg stays and is stopped by
    // stopAll below.
    AudioEngine::uncache("click.wav");
    EXPECT_EQ(late.calls, std::vector<std::string>{"stop " + B});
    int c = AudioEngine::play2d("click.wav");
    late.calls.clear();
    AudioEngine::stopAll();
    EXPECT_EQ(late.calls, (std::vector<std::string>{"stop " + A, "stop " + std::to_string(c)}));

    int d = AudioEngine::play2d("click.wav");
    late.calls.clear();
    // Changing the output first silences the old one. It also has to happen before the local
    // output goes out of scope, or the engine would keep a dangling pointer.
    AudioEngine::setOutput(&output_);
    EXPECT_EQ(late.calls, std::vector<std::string>{"stop " + std::to_string(d)});
    output_.calls.clear();
    // Ending the engine stops the track on the new output, which shows it was carried over, and
    // then detaches that output.
    AudioEngine::end();
    EXPECT_EQ(output_.calls, std::vector<std::string>{"stop " + std::to_string(d)});
    EXPECT_EQ(AudioEngine::getOutput(), nullptr);
}

}  // namespace
}  // namespace engine
