/*
 * Turns a sound key into a concrete file name and hands that name to the Media base class, which
 * does the actual playing. Map rows are parsed once into entries held by key; the overrides then
 * look their key up, so a key with several files can resolve to a different one on the next call.
 * A single static pointer holds the player: create sets it, the destructor clears it, and
 * getInstance returns null outside that span. Time fields that do not parse cleanly are logged and
 * still yield a usable number.
 */
#include "framework/audio/MediaMap.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "framework/data/CSVParser.h"

namespace {

constexpr int COLUMN_KEY = 0;
constexpr int COLUMN_FILES = 1;
constexpr int COLUMN_START = 2;
constexpr int COLUMN_DELAY = 3;

MediaMap* instance = nullptr;

/// The leading decimal number of the text; 0 when it has none. `clean` is
/// false when the field holds more than a number and blanks (an empty field
/// is clean).
float readSeconds(const std::string& text, bool* clean) {
    *clean = true;
    if (text.empty()) return 0;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    const char* rest = end;
    while (*rest != '\0' && std::isspace(static_cast<unsigned char>(*rest))) ++rest;
    *clean = end != text.c_str() && *rest == '\0' && std::isfinite(value);
    // strtof accepts "inf" and "nan" and overflows on text such as "1e99". Those become 0 here, so
    // an entry's start and delay are finite. "1.5s" gives 1.5 but is reported as not clean.
    return std::isfinite(value) ? value : 0;
}

/// Reads one time field of a row, with a line when it is no number.
float readField(const std::string& text, const char* field, const std::string& mapFile, int row,
                const std::string& key) {
    bool clean = true;
    const float value = readSeconds(text, &clean);
    if (!clean) {
        engine::log("sound table %s row %d (%s): %s \"%s\" is not a number; %g is used", mapFile.c_str(), row + 1,
                    key.c_str(), field, text.c_str(), static_cast<double>(value));
    }
    return value;
}

}  // namespace

// --- MediaMapEntry ----------------------------------------------------------

void MediaMapEntry::addSound(const std::string& name) { files.push_back(name); }

// The reference points into this entry, emptyText included, so it stays valid after the call for
// as long as the entry and its file list are left unchanged.
const std::string& MediaMapEntry::getSound() const {
    if (files.empty()) return emptyText;
    if (files.size() == 1) return files.front();
    return files[static_cast<size_t>(engine::random(0, static_cast<int>(files.size()) - 1))];
}

// --- MediaMap ---------------------------------------------------------------

MediaMap::MediaMap(const std::string& soundFolder, const std::string& musicFolder) : Media(soundFolder, musicFolder) {}

MediaMap::~MediaMap() {
    // Clearing the pointer here covers any way the player is deleted, so getInstance cannot hand
    // out a dead object and create can build again.
    if (instance == this) instance = nullptr;
}

MediaMap* MediaMap::create(const std::string& soundFolder, const std::string& musicFolder, const std::string& mapFile) {
    if (!instance) {
        instance = new MediaMap(soundFolder, musicFolder);
        // The map is loaded on first creation alone; on a later call all three arguments are
        // ignored. Use addCSV to bring in more maps.
        instance->addCSV(mapFile);
    }
    return instance;
}

MediaMap* MediaMap::getInstance() { return instance; }

// Deleting null does nothing, so this may be called before create or twice in a row; the
// destructor resets the pointer.
void MediaMap::destroyInstance() { delete instance; }

void MediaMap::addCSV(const std::string& mapFile) {
    const CSVParser parser(engine::FileUtils::getInstance()->getStringFromFile(mapFile));
    if (parser.getNumRows() == 0) {
        engine::log("sound table %s: missing or empty; sounds play by their keys", mapFile.c_str());
        return;
    }
    for (int row = 0; row < parser.getNumRows(); ++row) {
        const std::string& key = parser.getText(row, COLUMN_KEY);
        const std::string& files = parser.getText(row, COLUMN_FILES);
        if (key.empty()) {
            engine::log("sound table %s row %d: no key; skipped", mapFile.c_str(), row + 1);
            continue;
        }
        const float start = readField(parser.getText(row, COLUMN_START), "start", mapFile, row, key);
        const float delay = readField(parser.getText(row, COLUMN_DELAY), "delay", mapFile, row, key);
        // The duplicate test comes after both fields are read, so a malformed number is logged
        // even in a row that is then ignored.
        if (entries_.count(key)) continue;

        auto entry = std::make_unique<MediaMapEntry>();
        entry->start = start;
        entry->delay = delay;
        size_t from = 0;
        // Splits on blanks and drops empty pieces: "a  b" adds "a", skips the gap at index 2 and
        // adds "b". The <= lets the last name, which has no blank after it, end at files.size().
        // An empty column leaves an entry without files, whose getSound is the empty text rather
        // than the key.
        while (from <= files.size()) {
            size_t space = files.find(' ', from);
            if (space == std::string::npos) space = files.size();
            if (space > from) entry->addSound(files.substr(from, space - from));
            from = space + 1;
        }
        entries_.emplace(key, std::move(entry));
    }
}

std::string MediaMap::getFileNameFromMap(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? key : it->second->getSound();
}

// The file is drawn here once and returned with its times, so a caller that needs all three should
// not also call getFileNameFromMap, which would draw again.
void MediaMap::getFileData(const std::string& key, std::string& file, float& start, float& delay) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        file = key;
        start = 0;
        delay = 0;
        return;
    }
    file = it->second->getSound();
    start = it->second->start;
    delay = it->second->delay;
}

void MediaMap::preloadAllSounds() {
    for (const auto& [key, entry] : entries_) preloadSound(key);
}

// The base version is named explicitly: an unqualified call would come back to this override and
// recurse.
void MediaMap::preloadSound(const std::string& key) { Media::preloadSound(getFileNameFromMap(key)); }

void MediaMap::preloadMusic(const std::string& key) { Media::preloadMusic(getFileNameFromMap(key)); }

int MediaMap::playSound(const std::string& key, float volume, float) {
    std::string file;
    float start = 0;
    float delay = 0;
    getFileData(key, file, start, delay);
    const int id = Media::playSound(file, volume, delay);
    // The offset needs the id, so it is set after playback has been started.
    engine::AudioEngine::setCurrentTime(id, start);
    return id;
}

// Both stopSound overloads are overridden together; declaring just one would hide the other from
// calls made through a MediaMap.
void MediaMap::stopSound(int id) { Media::stopSound(id); }

void MediaMap::stopSound(const std::string& key) { Media::stopSound(getFileNameFromMap(key)); }

int MediaMap::playMusic(const std::string& key, bool loop) { return Media::playMusic(getFileNameFromMap(key), loop); }

int MediaMap::playMusicFade(const std::string& key, bool loop, float seconds) {
    return Media::playMusicFade(getFileNameFromMap(key), loop, seconds);
}

void MediaMap::pauseMusic(const std::string& key, float seconds) {
    Media::pauseMusic(getFileNameFromMap(key), seconds);
}

void MediaMap::resumeMusic(const std::string& key, float seconds, float volume) {
    Media::resumeMusic(getFileNameFromMap(key), seconds, volume);
}

void MediaMap::stopMusic(const std::string& key) { Media::stopMusic(getFileNameFromMap(key)); }

void MediaMap::stopMusicFade(const std::string& key, float seconds) {
    Media::stopMusicFade(getFileNameFromMap(key), seconds);
}
