/*
 * Plays sounds and music through the audio engine and keeps a record of each started sound and
 * each music track. Sounds are started, optionally held back by a delay, and forgotten when the
 * engine reports their end. Music calls mostly just set a track's target, speed and fading flag;
 * the per-frame update then moves the volume and pauses or ends the track at zero. Mute state is
 * kept as two scale factors, apart from the tracks' own volumes. Engine callbacks reach this
 * object through a shared cell, self_, that is emptied on destruction.
 */
#include "framework/audio/Media.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

using engine::AudioEngine;

namespace {

constexpr int STEP_PRIORITY = 0;
/// Fade used when playMusic brings back a track that is not fading (s).
constexpr float RESUME_FADE = 0.1f;
/// Fade-in speed when playMusic turns a fade-out around (volume per s).
constexpr float TURN_AROUND_SPEED = 1.0f;

}  // namespace

// self_ is a shared cell holding this pointer. Callbacks keep a weak reference to it instead of
// capturing this, so they can tell whether the object still exists.
Media::Media(const std::string& soundFolder, const std::string& musicFolder)
    : soundPrefix_(soundFolder + "/"), musicPrefix_(musicFolder + "/"), self_(std::make_shared<Media*>(this)) {
    ensureStepScheduled();
}

// A director reset forgets the step; whatever starts a fade or a delay
// registers it again (a repeat with the same priority keeps its place).
void Media::ensureStepScheduled() {
    // The scheduled step captures this, so the destructor has to unschedule it.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, STEP_PRIORITY, false,
                                                                    [this](float dt) { update(dt); });
}

Media::~Media() {
    *self_ = nullptr;
    // Peeking avoids creating a director during shutdown.
    if (engine::Director* director = engine::Director::peekInstance()) {
        director->getScheduler()->unscheduleUpdate(this);
    }
}

void Media::checkFile(std::string& path) const {
    if (engine::FileUtils::getInstance()->isFileExist(path)) return;
    const size_t dot = path.find_last_of('.');
    // Only a missing file ending in exactly "ogg" is redirected: "music/a.ogg" becomes
    // "music/a.mp3". The new path is not checked for existence.
    if (dot != std::string::npos && path.compare(dot + 1, std::string::npos, "ogg") == 0) {
        path = path.substr(0, dot) + ".mp3";
    }
}

bool Media::isExist(const std::string& name) const { return engine::FileUtils::getInstance()->isFileExist(name); }

// --- sounds ---------------------------------------------------------------

void Media::preloadSound(const std::string& name) {
    if (std::find(preloadedSounds_.begin(), preloadedSounds_.end(), name) != preloadedSounds_.end()) return;
    preloadedSounds_.push_back(name);
    std::string path = soundPrefix_ + name;
    checkFile(path);
    AudioEngine::preload(path);
}

int Media::playSound(const std::string& name, float volume, float delay) {
    // While sounds are muted nothing is started, so unmuting does not bring back a sound requested
    // in the meantime.
    if (name.empty() || soundScale_ == 0) return -1;
    std::string path = soundPrefix_ + name;
    checkFile(path);
    const int id = AudioEngine::play2d(path, false, soundScale_ * volume);
    // A file that did not start leaves no record: nothing would ever end it.
    if (id == AudioEngine::INVALID_AUDIO_ID) return id;

    playingSounds_.push_back(std::make_unique<PlayingSound>(PlayingSound{path, id}));
    std::weak_ptr<Media*> self = self_;
    // The engine may report the end after this object is gone. Then the lock fails or the cell
    // holds null, and the report is dropped.
    AudioEngine::setFinishCallback(id, [self](int finished, const std::string&) {
        if (auto media = self.lock(); media && *media) (*media)->soundFinished(finished);
    });
    if (delay > 0) {
        ensureStepScheduled();
        // A delayed sound is started and paused at once, so its id can be returned now; the
        // delayer resumes it when the time is up.
        AudioEngine::pause(id);
        delayer_.addDelay(
            delay, [id] { AudioEngine::resume(id); }, -1);
    }
    return id;
}

