// Makes the audio engine's tracks heard through SDL_mixer.
//
// Every file is decoded whole into a chunk (Ogg and MP3 through SDL_mixer's
// decoders), once per path; a file that cannot be read is logged once and
// its tracks stay silent. Each track plays on a channel of its own. A track
// started part way (a seek, or attached while playing) plays a view of the
// chunk from that point; a looping one then needs `update` to start it
// whole, looping, once the rest has played.
//
// The mixer is a process-wide device: one output at a time. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/AudioOutput.h"

namespace engine::desktop {

class SdlMixerOutput : public AudioOutput {
public:
    /// Opens the default sound device; null (one line logged) when none
    /// opens, so the game plays silently.
    static std::unique_ptr<SdlMixerOutput> open();
    ~SdlMixerOutput() override;
    SdlMixerOutput(const SdlMixerOutput&) = delete;
    SdlMixerOutput& operator=(const SdlMixerOutput&) = delete;

    void play(int id, const std::string& fullPath, bool loop, float volume, float startTime) override;
    void pause(int id) override;
    void resume(int id) override;
    void stop(int id) override;
    void setVolume(int id, float volume) override;
    void seek(int id, float seconds) override;

    /// Once per frame: restarts whole, looping, the looping tracks whose
    /// part-way start has played out.
    void update();

    /// The channel the track sounds on; -1 when it makes no sound (unknown,
    /// unreadable, or played out).
    int channelOf(int id) const;
    /// Files decoded so far (readable ones).
    size_t cachedChunkCount() const;

private:
    struct Voice {
        Mix_Chunk* chunk = nullptr;
        /// A view of `chunk` from a later point (it owns no samples); null
        /// when the whole chunk plays.
        Mix_Chunk* tail = nullptr;
        int channel = -1;
        bool loop = false;
        bool paused = false;
        float volume = 1;
    };

    SdlMixerOutput() = default;
    /// The decoded file; null when it cannot be read.
    Mix_Chunk* chunk(const std::string& fullPath);
    /// A channel nobody plays on, adding channels when all are busy; -1
    /// when the limit is reached.
    int freeChannel();
    bool owns(int id, const Voice& voice) const;
    /// Starts the voice at `seconds` on a channel (its own when it still
    /// holds one).
    void start(int id, Voice& voice, float seconds);
    void release(Voice& voice);

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<int, Voice> voices_;
    /// The track on each channel (-1: none).
    std::vector<int> channelOwner_;
    int frequency_ = 0;
    int frameBytes_ = 0;
};

}  // namespace engine::desktop
