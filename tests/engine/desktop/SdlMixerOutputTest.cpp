/*
 * Plays small generated WAV files through SdlMixerOutput and checks the outcome in SDL_mixer's own
 * channel state. A track is started under an id chosen by the caller; channelOf() turns that id
 * into a mixer channel, or -1 when nothing sounds for it, and the Mix_ functions then tell what
 * the channel does. The fixture opens the output on a silent driver and writes the sound files to
 * a temporary folder that it removes afterwards. The last test puts AudioEngine on top, where game
 * time rather than the device ends a sound.
 */
#include "engine/desktop/SdlMixerOutput.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <system_error>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"
#include "murvel/SourceDir.h"

namespace engine::desktop {
namespace {

// Writes the lowest `bytes` bytes of value, lowest first, as WAV files need whatever the byte
// order of the machine. For example 22050, which is 0x5622, becomes 22 56 00 00 in four bytes.
void writeLE(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

/// A mono 16-bit 22050 Hz WAV of a 440 Hz tone lasting `seconds`.
void writeTone(const std::string& path, float seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // This size counts what follows the field itself: 36 bytes of remaining headers plus 2 bytes
    // per sample. One second has 22050 samples, so 44100 bytes of data and 44136 here.
    writeLE(out, 36 + samples * 2, 4);
    out << "WAVEfmt ";
    writeLE(out, 16, 4);
    writeLE(out, 1, 2);  // PCM
    writeLE(out, 1, 2);  // mono
    writeLE(out, rate, 4);
    // Bytes per second, then bytes per sample and bits per sample. The three must agree with the
    // rate and the mono 16-bit format above.
    writeLE(out, rate * 2, 4);
    writeLE(out, 2, 2);
    writeLE(out, 16, 2);
    out << "data";
    writeLE(out, samples * 2, 4);
    // The sine is scaled to 8000, well inside the 16-bit range. Going through int16_t first keeps
    // the sign bits of negative samples when they are written as unsigned.
    for (uint32_t i = 0; i < samples; ++i)
        writeLE(out, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))), 2);
}

/// A mixer on SDL's dummy driver (no sound is heard) and a folder holding
/// tone.wav (1 s) and short.wav (0.05 s).
class SdlMixerOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before open(), since SDL picks its audio driver from the environment when
        // audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        output_ = SdlMixerOutput::open();
        if (!output_) GTEST_SKIP() << "no audio driver opens here";
        std::string pattern = testing::TempDir() + "murvel-mixer-XXXXXX";
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
        writeTone(folder_ + "tone.wav", 1.0f);
        writeTone(folder_ + "short.wav", 0.05f);
    }
    // Also runs when SetUp skipped the test, in which case folder_ is still empty and nothing may
    // be removed. The output is closed before its files go, and the error code keeps a failed
    // removal from throwing.
    void TearDown() override {
        output_.reset();
        std::error_code error;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
    }

    std::unique_ptr<SdlMixerOutput> output_;
    std::string folder_;
};

TEST_F(SdlMixerOutputTest, PlaysPausesResumesAndStopsATrack) {
    output_->play(1, folder_ + "tone.wav", false, 0.5f, 0);
    int channel = output_->channelOf(1);
    ASSERT_GE(channel, 0);
    // A volume of -1 reads the channel's volume without changing it.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);

    output_->pause(1);
    EXPECT_TRUE(Mix_Paused(channel));
    output_->setVolume(1, 1.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
    output_->seek(1, 0.5f);  // restarts part way and stays paused
    EXPECT_EQ(output_->channelOf(1), channel);
    EXPECT_TRUE(Mix_Paused(channel));
    output_->resume(1);
    EXPECT_FALSE(Mix_Paused(channel));

    output_->stop(1);
    EXPECT_EQ(output_->channelOf(1), -1);
    EXPECT_FALSE(Mix_Playing(channel));
    // The decoded file is kept for the next track of it.
    output_->play(2, folder_ + "tone.wav", true, 1.0f, 0);
    EXPECT_GE(output_->channelOf(2), 0);
    EXPECT_EQ(output_->cachedChunkCount(), 1u);
}

TEST_F(SdlMixerOutputTest, UnreadableFilesStaySilentAndOggDecodes) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the file is played.
    std::ofstream(folder_ + "broken.wav") << "RIFF nonsense";
    const std::string broken = folder_ + "broken.wav";
    // The broken file comes twice to show that its failure is logged once, not at each play. The
    // calls after play() use an id without a channel and must do nothing.
    for (const std::string& path : {folder_ + "none.wav", broken, broken, std::string()}) {
        output_->play(7, path, false, 1.0f, 0);
        EXPECT_EQ(output_->channelOf(7), -1) << path;
        output_->pause(7);
        output_->seek(7, 0.1f);
        output_->stop(7);
    }
    // Counts just the lines that name the broken file in quotes, so messages about the missing
    // file don't matter.
    int lines = 0;
    for (const std::string& line : Log::getInstance()->lines())
        if (line.find("\"" + broken + "\"") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);

    output_->play(8, MURVEL_SOURCE_DIR "/tests/fixtures/audio/tone.ogg", false, 1.0f, 0);
    EXPECT_GE(output_->channelOf(8), 0);
    // Seeking past the end of a non-looping track leaves nothing to hear.
    output_->seek(8, 60.0f);
    EXPECT_EQ(output_->channelOf(8), -1);
}