void Media::soundFinished(int id) {
    auto it = std::find_if(playingSounds_.begin(), playingSounds_.end(),
                           [id](const std::unique_ptr<PlayingSound>& sound) { return sound->id == id; });
    if (it != playingSounds_.end()) playingSounds_.erase(it);
    // One record is removed per report, and the engine stop is held back while another record
    // still carries the same id.
    const bool left = std::any_of(playingSounds_.begin(), playingSounds_.end(),
                                  [id](const std::unique_ptr<PlayingSound>& sound) { return sound->id == id; });
    if (!left) AudioEngine::stop(id);
}

void Media::stopSound(int id) { AudioEngine::stop(id); }

void Media::stopSound(const std::string& name) {
    const std::string path = soundPrefix_ + name;
    auto matches = [&path](const std::unique_ptr<PlayingSound>& sound) { return sound->path == path; };
    for (const auto& sound : playingSounds_) {
        if (matches(sound)) AudioEngine::stop(sound->id);
    }
    playingSounds_.erase(std::remove_if(playingSounds_.begin(), playingSounds_.end(), matches), playingSounds_.end());
}

void Media::stopAllSounds() {
    for (const auto& sound : playingSounds_) AudioEngine::stop(sound->id);
    playingSounds_.clear();
}

void Media::pauseAllSounds() {
    // Pausing keeps the records, which is how resumeAllSounds finds the same ids again.
    for (const auto& sound : playingSounds_) AudioEngine::pause(sound->id);
}

void Media::resumeAllSounds() {
    for (const auto& sound : playingSounds_) AudioEngine::resume(sound->id);
}

// --- music ----------------------------------------------------------------

void Media::preloadMusic(const std::string& name) {
    if (std::find(preloadedMusic_.begin(), preloadedMusic_.end(), name) != preloadedMusic_.end()) return;
    preloadedMusic_.push_back(name);
    std::string path = musicPrefix_ + name;
    checkFile(path);
    AudioEngine::preload(path);
}

// Resolves the name just as playing does, so a track that fell back to .mp3 is still found by its
// .ogg name. The pointer is valid only until the track is erased.
MusicTrack* Media::getPlayingMusic(const std::string& name) {
    std::string path = musicPrefix_ + name;
    checkFile(path);
    for (const auto& track : musicTracks_) {
        if (track->path == path) return track.get();
    }
    return nullptr;
}

MusicTrack* Media::addTrack(const std::string& path, bool loop, float engineVolume) {
    auto track = std::make_unique<MusicTrack>();
    track->path = path;
    track->loop = loop;
    track->id = AudioEngine::play2d(path, loop, engineVolume);
    // Engine ids cannot tell tracks apart for certain, since tracks that failed to start share -1.
    // The serial is different for each one.
    track->serial_ = nextSerial_++;
    musicTracks_.push_back(std::move(track));
    // track was emptied by the move, so the pointer is taken from the stored element.
    MusicTrack* added = musicTracks_.back().get();
    // A looping track does not end by itself, so only a one-shot is watched.
    if (!loop) watchMusicEnd(added->id);
    return added;
}

void Media::watchMusicEnd(int id) {
    std::weak_ptr<Media*> self = self_;
    AudioEngine::setFinishCallback(id, [self](int finished, const std::string&) {
        if (auto media = self.lock(); media && *media) (*media)->musicFinished(finished);
    });
}

void Media::bringBack(const std::string& name, MusicTrack& track, float speed) {
    // Handles three states. A track that is not fading, perhaps paused, is resumed with a short
    // fade; one already at volume 1 finishes that fade on its next step. A track fading out turns
    // round at its present volume: from 0.4 at speed 1 it is full after 0.6 s. A track fading in
    // is left alone.
    if (!track.fading) {
        resumeMusic(name, RESUME_FADE, 1.0f);
    } else if (track.speed <= 0) {
        track.target = 1.0f;
        track.speed = speed;
    }
}

