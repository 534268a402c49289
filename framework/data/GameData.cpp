/*
 * Keeps game values in the engine's key-value store, either directly (`autoFlush_`) or through
 * in-memory maps that reach the store in `flush`. Checked integers and lists are saved under
 * several suffixed keys: the value, the time of saving and a check text computed from both.
 * Reading computes the check text again and reports a mismatch through `tampered`. Lists also
 * store their delimiter, and that extra key is how `failedCheck` tells them from integers.
 * `failedCheck` applies the reading rules to a map of rows instead of the store, so a change to
 * those rules must be made there too.
 */
#include "framework/data/GameData.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/base/Clock.h"
#include "engine/platform/UserDefault.h"

namespace {

/// A decimal integer with optional leading spaces and sign; anything that
/// does not read as one, or does not fit, is 0.
int parseElement(const std::string& piece) {
    // `std::from_chars` accepts neither leading spaces nor a plus sign, so both are skipped by
    // hand.
    size_t begin = 0;
    while (begin < piece.size() && std::isspace(static_cast<unsigned char>(piece[begin]))) ++begin;
    if (begin < piece.size() && piece[begin] == '+') ++begin;
    int32_t value = 0;
    auto [end, error] = std::from_chars(piece.data() + begin, piece.data() + piece.size(), value);
    (void)end;
    // Only the error code decides: "12ab" gives 12, while "abc" and "3000000000" give 0.
    return error == std::errc() ? value : 0;
}

// Going through unsigned makes overflow wrap round, where signed overflow would be undefined
// behaviour. List sums can overflow, and saving and checking must arrive at the same number.
int32_t wrapMultiply(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

GameData::GameData(bool autoFlush) : autoFlush_(autoFlush) {}

// The engine's store is looked up on every use: it can be closed and reopened
// under us (a new run of the headless driver), and a kept pointer would dangle.
engine::UserDefault* GameData::store() const { return engine::UserDefault::getInstance(); }

// --- plain values -----------------------------------------------------------

void GameData::setBoolean(const std::string& key, bool value) {
    if (autoFlush_) {
        store()->setBoolForKey(key, value);
    } else {
        booleans_[key] = value;
    }
}

bool GameData::getBoolean(const std::string& key, bool defaultValue) {
    if (autoFlush_) return store()->getBoolForKey(key, defaultValue);
    auto it = booleans_.find(key);
    if (it != booleans_.end()) return it->second;
    bool value = store()->getBoolForKey(key, defaultValue);
    // The default is cached like a stored value: a later call with another default still gets this
    // one, and `flush` writes it to the store. The string and raw integer getters do the same.
    booleans_[key] = value;
    return value;
}

void GameData::setString(const std::string& key, const std::string& value) {
    if (autoFlush_) {
        store()->setStringForKey(key, value);
    } else {
        strings_[key] = value;
    }
}

std::string GameData::getString(const std::string& key, const std::string& defaultValue) {
    if (autoFlush_) return store()->getStringForKey(key, defaultValue);
    auto it = strings_.find(key);
    if (it != strings_.end()) return it->second;
    std::string value = store()->getStringForKey(key, defaultValue);
    strings_[key] = value;
    return value;
}

void GameData::setRawInt(const std::string& key, int value) {
    if (autoFlush_) {
        store()->setIntegerForKey(key, value);
    } else {
        rawInts_[key] = value;
    }
}

int GameData::getRawInt(const std::string& key, int defaultValue) {
    if (autoFlush_) return store()->getIntegerForKey(key, defaultValue);
    auto it = rawInts_.find(key);
    if (it != rawInts_.end()) return it->second;
    int value = store()->getIntegerForKey(key, defaultValue);
    rawInts_[key] = value;
    return value;
}

// --- checked integers -------------------------------------------------------

void GameData::setInt(const std::string& key, int value) {
    // Clamped in cached mode too, so `getInt` gives the same number before a flush as after saving
    // and reading back.
    value = std::clamp(value, -CHECKED_MAX, CHECKED_MAX);
    if (autoFlush_) {
        setIntEncr2(key, value);
    } else {
        checkedInts_[key] = value;
    }
}

int GameData::getInt(const std::string& key, int defaultValue) {
    if (autoFlush_) return getIntEncr2(key, defaultValue);
    auto it = checkedInts_.find(key);
    if (it != checkedInts_.end()) return it->second;
    // A failed check caches 0, so the next flush stores 0 signed afresh.
    int value = getIntEncr2(key, defaultValue);
    checkedInts_[key] = value;
    return value;
}

void GameData::setIntEncr2(const std::string& key, int value) {
    // Clamped again because `getIntEncr2` passes its caller's default here directly. Clamping
    // comes before the multiplication, which bounds the product.
    const int32_t scaled = std::clamp(value, -CHECKED_MAX, CHECKED_MAX) * SCALE_FACTOR;
    const int32_t time = now();
    store()->setIntegerForKey(key + VALUE_SUFFIX, scaled);
    store()->setIntegerForKey(key + TIME_SUFFIX, time);
    // The check covers the scaled value and the time together, so all three keys must be written
    // from the same pair.
    store()->setStringForKey(key + CHECK_SUFFIX, encrypt(scaled, time));
}

int GameData::getIntEncr2(const std::string& key, int defaultValue) {
    // The time doubles as the marker of presence: 0 stands for a missing key or an unreadable
    // number.
    const int32_t time = store()->getIntegerForKey(key + TIME_SUFFIX, 0);
    // Only a value of which no key is stored is absent. A time that is
    // missing or does not read, beside the value's other keys, is damage:
    // it fails its check like an edited value.
    if (time == 0 && (store()->hasKey(key + TIME_SUFFIX) || store()->hasKey(key + VALUE_SUFFIX) ||
                      store()->hasKey(key + CHECK_SUFFIX))) {
        tampered();
        return 0;
    }
    // Nothing is stored yet, so the default becomes the value: signed and saved at once in direct
    // mode, otherwise cached until `flush`.
    if (time == 0) {
        if (autoFlush_) {
            setIntEncr2(key, defaultValue);
        } else {
            checkedInts_[key] = defaultValue;
        }
        return defaultValue;
    }
    const int32_t scaled = store()->getIntegerForKey(key + VALUE_SUFFIX, 0);
    const std::string stored = store()->getStringForKey(key + CHECK_SUFFIX, "");
    // The check runs on the scaled number as stored; dividing afterwards undoes the scaling, so a
    // saved 7 comes back as 7.
    if (checkEncryption(scaled, time, stored)) return scaled / SCALE_FACTOR;
    tampered();
    return 0;
}

// --- checked lists ----------------------------------------------------------

void GameData::saveArrayInt(const std::string& key, const std::vector<int>& values, const std::string& delimiter) {
    if (autoFlush_) {
        saveArrayInt2(key, values, delimiter);
    } else {
        lists_[key] = values;
        delimiters_[key] = delimiter;
    }
}

std::vector<int> GameData::getArrayInt(const std::string& key) {
    if (autoFlush_) return getArrayInt2(key);
    auto it = lists_.find(key);
    if (it != lists_.end()) return it->second;
    std::vector<int> values = getArrayInt2(key);
    lists_[key] = values;
    // `flush` writes the list out again and needs its delimiter; without this entry a list stored
    // with ";" would be rewritten with the default one.
    delimiters_[key] = store()->getStringForKey(key + DELIMITER_SUFFIX, DEFAULT_DELIMITER);
    return values;
}

void GameData::saveArrayInt2(const std::string& key, const std::vector<int>& values, const std::string& delimiter) {
    // {5, 7} with "," becomes "5,7". The numbers are not clamped or scaled as checked integers
    // are.
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += delimiter;
        text += std::to_string(values[i]);
    }
    const int32_t time = now();
    store()->setStringForKey(key + VALUE_SUFFIX, text);
    store()->setIntegerForKey(key + TIME_SUFFIX, time);
    // Signs the weighted sum of the numbers, not the text, so reading has to parse the list before
    // it can check it.
    store()->setStringForKey(key + CHECK_SUFFIX, encrypt(weightedSum(values), time));
    store()->setStringForKey(key + DELIMITER_SUFFIX, delimiter);
}

std::vector<int> GameData::getArrayInt2(const std::string& key) {
    // Through the plain getters, so in cached mode these land in their
    // caches too; `flush` writes lists last, so the list's own keys win.
    const int time = getRawInt(key + TIME_SUFFIX, 0);
    const std::string text = getString(key + VALUE_SUFFIX, "");
    // A missing list and a saved empty one look alike here; both give an empty list with no check
    // and no report.
    if (text.empty()) return {};
    const std::string stored = getString(key + CHECK_SUFFIX, "");
    const std::string delimiter = getString(key + DELIMITER_SUFFIX, DEFAULT_DELIMITER);

    const std::vector<int> values = splitList(text, delimiter);
    if (checkEncryption(weightedSum(values), time, stored)) return values;
    tampered();
    return {};
}

std::vector<int> GameData::splitList(const std::string& text, const std::string& delimiter) {
    std::vector<int> values;
    // Searching for an empty delimiter matches at `start` each time without moving on, so the loop
    // below would never end. The whole text is read as one number instead.
    if (delimiter.empty()) {
        values.push_back(parseElement(text));
        return values;
    }
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(delimiter, start);
        if (end == std::string::npos) end = text.size();
        // Empty pieces are skipped: "5,,7" gives {5, 7}, not a 0 in the middle. Dropping one
        // shifts the later positions, which `weightedSum` depends on.
        if (end > start) values.push_back(parseElement(text.substr(start, end - start)));
        start = end + delimiter.size();
    }
    return values;
}