// SDL_mixer starts with 8 channels, so 40 tracks force the output to allocate more. The tracks
// loop, which keeps a finished one from freeing its channel for a later id. A shared channel would
// make the set smaller than 40.
TEST_F(SdlMixerOutputTest, EveryTrackGetsItsOwnChannelBeyondTheFirstAllocation) {
    std::set<int> channels;
    for (int id = 0; id < 40; ++id) {
        output_->play(id, folder_ + "tone.wav", true, 1.0f, 0);
        channels.insert(output_->channelOf(id));
    }
    EXPECT_EQ(channels.size(), 40u);
    EXPECT_EQ(channels.count(-1), 0u);
    // Stopping one track leaves the others sounding.
    output_->stop(3);
    for (int id : {2, 4}) EXPECT_GE(output_->channelOf(id), 0);
}

TEST_F(SdlMixerOutputTest, ALoopingTrackStartedPartWayLoopsWholeAfterItsTail) {
    // Starting a 0.05 s file at 0.04 s leaves a tail of 0.01 s. The mixer repeats whole chunks, so
    // the tail has to play once as a chunk of its own before the full file loops.
    output_->play(1, folder_ + "short.wav", true, 1.0f, 0.04f);
    int channel = output_->channelOf(1);
    ASSERT_GE(channel, 0);
    const Mix_Chunk* tail = Mix_GetChunk(channel);
    // The size is read while the tail is playing; below, the tail pointer is only compared and not
    // read through.
    const Uint32 tailBytes = tail->alen;
    // The dummy driver consumes samples at the real rate; give it time.
    for (int wait = 0; wait < 400 && Mix_GetChunk(channel) == tail; ++wait) {
        // At most 400 waits of 5 ms, about 2 seconds, so a missing switch fails the test instead
        // of hanging it.
        SDL_Delay(5);
        output_->update();
    }
    // The channel is looked up again, so the test doesn't depend on the full file staying on the
    // tail's channel.
    ASSERT_GE(output_->channelOf(1), 0);
    const Mix_Chunk* whole = Mix_GetChunk(output_->channelOf(1));
    EXPECT_NE(whole, tail);
    // 0.05 s against the 0.01 s that was left.
    EXPECT_NEAR(static_cast<double>(whole->alen) / tailBytes, 5.0, 0.2);
}

TEST_F(SdlMixerOutputTest, TheAudioClockEndsWhatTheMixerStillPlays) {
    HeadlessDriver driver;
    // Lets the bare name "tone.wav" below be found in the temporary folder.
    FileUtils::getInstance()->setSearchPaths({folder_});
    AudioEngine::end();
    // AudioEngine gets a plain pointer while the fixture keeps ownership.
    AudioEngine::setOutput(output_.get());
    int id = AudioEngine::play2d("tone.wav");
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_GE(output_->channelOf(id), 0);
    // Game time runs far ahead of the device: the clock decides.
    driver.run(1.1f);
    // The tone lasts 1 s and 1.1 s of game time have passed. An id that has ended reports ERROR,
    // and its channel must be silent even if the device had more to play.
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(output_->channelOf(id), -1);
    // Ends audio while output_ still exists, as TearDown destroys it next.
    AudioEngine::end();
}

}  // namespace
}  // namespace engine::desktop