int Media::playMusic(const std::string& name, bool loop) {
    ensureStepScheduled();
    if (MusicTrack* track = getPlayingMusic(name)) {
        const int id = track->id;
        bringBack(name, *track, TURN_AROUND_SPEED);
        return id;
    }
    std::string path = musicPrefix_ + name;
    checkFile(path);
    // Muted music still starts, at engine volume 0, so unmuting makes it audible part-way through.
    return addTrack(path, loop, musicScale_)->id;
}

int Media::playMusicFade(const std::string& name, bool loop, float seconds) {
    ensureStepScheduled();
    if (MusicTrack* track = getPlayingMusic(name)) {
        const int id = track->id;
        if (seconds > 0) {
            // Speed is volume per second, so 2 seconds give 0.5. It is used only to turn a
            // fade-out around; a track that is not fading gets RESUME_FADE instead.
            bringBack(name, *track, 1.0f / seconds);
        } else if (!track->fading) {
            resumeMusic(name, RESUME_FADE, 1.0f);
        } else if (track->speed <= 0) {
            // With no fade time, a running fade-out is cancelled and the track jumps to full
            // volume. A running fade-in simply continues.
            track->volume = track->target = 1.0f;
            track->fading = false;
            AudioEngine::setVolume(id, musicScale_);
        }
        return id;
    }
    std::string path = musicPrefix_ + name;
    checkFile(path);
    // A fade-in must start silent in the engine, or the opening would be heard at full volume.
    MusicTrack* track = addTrack(path, loop, seconds > 0 ? 0.0f : musicScale_);
    // Copied now because update below can notify listeners, whose reaction may remove this track.
    const int id = track->id;
    if (seconds > 0) {
        track->volume = 0.0f;
        track->fading = true;
        track->speed = 1.0f / seconds;
    }
    // A step of zero time sends the starting volume to the engine without waiting for the next
    // frame. It steps the delayer and the other tracks by zero as well.
    update(0);
    return id;
}

void Media::pauseMusic(const std::string& name, float seconds) {
    MusicTrack* track = getPlayingMusic(name);
    if (!track) return;
    ensureStepScheduled();
    if (seconds <= 0) {
        AudioEngine::pause(track->id);
        return;
    }
    track->fading = true;
    // Cancels the stop asked for by an earlier stopMusicFade, so the track is paused at zero and
    // stays in the list.
    track->stopAtZero = false;
    // The time is for a full fade from 1 to 0: with 2 seconds, a track now at 0.5 is silent after
    // 1 second.
    track->speed = -1.0f / seconds;
}

void Media::resumeMusic(const std::string& name, float seconds, float volume) {
    MusicTrack* track = getPlayingMusic(name);
    if (!track) return;
    ensureStepScheduled();
    // The engine must be playing again before the fade, as stepTrack only changes the volume when
    // fading in.
    AudioEngine::resume(track->id);
    if (seconds > 0) {
        track->target = volume;
        track->fading = true;
        track->speed = 1.0f / seconds;
    }
}

// Removes the track without going through endTrack, so this call does not itself notify listeners,
// unlike stopMusicFade.
void Media::stopMusic(const std::string& name) {
    MusicTrack* track = getPlayingMusic(name);
    if (!track) return;
    AudioEngine::stop(track->id);
    musicTracks_.erase(std::find_if(musicTracks_.begin(), musicTracks_.end(),
                                    [track](const std::unique_ptr<MusicTrack>& t) { return t.get() == track; }));
}

void Media::stopMusicFade(const std::string& name, float seconds) {
    MusicTrack* track = getPlayingMusic(name);
    if (!track) return;
    ensureStepScheduled();
    if (seconds <= 0) {
        AudioEngine::stop(track->id);
        // An immediate stop takes the same route as a finished fade-out, so listeners hear of a
        // one-shot track either way.
        endTrack(track, track->id);
        return;
    }
    track->fading = true;
    track->stopAtZero = true;
    track->speed = -1.0f / seconds;
}

void Media::stopAllMusic() {
    for (const auto& track : musicTracks_) AudioEngine::stop(track->id);
    musicTracks_.clear();
}

