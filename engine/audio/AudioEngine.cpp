/*
 * Keeps a table of started tracks and moves the unpaused ones along a virtual clock, passing
 * changes on to an output when one is attached. A start first finds the file's length, because the
 * clock needs it to tell when the track ends, and then registers `update` with the director's
 * scheduler. `update` wraps looping tracks, drops finished ones and runs their callbacks last. The
 * tables, log and output pointer share one store, built on first use and deleted by `end`.
 */
#include "engine/audio/AudioEngine.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <unordered_map>

#include "engine/audio/AudioOutput.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

// `file` is the name the caller gave: `uncache` matches on it and the finish callback receives it.
// `fullPath` is only for the output. `time` is a double so that many small steps add up with
// little rounding.
struct Track {
    std::string file;
    std::string fullPath;
    bool loop = false;
    float volume = 1;
    float duration = 0;
    double time = 0;
    bool paused = false;
    AudioEngine::FinishCallback finish;
};

// `durations` holds only lengths that were read successfully. `testDurations` takes precedence
// over it and outlives `uncacheAll`. `nextId` only grows while the store lives, so the id of an
// ended track is not handed out again before `end`.
struct AudioStore {
    std::map<int, Track> tracks;  // by id, so in start order
    std::unordered_map<std::string, float> durations;
    std::unordered_map<std::string, float> testDurations;
    std::vector<std::string> callLog;
    int nextId = 0;
    AudioOutput* output = nullptr;
};

// Null before first use and after `end`. The address of this pointer, not of the store, is the
// scheduler key, so it stays the same when the store is replaced.
AudioStore* audioState = nullptr;

AudioStore& audio() {
    if (!audioState) audioState = new AudioStore();
    return *audioState;
}

void note(const std::string& line) {
    std::vector<std::string>& log = audio().callLog;
    // Bounded: once full, the older half goes, so a long run stays flat.
    if (log.size() >= AudioEngine::CALL_LOG_CAPACITY)
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(AudioEngine::CALL_LOG_CAPACITY / 2));
    // At 1024 lines the oldest 512 have just gone, so this push leaves 513.
    log.push_back(line);
}

// Unlike `audio()`, this does not create the store.
AudioOutput* output() { return audioState ? audioState->output : nullptr; }

// The pause has to follow `play`, since a paused track attached to a new output must first exist
// there at its current time.
void startOn(AudioOutput* out, int id, const Track& track) {
    out->play(id, track.fullPath, track.loop, track.volume, static_cast<float>(track.time));
    if (track.paused) out->pause(id);
}

/// Every track heard stopped on the output (before the tracks are dropped).
void stopAllOn(AudioOutput* out) {
    if (!out) return;
    for (const auto& [id, track] : audio().tracks) out->stop(id);
}

// Map entries do not move, so the pointer survives other tracks being added or erased, but not the
// erasure of its own.
Track* findTrack(int id) {
    auto it = audio().tracks.find(id);
    return it == audio().tracks.end() ? nullptr : &it->second;
}

std::string lowerExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return {};
    std::string ext = path.substr(dot + 1);
    // `std::tolower` is undefined for negative values, hence the unsigned char. "Theme.OGG" gives
    // "ogg".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

std::optional<float> oggDuration(const std::string& fullPath) {
    OggVorbis_File file;
    if (ov_fopen(fullPath.c_str(), &file) != 0) return std::nullopt;
    // The index -1 asks for the whole file's length; an error comes back negative and is turned
    // away below, after the file has been closed.
    double seconds = ov_time_total(&file, -1);
    ov_clear(&file);
    if (seconds < 0 || !std::isfinite(seconds)) return std::nullopt;
    return static_cast<float>(seconds);
}

// Built byte by byte, so the host's byte order and alignment do not matter: 44 AC 00 00 gives
// 0xAC44, or 44100.
uint32_t readLE32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Walks the RIFF chunks for the format's byte rate and the data size.
std::optional<float> wavDuration(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    if (std::string(reinterpret_cast<char*>(header), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(header) + 8, 4) != "WAVE")
        return std::nullopt;
    uint32_t byteRate = 0;
    // The limit bounds the walk through a damaged file made of many tiny chunks.
    for (int chunks = 0; chunks < 64; ++chunks) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) return std::nullopt;
        std::string id(reinterpret_cast<char*>(chunk), 4);
        uint32_t size = readLE32(chunk + 4);
        if (id == "fmt ") {
            unsigned char format[16];
            if (size < sizeof format || !in.read(reinterpret_cast<char*>(format), sizeof format)) return std::nullopt;
            byteRate = readLE32(format + 8);
            // Only the unread rest must be skipped below: a format chunk of 18 bytes leaves 2.
            // Taking off 16 keeps odd sizes odd, so the padding still works out.
            size -= sizeof format;
        } else if (id == "data") {
            // The format chunk must come before the data; this also prevents a division by zero.
            if (byteRate == 0) return std::nullopt;
            // For example, 176400 bytes at 88200 bytes per second last 2 seconds.
            return static_cast<float>(static_cast<double>(size) / byteRate);
        }
        // Chunks are padded to an even size.
        in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        if (!in) return std::nullopt;
    }
    return std::nullopt;
}

