// Where the audio engine's tracks are heard (a sound device), if anywhere.
//
// The audio engine stays the single source of truth: its virtual clock says
// when a track ends and runs the finish callbacks. An output only makes the
// sound it is told to make and never reports back; when its own playback of
// a file ends earlier or later than the clock, the clock wins (the engine
// calls `stop` on the clock's end).
//
// Every hook is called on the main thread, only for ids the engine knows
// (a file that is missing never reaches the output).
#pragma once

#include <string>

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    /// Starts the track `id` from `fullPath` at `startTime` seconds (more
    /// than 0 when the output is attached while the track already plays);
    /// `volume` is 0..1. A looping track restarts at 0 after its end.
    virtual void play(int id, const std::string& fullPath, bool loop, float volume, float startTime) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    /// Silences the track for good (stopped, uncached or ended on the clock).
    virtual void stop(int id) = 0;
    /// 0..1.
    virtual void setVolume(int id, float volume) = 0;
    /// Seconds from the track's start, within its duration.
    virtual void seek(int id, float seconds) = 0;
};

}  // namespace engine