// --- checks -----------------------------------------------------------------

std::string GameData::checkText(int scaled, long time) {
    // Widened to 64 bits before adding, so a large scaled value plus the time cannot overflow.
    return std::to_string(static_cast<int64_t>(time) + scaled - CHECK_ADDEND);
}

int32_t GameData::weightedSum(const std::vector<int>& values) {
    int32_t sum = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        // The weight grows with the position, so order counts as well as content. With w for
        // `WEIGHT_OFFSET`, {3, 5} sums to 3w + 5(w + 1) = 8w + 5, but {5, 3} to 8w + 3.
        sum = wrapAdd(sum, wrapMultiply(values[i], static_cast<int32_t>(i) + WEIGHT_OFFSET));
    }
    return sum;
}

int32_t GameData::now() { return static_cast<int32_t>(engine::Clock::secondsSince1970()); }

std::string GameData::encrypt(int scaled, long time) const {
    // An installed function receives the same text that the default digest is made from, and its
    // result is stored as it is.
    if (encryptor_) return encryptor_(checkText(scaled, time));
    return encryptDefault(scaled, time);
}

std::string GameData::encryptDefault(int scaled, long time) const {
    const std::string text = checkText(scaled, time);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr)) return {};
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0x3f becomes "3f"; the 16 bytes of an MD5 digest give 32
        // characters.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xf];
    }
    return hex;
}

