// Sound effects and music tracks by file name over the engine's audio.
//
// Names are relative to the sound or music folder; a missing ".ogg" file is
// played as ".mp3". Music fades run in the player's own frame step, which
// the engine's scheduler calls every frame (priority 0) after the audio
// clock has advanced, so a track that ends naturally is reported before the
// step looks at it. An id of -1 stands for no sound at all.
//
// A fade time of 0 s (or less) acts at once: the fade's end state is applied
// in the call instead of a speed of 1 / 0 reaching the volume.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/MediaListener.h"
#include "framework/scene/Delayer.h"

/// A music track started and not yet stopped or finished.
struct MusicTrack {
    /// Prefix + name, after the ".ogg" fallback.
    std::string path;
    bool loop = false;
    int id = -1;
    /// Current fade volume, 0..1.
    float volume = 1.0f;
    /// Volume at which a fade-in stops.
    float target = 1.0f;
    bool fading = false;
    /// A fade-out that reaches silence stops the track (else pauses it).
    bool stopAtZero = true;
    /// Volume change per second: positive fades in, negative fades out.
    float speed = 0.0f;

private:
    friend class Media;
    /// Tells tracks apart across a frame step (ids and addresses may repeat).
    uint64_t serial_ = 0;
};

/// A sound started and not yet reported finished.
struct PlayingSound {
    std::string path;
    int id = -1;
};

class Media {
public:
    Media(const std::string& soundFolder, const std::string& musicFolder);
    virtual ~Media();
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

    /// Loads the file once per name.
    virtual void preloadSound(const std::string& name);
    virtual void preloadMusic(const std::string& name);
    /// Plays once at sound scale x volume, silent for `delay` seconds first;
    /// -1 for an empty name or while sounds are muted.
    virtual int playSound(const std::string& name, float volume, float delay);
    virtual void stopSound(int id);
    /// Stops every sound played from that name (no ".ogg" fallback applied).
    virtual void stopSound(const std::string& name);
    /// Starts the track, or brings back the one already playing that name.
    virtual int playMusic(const std::string& name, bool loop);
    /// As playMusic, rising from silence to full volume over `seconds`.
    virtual int playMusicFade(const std::string& name, bool loop, float seconds);
    /// Pauses at once (seconds 0) or after fading out over `seconds`.
    virtual void pauseMusic(const std::string& name, float seconds);
    /// Resumes; with seconds > 0 also fades to `volume` (0..1) over them.
    virtual void resumeMusic(const std::string& name, float seconds, float volume);
    /// Stops and forgets the track; no listener is told.
    virtual void stopMusic(const std::string& name);
    /// Fades out over `seconds`, then stops the track as if it had ended.
    virtual void stopMusicFade(const std::string& name, float seconds);

    /// The frame step (s): delayed sound starts, then one fade step per track.
    void update(float dt);
    /// A missing "x.ogg" becomes "x.mp3"; anything else is left alone.
    void checkFile(std::string& path) const;
    /// The first track playing music prefix + name (after the fallback), or null.
    MusicTrack* getPlayingMusic(const std::string& name);
    /// A track ended: removed, and listeners told unless it was looping.
    void musicFinished(int id);
    void soundFinished(int id);

    void setMute(bool muted);
    void setMusicMuted(bool muted);
    void setSoundMuted(bool muted);
    void stopAllMusic();
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();
    bool isExist(const std::string& name) const;
    void addListener(MediaListener* listener);
    void removeListener(MediaListener* listener);

    const std::vector<std::unique_ptr<MusicTrack>>& getMusicTracks() const { return musicTracks_; }
    const std::vector<std::unique_ptr<PlayingSound>>& getPlayingSounds() const { return playingSounds_; }
    float getMusicScale() const { return musicScale_; }
    float getSoundScale() const { return soundScale_; }

private:
    void ensureStepScheduled();
    MusicTrack* addTrack(const std::string& path, bool loop, float engineVolume);
    void watchMusicEnd(int id);
    void applyMusicScale();
    void stepTrack(MusicTrack& track, float dt);
    /// Removes the track (if any) and, unless it was looping, tells the listeners.
    void endTrack(MusicTrack* track, int id);
    /// The fade-in of a track found by playMusic / playMusicFade.
    void bringBack(const std::string& name, MusicTrack& track, float speed);

    std::string soundPrefix_;
    std::string musicPrefix_;
    std::vector<std::unique_ptr<MusicTrack>> musicTracks_;
    float musicScale_ = 1.0f;
    float soundScale_ = 1.0f;
    std::vector<std::unique_ptr<PlayingSound>> playingSounds_;
    std::vector<std::string> preloadedMusic_;
    std::vector<std::string> preloadedSounds_;
    std::vector<MediaListener*> listeners_;
    Delayer delayer_;
    uint64_t nextSerial_ = 1;
    // Finish callbacks held by the engine check this before touching the
    // player, which may be gone by the time a track ends.
    std::shared_ptr<Media*> self_;
};