/// The file's duration, read once; none when missing or unreadable.
std::optional<float> durationOf(const std::string& file) {
    AudioStore& state = audio();
    // Looked up before the file system, so a test length works without a file and overrides one
    // already read.
    if (auto test = state.testDurations.find(file); test != state.testDurations.end()) return test->second;
    if (auto known = state.durations.find(file); known != state.durations.end()) return known->second;

    FileUtils* files = FileUtils::getInstance();
    if (file.empty() || !files->isFileExist(file)) {
        logOnce("AudioEngine: cannot find \"%s\"", file.c_str());
        return std::nullopt;
    }
    std::string fullPath = files->fullPathForFilename(file);
    std::string ext = lowerExtension(file);
    std::optional<float> seconds;
    if (ext == "ogg")
        seconds = oggDuration(fullPath);
    else if (ext == "wav")
        seconds = wavDuration(fullPath);
    else
        seconds = AudioEngine::DEFAULT_DURATION;
    // Failures are not stored, so a file that appears later is found by the next call, even though
    // the message is logged only once.
    if (!seconds) {
        logOnce("AudioEngine: cannot read \"%s\"", file.c_str());
        return std::nullopt;
    }
    state.durations[file] = *seconds;
    return seconds;
}

// The clock is driven by the director's frame; a reset director forgets the
// callback, so it is registered again whenever playback is asked for.
void ensureScheduled() {
    Director::getInstance()->getScheduler()->scheduleUpdate(&audioState, Scheduler::PRIORITY_SYSTEM, false,
                                                            [](float dt) { AudioEngine::update(dt); });
}

// NaN and both infinities become 0, as clamping cannot bring a NaN into range; 2.5 becomes 1.
float clampVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

std::string number(float value) { return formatString("%g", static_cast<double>(value)); }

}  // namespace

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume) {
    std::optional<float> duration = durationOf(filePath);
    if (!duration) {
        note("play2d " + filePath + " -> -1");
        return INVALID_AUDIO_ID;
    }
    ensureScheduled();
    AudioStore& state = audio();
    // The first id is 0, so 0 is a valid track. A failed start returns earlier and uses up no id.
    int id = state.nextId++;
    Track& track = state.tracks[id];
    track.file = filePath;
    track.fullPath = FileUtils::getInstance()->fullPathForFilename(filePath);
    track.loop = loop;
    track.volume = clampVolume(volume);
    track.duration = *duration;
    if (state.output) startOn(state.output, id, track);
    note("play2d " + filePath + " loop=" + (loop ? "1" : "0") + " volume=" + number(track.volume) + " -> " +
         std::to_string(id));
    return id;
}

void AudioEngine::pause(int audioID) {
    note("pause " + std::to_string(audioID));
    if (Track* track = findTrack(audioID)) {
        track->paused = true;
        if (AudioOutput* out = output()) out->pause(audioID);
    }
}

void AudioEngine::resume(int audioID) {
    note("resume " + std::to_string(audioID));
    if (Track* track = findTrack(audioID)) {
        track->paused = false;
        // The director may have been reset during the pause; without this the resumed track would
        // stand still.
        ensureScheduled();
        if (AudioOutput* out = output()) out->resume(audioID);
    }
}

void AudioEngine::stop(int audioID) {
    note("stop " + std::to_string(audioID));
    // `erase` returns 0 for an unknown or already ended id, so the output hears nothing about
    // those.
    if (audio().tracks.erase(audioID) && output()) output()->stop(audioID);
}

void AudioEngine::stopAll() {
    note("stopAll");
    stopAllOn(output());
    audio().tracks.clear();
}

void AudioEngine::setVolume(int audioID, float volume) {
    // The log shows the volume as asked for, while the track and the output get the clamped one.
    note("setVolume " + std::to_string(audioID) + " " + number(volume));
    if (Track* track = findTrack(audioID)) {
        track->volume = clampVolume(volume);
        if (AudioOutput* out = output()) out->setVolume(audioID, track->volume);
    }
}

float AudioEngine::getVolume(int audioID) {
    Track* track = findTrack(audioID);
    return track ? track->volume : 0.0f;
}

bool AudioEngine::isLoop(int audioID) {
    Track* track = findTrack(audioID);
    return track && track->loop;
}

float AudioEngine::getCurrentTime(int audioID) {
    Track* track = findTrack(audioID);
    return track ? static_cast<float>(track->time) : 0.0f;
}

bool AudioEngine::setCurrentTime(int audioID, float seconds) {
    note("setCurrentTime " + std::to_string(audioID) + " " + number(seconds));
    Track* track = findTrack(audioID);
    // Written as a negated range so that NaN fails too. Seeking exactly to the duration is
    // allowed; an unpaused track then ends or wraps on the next step.
    if (!track || !(seconds >= 0 && seconds <= track->duration)) return false;
    track->time = seconds;
    if (AudioOutput* out = output()) out->seek(audioID, seconds);
    return true;
}

