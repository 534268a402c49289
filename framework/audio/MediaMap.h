// The game's one sound player: sounds and music by key.
//
// Sound maps (CSV: key, file names separated by spaces, start offset in
// seconds, delay in seconds) turn a key into one of its files, picked
// uniformly at random from the shared random engine at each use. A key that
// no map lists is used as a file name as it stands. The first row of a key
// wins, also across map files added later.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/Media.h"

class MediaMapEntry {
public:
    void addSound(const std::string& name);
    /// The one file, one picked at random among several, or the empty text.
    const std::string& getSound() const;

    /// Where playback of a sound starts in its file (s).
    float start = 0;
    /// How long a sound stays silent after its start (s).
    float delay = 0;
    std::vector<std::string> files;
    std::string emptyText;
};

class MediaMap : public Media {
public:
    /// Builds the player and loads its first map file; later calls do nothing.
    static MediaMap* create(const std::string& soundFolder, const std::string& musicFolder, const std::string& mapFile);
    /// The player, or null before `create`.
    static MediaMap* getInstance();
    /// Drops the player so that the next `create` builds a fresh one (tests;
    /// the game keeps its player for the whole run).
    static void destroyInstance();

    ~MediaMap() override;

    /// Adds the rows of a map file whose keys are not mapped yet.
    void addCSV(const std::string& mapFile);
    std::string getFileNameFromMap(const std::string& key) const;
    /// File as getFileNameFromMap, with the entry's start offset and delay
    /// (s); 0 and 0 for a key without an entry.
    void getFileData(const std::string& key, std::string& file, float& start, float& delay) const;
    /// Preloads one file of every key, in key order, as a sound.
    void preloadAllSounds();
    const std::map<std::string, std::unique_ptr<MediaMapEntry>>& getEntries() const { return entries_; }

    void preloadSound(const std::string& key) override;
    void preloadMusic(const std::string& key) override;
    /// Plays the key's file from its start offset after the map's delay; the
    /// `delay` argument is not used.
    int playSound(const std::string& key, float volume, float delay) override;
    void stopSound(int id) override;
    /// With several files, stops a freshly picked one.
    void stopSound(const std::string& key) override;
    int playMusic(const std::string& key, bool loop) override;
    int playMusicFade(const std::string& key, bool loop, float seconds) override;
    void pauseMusic(const std::string& key, float seconds) override;
    void resumeMusic(const std::string& key, float seconds, float volume) override;
    void stopMusic(const std::string& key) override;
    void stopMusicFade(const std::string& key, float seconds) override;

private:
    MediaMap(const std::string& soundFolder, const std::string& musicFolder);

    std::map<std::string, std::unique_ptr<MediaMapEntry>> entries_;
};