bool GameData::checkEncryption(int scaled, long time, const std::string& stored) const {
    // The current signer is tried first. A value accepted through the default digest gets the
    // installed function's check text the next time it is saved.
    if (stored == encrypt(scaled, time)) return true;
    // Values signed before a check function was installed still pass.
    return encryptor_ && stored == encryptDefault(scaled, time);
}

void GameData::tampered() {
    // The handler is optional. The getters that call this return 0 or an empty list whether or not
    // one is set.
    if (onTampered_) onTampered_();
}

// Returns the key, without its suffix, of the first value that fails in the map's order, or an
// empty text when none does. It only reads `rows` and does not call `tampered`.
std::string GameData::failedCheck(const std::map<std::string, std::string>& rows) const {
    // What the store's integer getter reads: the whole text as a 32-bit
    // integer, else 0.
    auto integer = [&rows](const std::string& key) {
        auto it = rows.find(key);
        int32_t value = 0;
        if (it == rows.end()) return value;
        const std::string& text = it->second;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Stricter than `parseElement`: "12x" is 0 here because the number must reach the end of
        // the text.
        return error == std::errc() && end == text.data() + text.size() ? value : 0;
    };
    auto text = [&rows](const std::string& key, const std::string& defaultText) {
        auto it = rows.find(key);
        return it == rows.end() ? defaultText : it->second;
    };
    const std::string suffixes[] = {VALUE_SUFFIX, TIME_SUFFIX, CHECK_SUFFIX};
    for (const auto& row : rows) {
        const std::string& key = row.first;
        for (const std::string& suffix : suffixes) {
            // A key that is nothing but a suffix is skipped too, so a returned stem is never empty
            // and cannot be mistaken for success.
            if (key.size() <= suffix.size() || key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0) {
                continue;
            }
            const std::string stem = key.substr(0, key.size() - suffix.size());
            int present = 0;
            for (const std::string& other : suffixes) present += rows.count(stem + other) != 0;
            // One matching key alone may be an ordinary value whose name happens to end this way;
            // two or more with the same stem are treated as a checked value. Such a value is
            // tested once for each of its keys present, with the same result.
            if (present < 2) continue;
            const int32_t time = integer(stem + TIME_SUFFIX);
            const std::string stored = text(stem + CHECK_SUFFIX, "");
            bool passes;
            if (rows.count(stem + DELIMITER_SUFFIX)) {
                // As getArrayInt2: an empty list is not checked.
                const std::string list = text(stem + VALUE_SUFFIX, "");
                passes = list.empty() ||
                         checkEncryption(weightedSum(splitList(list, text(stem + DELIMITER_SUFFIX, DEFAULT_DELIMITER))),
                                         time, stored);
            } else {
                // As getIntEncr2: a time of 0 beside the other keys is damage.
                passes = time != 0 && checkEncryption(integer(stem + VALUE_SUFFIX), time, stored);
            }
            if (!passes) return stem;
        }
    }
    return {};
}

