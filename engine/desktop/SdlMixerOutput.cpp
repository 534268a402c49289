/*
 * Plays tracks by keeping one `Voice` per id and tying it to a mixer channel. The tie is recorded
 * twice, in `voice.channel` and in `channelOwner_`, and holds only while both agree, which `owns`
 * tests before a channel is touched. `play`, `seek` and `update` all lead to `start`, which picks
 * the channel, cuts the view for a later starting point and plays it. Decoded chunks stay cached
 * until the destructor, while a tail belongs to its voice.
 */
#include "engine/desktop/SdlMixerOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine::desktop {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;
constexpr int kFrequency = 44100;
// At 44100 Hz, 1024 frames are about 23 ms of sound.
constexpr int kBufferFrames = 1024;

// Maps 0..1 to SDL_mixer's 0..128, so 0.5 gives 64; values outside the range are clamped first.
int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlMixerOutput> SdlMixerOutput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SdlMixerOutput: no sound device (%s); playing silently", SDL_GetError());
        return nullptr;
    }
    // Decoders that are missing only make their files unreadable.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        log("SdlMixerOutput: no sound device (%s); playing silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerOutput> output(new SdlMixerOutput());
    Uint16 format = 0;
    int channels = 0;
    // The device may open with other settings than those asked for, so the real ones are read
    // back; `start` needs them to turn seconds into bytes.
    Mix_QuerySpec(&output->frequency_, &format, &channels);
    // Bytes of one sample across all channels: 16-bit stereo gives 2 * 16 / 8 = 4. The minimum of
    // 1 covers a query that fails and leaves zeros.
    output->frameBytes_ = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
    output->channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), -1);
    return output;
}

SdlMixerOutput::~SdlMixerOutput() {
    // Everything is halted first so no channel still reads samples while they are freed; the
    // chunks then go before the device closes.
    Mix_HaltChannel(-1);
    for (auto& [id, voice] : voices_)
        if (voice.tail) Mix_FreeChunk(voice.tail);
    for (auto& [path, loaded] : chunks_)
        if (loaded) Mix_FreeChunk(loaded);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A failed load is cached as null too, so a bad path is not read from disk again on each play.
Mix_Chunk* SdlMixerOutput::chunk(const std::string& fullPath) {
    auto known = chunks_.find(fullPath);
    if (known != chunks_.end()) return known->second;
    Mix_Chunk* loaded = fullPath.empty() ? nullptr : Mix_LoadWAV(fullPath.c_str());
    if (!loaded)
        logOnce("SdlMixerOutput: cannot play \"%s\" (%s)", fullPath.c_str(),
                fullPath.empty() ? "no file" : Mix_GetError());
    chunks_[fullPath] = loaded;
    return loaded;
}

// The channel returned may still carry the id of a track that has played out; `start` overwrites
// it. A paused channel counts as busy.
int SdlMixerOutput::freeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 && channelOwner_.size() < static_cast<size_t>(kMaxChannels)) {
        // The pool doubles from 16 through 32, 64 and 128 up to 256, and the owner table grows
        // with it.
        int count = Mix_AllocateChannels(static_cast<int>(std::min<size_t>(channelOwner_.size() * 2, kMaxChannels)));
        channelOwner_.resize(static_cast<size_t>(count), -1);
        channel = Mix_GroupAvailable(-1);
    }
    return channel;
}

// Nothing clears a channel's entry when its sound ends by itself, so this can be true for a silent
// track. It turns false once another track takes the channel; ask `Mix_Playing` as well to know
// whether it sounds.
bool SdlMixerOutput::owns(int id, const Voice& voice) const {
    return voice.channel >= 0 && static_cast<size_t>(voice.channel) < channelOwner_.size() &&
           channelOwner_[static_cast<size_t>(voice.channel)] == id;
}

// Halts whatever is on `voice.channel` without checking the owner, so the caller must own the
// channel or set it to -1 beforehand, as `stop` does.
void SdlMixerOutput::release(Voice& voice) {
    // Halting first: the tail's samples belong to the whole chunk.
    if (voice.channel >= 0) {
        Mix_HaltChannel(voice.channel);
        channelOwner_[static_cast<size_t>(voice.channel)] = -1;
    }
    if (voice.tail) Mix_FreeChunk(voice.tail);
    voice.tail = nullptr;
    voice.channel = -1;
}