float AudioEngine::getDuration(int audioID) {
    Track* track = findTrack(audioID);
    return track ? track->duration : -1.0f;
}

AudioEngine::AudioState AudioEngine::getState(int audioID) {
    Track* track = findTrack(audioID);
    // Ended, stopped and never started ids look alike here.
    if (!track) return AudioState::ERROR;
    return track->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

void AudioEngine::setFinishCallback(int audioID, const FinishCallback& callback) {
    note("setFinishCallback " + std::to_string(audioID));
    // Tracks end only inside `update`, so a callback set right after `play2d` is in time even for
    // a track of length 0.
    if (Track* track = findTrack(audioID)) track->finish = callback;
}

void AudioEngine::preload(const std::string& filePath) {
    note("preload " + filePath);
    durationOf(filePath);
}

void AudioEngine::preload(const std::string& filePath, const std::function<void(bool)>& callback) {
    note("preload " + filePath);
    // The length is read during this call; only the callback waits. It is captured by copy, so the
    // caller's function object need not live on.
    bool ok = durationOf(filePath).has_value();
    if (callback)
        Director::getInstance()->getScheduler()->performFunctionInMainThread([callback, ok] { callback(ok); });
}

void AudioEngine::uncache(const std::string& filePath) {
    note("uncache " + filePath);
    AudioStore& state = audio();
    for (auto it = state.tracks.begin(); it != state.tracks.end();) {
        if (it->second.file != filePath) {
            ++it;
            continue;
        }
        // The id has to be read before `erase` destroys the entry.
        if (state.output) state.output->stop(it->first);
        it = state.tracks.erase(it);
    }
    // A length set for testing stays.
    state.durations.erase(filePath);
}

void AudioEngine::uncacheAll() {
    note("uncacheAll");
    stopAllOn(output());
    audio().tracks.clear();
    audio().durations.clear();
}

// Paused tracks count as well.
int AudioEngine::getPlayingAudioCount() { return static_cast<int>(audio().tracks.size()); }

void AudioEngine::update(float dt) {
    if (!audioState || dt <= 0) return;
    struct Ended {
        int id;
        std::string file;
        FinishCallback finish;
    };
    // Owns the names and callbacks of ended tracks, so a callback may call `stopAll` or even `end`
    // without disturbing those still to run.
    std::vector<Ended> ended;
    auto& tracks = audio().tracks;
    for (auto it = tracks.begin(); it != tracks.end();) {
        Track& track = it->second;
        if (track.paused) {
            ++it;
            continue;
        }
        track.time += dt;
        if (track.time < track.duration) {
            ++it;
        } else if (track.loop) {
            // Keeps the overshoot: with a duration of 2, 1.75 + 0.5 = 2.25 wraps to 0.25. A zero
            // duration is handled apart because `fmod` by 0 gives NaN.
            track.time = track.duration > 0 ? std::fmod(track.time, static_cast<double>(track.duration)) : 0;
            ++it;
        } else {
            // The callback is moved out before `erase` destroys the track.
            ended.push_back({it->first, track.file, std::move(track.finish)});
            it = tracks.erase(it);
            // `it` already points at the next track, so the id comes from the saved entry.
            if (AudioOutput* out = output()) out->stop(ended.back().id);
        }
    }
    // Called after the pass: a callback may start or stop tracks.
    for (Ended& end : ended) {
        note("finish " + std::to_string(end.id) + " " + end.file);
        if (end.finish) end.finish(end.id, end.file);
    }
}

void AudioEngine::end() {
    if (Director* director = Director::peekInstance()) director->getScheduler()->unscheduleUpdate(&audioState);
    // The ids to stop live in the store, so this must precede the delete.
    if (audioState) stopAllOn(audioState->output);
    delete audioState;
    // The next call that needs the store builds a new one, with ids counting from 0 again.
    audioState = nullptr;
}

void AudioEngine::setOutput(AudioOutput* newOutput) {
    AudioStore& state = audio();
    // Setting the same output again must not restart what it is playing.
    if (newOutput == state.output) return;
    // This calls into the old output, which must therefore still exist.
    stopAllOn(state.output);
    state.output = newOutput;
    if (newOutput)
        for (const auto& [id, track] : state.tracks) startOn(newOutput, id, track);
}

AudioOutput* AudioEngine::getOutput() { return output(); }

void AudioEngine::setDurationForTesting(const std::string& filePath, float seconds) {
    // Negative lengths become 0. Tracks already started keep the duration they copied at their
    // start.
    audio().testDurations[filePath] = std::max(0.0f, seconds);
}

// The reference points into the store, so it must not be kept across `end`.
const std::vector<std::string>& AudioEngine::getCallLog() { return audio().callLog; }

void AudioEngine::clearCallLog() { audio().callLog.clear(); }

}  // namespace engine