// --- maintenance ------------------------------------------------------------

bool GameData::flush() {
    // In direct mode the setters have already handed their values to the store, so nothing is
    // waiting in the maps.
    if (autoFlush_) return true;
    for (const auto& [key, value] : booleans_) store()->setBoolForKey(key, value);
    // Each flush signs all cached checked integers afresh with the current time, including those
    // that were only read. The maps stay filled afterwards and go on serving reads.
    for (const auto& [key, value] : checkedInts_) setIntEncr2(key, value);
    for (const auto& [key, value] : rawInts_) store()->setIntegerForKey(key, value);
    for (const auto& [key, value] : strings_) store()->setStringForKey(key, value);
    for (const auto& [key, values] : lists_) {
        auto delimiter = delimiters_.find(key);
        saveArrayInt2(key, values, delimiter == delimiters_.end() ? DEFAULT_DELIMITER : delimiter->second);
    }
    return store()->flush();
}

// Drops changes not yet flushed; the next read of a key goes to the store again. The delimiters go
// together with the lists they belong to.
void GameData::clearCache() {
    booleans_.clear();
    checkedInts_.clear();
    rawInts_.clear();
    strings_.clear();
    lists_.clear();
    delimiters_.clear();
}

// The maps in memory are left as they are, so in cached mode a later `flush` writes their values
// out again unless `clearCache` is called as well.
std::string GameData::reset() {
    // Through the store, which also closes its handle on the file and drops
    // what it holds in memory; a file moved under an open store would
    // swallow the next flush. The old file stays beside the new one, so a
    // save reset by mistake can still be recovered by hand.
    return store()->moveStoreFileAside(RESET_TAG);
}