void SdlMixerOutput::start(int id, Voice& voice, float seconds) {
    // A channel whose sound played out may have gone to another track.
    int channel = owns(id, voice) ? voice.channel : freeChannel();
    if (owns(id, voice))
        release(voice);
    else if (voice.tail)
        Mix_FreeChunk(voice.tail);
    voice.tail = nullptr;
    voice.channel = -1;
    if (channel < 0) {
        logOnce("SdlMixerOutput: all %d channels are busy; a sound is dropped", kMaxChannels);
        return;
    }

    Mix_Chunk* sound = voice.chunk;
    // Rounded down to whole frames so the view starts on a frame boundary: 1.5 s at 44100 Hz is
    // 66150 frames, or 264600 bytes at 4 bytes a frame. Negative and non-finite times count as 0.
    double frames = std::isfinite(seconds) && seconds > 0 ? std::floor(static_cast<double>(seconds) * frequency_) : 0;
    double offset = frames * frameBytes_;
    if (offset >= voice.chunk->alen) {
        if (!voice.loop) return;  // nothing left to hear
        offset = 0;
    }
    if (offset > 0) {
        Uint32 skip = static_cast<Uint32>(offset);
        // The view points into the chunk's samples without copying them. If it cannot be made, the
        // whole chunk plays from its beginning.
        voice.tail = Mix_QuickLoad_RAW(voice.chunk->abuf + skip, voice.chunk->alen - skip);
        if (voice.tail) sound = voice.tail;
    }
    // Volume belongs to the channel and outlasts a sound, so the previous track's setting has to
    // be replaced.
    Mix_Volume(channel, mixerVolume(voice.volume));
    // A tail plays once even for a looping track, since repeating it would leave out the part
    // before the starting point; `update` switches to the whole chunk afterwards.
    int loops = voice.loop && !voice.tail ? -1 : 0;
    if (Mix_PlayChannel(channel, sound, loops) < 0) {
        logOnce("SdlMixerOutput: cannot start a sound (%s)", Mix_GetError());
        if (voice.tail) Mix_FreeChunk(voice.tail);
        voice.tail = nullptr;
        return;
    }
    // A paused track that is moved stays paused at its new point until `resume`.
    if (voice.paused) Mix_Pause(channel);
    channelOwner_[static_cast<size_t>(channel)] = id;
    voice.channel = channel;
}

void SdlMixerOutput::play(int id, const std::string& fullPath, bool loop, float volume, float startTime) {
    // Also discards the old voice's paused flag. If the new file is unreadable no voice is left,
    // and later calls with this id do nothing.
    stop(id);
    Mix_Chunk* sound = chunk(fullPath);
    if (!sound) return;
    Voice& voice = voices_[id];
    voice.chunk = sound;
    voice.loop = loop;
    voice.volume = volume;
    start(id, voice, startTime);
}

void SdlMixerOutput::pause(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Kept even without a channel, so that a later `start` honours it.
    it->second.paused = true;
    if (owns(id, it->second)) Mix_Pause(it->second.channel);
}

void SdlMixerOutput::resume(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.paused = false;
    if (owns(id, it->second)) Mix_Resume(it->second.channel);
}

void SdlMixerOutput::stop(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // The channel may be playing another track by now; forgetting it makes `release` free only the
    // tail.
    if (!owns(id, it->second)) it->second.channel = -1;
    release(it->second);
    voices_.erase(it);
}

void SdlMixerOutput::setVolume(int id, float volume) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    if (owns(id, it->second)) Mix_Volume(it->second.channel, mixerVolume(volume));
}

void SdlMixerOutput::seek(int id, float seconds) {
    auto it = voices_.find(id);
    if (it != voices_.end()) start(id, it->second, seconds);
}

void SdlMixerOutput::update() {
    for (auto& [id, voice] : voices_) {
        if (!voice.loop || !voice.tail) continue;
        // A paused tail still counts as playing, so it is left alone. Once the restart from 0
        // succeeds or fails, the voice has no tail and is skipped above.
        if (owns(id, voice) && Mix_Playing(voice.channel)) continue;
        start(id, voice, 0);
    }
}

int SdlMixerOutput::channelOf(int id) const {
    auto it = voices_.find(id);
    if (it == voices_.end() || !owns(id, it->second) || !Mix_Playing(it->second.channel)) return -1;
    return it->second.channel;
}

size_t SdlMixerOutput::cachedChunkCount() const {
    return static_cast<size_t>(
        std::count_if(chunks_.begin(), chunks_.end(), [](const auto& entry) { return entry.second != nullptr; }));
}

}  // namespace engine::desktop