void Media::musicFinished(int id) {
    auto it = std::find_if(musicTracks_.begin(), musicTracks_.end(),
                           [id](const std::unique_ptr<MusicTrack>& track) { return track->id == id; });
    // With no matching track, endTrack gets null and still reports the id to the listeners.
    endTrack(it == musicTracks_.end() ? nullptr : it->get(), id);
}

void Media::endTrack(MusicTrack* track, int id) {
    if (track) {
        // Read before the erase, which destroys the track.
        const bool loop = track->loop;
        // Matched by address, because several tracks may share the id -1.
        musicTracks_.erase(std::find_if(musicTracks_.begin(), musicTracks_.end(),
                                        [track](const std::unique_ptr<MusicTrack>& t) { return t.get() == track; }));
        if (loop) return;
    }
    // A listener may add or remove listeners (or music) while being told.
    const std::vector<MediaListener*> listeners = listeners_;
    for (MediaListener* listener : listeners) {
        // A listener removed by an earlier one in this round is skipped, since it may already be
        // destroyed. One added during the round is not told until the next completion.
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) {
            listener->onMusicCompleted(id);
        }
    }
}

// --- frame step -----------------------------------------------------------

void Media::update(float dt) {
    delayer_.update(dt);
    // Tracks are found again by serial before each step: a track that ends
    // (or a listener's reaction to it) may remove or add tracks meanwhile.
    std::vector<uint64_t> serials;
    serials.reserve(musicTracks_.size());
    for (const auto& track : musicTracks_) serials.push_back(track->serial_);
    // Only tracks present at the start are stepped; one added meanwhile waits for the next update.
    for (uint64_t serial : serials) {
        auto it = std::find_if(musicTracks_.begin(), musicTracks_.end(),
                               [serial](const std::unique_ptr<MusicTrack>& track) { return track->serial_ == serial; });
        if (it != musicTracks_.end()) stepTrack(**it, dt);
    }
}

void Media::stepTrack(MusicTrack& track, float dt) {
    if (!track.fading) return;
    // With a fade of 2 seconds and a frame of 0.1, the volume moves by 0.05.
    track.volume += track.speed * dt;
    if (track.speed >= 0) {
        // Clamps the overshoot. A target below the present volume is also taken at once: from 0.8
        // to 0.5 is a single jump, not a fade.
        if (track.volume >= track.target) {
            track.volume = track.target;
            track.fading = false;
        }
        // The scale is applied only on the way to the engine, so a fade keeps its course while
        // muted.
        AudioEngine::setVolume(track.id, track.volume * musicScale_);
    } else if (track.volume > 0) {
        AudioEngine::setVolume(track.id, track.volume * musicScale_);
    } else if (track.stopAtZero) {
        // This very track ends, even when a track that never started shares its id -1.
        AudioEngine::stop(track.id);
        // This destroys the track, so the reference must not be used afterwards.
        endTrack(&track, track.id);
    } else {
        // The track stays in the list for a later resume. Its volume may be slightly below zero,
        // and that value is not sent to the engine.
        track.fading = false;
        AudioEngine::pause(track.id);
    }
}

// --- volumes --------------------------------------------------------------

void Media::applyMusicScale() {
    for (const auto& track : musicTracks_) {
        // Fading tracks are left out because stepTrack applies the new scale on its next step.
        if (!track->fading) AudioEngine::setVolume(track->id, musicScale_);
    }
}

void Media::setMute(bool muted) {
    musicScale_ = soundScale_ = muted ? 0.0f : 1.0f;
    applyMusicScale();
}

void Media::setMusicMuted(bool muted) {
    musicScale_ = muted ? 0.0f : 1.0f;
    applyMusicScale();
}

// The scale is read when playSound starts a sound, so sounds already playing keep their volume.
void Media::setSoundMuted(bool muted) { soundScale_ = muted ? 0.0f : 1.0f; }

void Media::addListener(MediaListener* listener) {
    // Adding a listener twice has no effect, so it is told once per completion. The pointer is not
    // owned: a listener has to be removed before it is destroyed.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void Media::removeListener(MediaListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}
