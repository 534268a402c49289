// Audio playback by id.
//
// Headless backend: nothing is heard; each track runs on a virtual clock
// advanced by the engine's frame (a per-frame callback on the director's
// scheduler at system priority, registered again by `play2d` and `preload`
// after the director was reset). A track's duration is read from its file:
// Ogg Vorbis through libvorbisfile, WAV from its header (data size / byte
// rate); any other format (MP3) gets DEFAULT_DURATION. Tests may set a
// duration per file name with `setDurationForTesting`, which also lets the
// file play without existing.
//
// Within a frame's step, in start order: a playing track's time advances by
// dt; a looping track wraps at its duration; a non-looping one that reaches
// its duration ends: it is dropped first (its id is no longer known), then
// its finish callback runs. Finish callbacks run only on a natural end,
// never after `stop`, `stopAll` or `uncache`. They may start or stop tracks.
//
// An output (a sound device) may be attached: every start, pause, resume,
// stop, volume change and seek of a known track reaches it, and a track that
// ends on the clock is stopped on it just before its finish callback. The
// output never decides when a track ends.
//
// Every call is written to a call log (one line each) for tests. The log
// keeps at least the last CALL_LOG_CAPACITY / 2 lines: when it is full the
// older half is dropped, so memory stays flat however long the game runs.
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class AudioOutput;

class AudioEngine {
public:
    enum class AudioState { ERROR = -1, INITIALIZING, PLAYING, PAUSED };

    static constexpr int INVALID_AUDIO_ID = -1;
    /// Seconds given to a file whose length is not read (MP3 and others).
    static constexpr float DEFAULT_DURATION = 1.0f;
    /// Lines the call log holds at most.
    static constexpr size_t CALL_LOG_CAPACITY = 1024;

    using FinishCallback = std::function<void(int audioID, const std::string& filePath)>;

    /// Starts the file; returns its id, or INVALID_AUDIO_ID when the file is
    /// missing or unreadable (logged once per file). `volume` is clamped to
    /// 0..1.
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f);

    static void pause(int audioID);
    static void resume(int audioID);
    /// Drops the track without calling its finish callback.
    static void stop(int audioID);
    static void stopAll();

    static void setVolume(int audioID, float volume);
    /// 0..1; 0 for an unknown id.
    static float getVolume(int audioID);
    static bool isLoop(int audioID);

    /// Seconds since the track's start (after wraps); 0 for an unknown id.
    static float getCurrentTime(int audioID);
    /// Seeks; false for an unknown id or a time outside 0..duration.
    static bool setCurrentTime(int audioID, float seconds);
    /// Seconds; -1 for an unknown id.
    static float getDuration(int audioID);
    static AudioState getState(int audioID);

    /// Replaces the track's finish callback (unknown ids are ignored).
    static void setFinishCallback(int audioID, const FinishCallback& callback);

    /// Reads the file's duration ahead of play.
    static void preload(const std::string& filePath);
    /// The same; `callback(success)` runs on the main thread in the next frame.
    static void preload(const std::string& filePath, const std::function<void(bool)>& callback);
    /// Stops the file's tracks (no callbacks) and forgets its duration.
    static void uncache(const std::string& filePath);
    static void uncacheAll();

    /// Number of tracks started and not yet ended or stopped.
    static int getPlayingAudioCount();

    /// Advances every playing track by dt seconds (the frame does this).
    static void update(float dt);

    /// Sends the tracks to `output` from now on (not owned; null: silent).
    /// The old output hears every track stopped; the new one hears every
    /// track started at its current time, and paused ones paused. Detach an
    /// output before destroying it.
    static void setOutput(AudioOutput* output);
    static AudioOutput* getOutput();

    /// Stops everything (on the output too) and forgets every duration, test
    /// setting, log line and the output; the next call starts afresh.
    static void end();

    /// Duration (seconds) for a file name as passed to `play2d`.
    static void setDurationForTesting(const std::string& filePath, float seconds);

    /// The latest calls, oldest first (see CALL_LOG_CAPACITY).
    static const std::vector<std::string>& getCallLog();
    static void clearCallLog();
};

}  // namespace engine
