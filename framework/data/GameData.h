// Key-value save store over the engine's persistent store.
//
// Cached mode (the game's): every value read or written stays in memory
// until `flush`; write-through mode sends every set straight to the store.
// Checked integers and checked integer lists are stored scaled under derived
// keys with their write time and a check string, so an edited value is
// noticed: it reads as 0 (a list as empty) after the tamper callback ran.
//
// Persistent keys of a checked value under key K: K + VALUE_SUFFIX (the
// scaled value, or a list's elements joined by its delimiter), K +
// TIME_SUFFIX (write time, seconds since 1970), K + CHECK_SUFFIX (check
// string) and, for a list, K + "dlm" (its delimiter). A checked integer
// whose time is missing or unreadable while its value or check string is
// there fails its check too. The check constants
// below are part of the stored format: changing them invalidates every save.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class UserDefault;
}

class GameData {
public:
    static constexpr const char* VALUE_SUFFIX = "v";
    static constexpr const char* TIME_SUFFIX = "t";
    static constexpr const char* CHECK_SUFFIX = "k";
    static constexpr const char* DELIMITER_SUFFIX = "dlm";
    static constexpr const char* DEFAULT_DELIMITER = "|";
    /// A checked integer is stored multiplied by this.
    static constexpr int32_t SCALE_FACTOR = 3;
    /// The checked range is [-CHECKED_MAX, CHECKED_MAX]: the scaled value
    /// must fit 32 bits. Values beyond it are stored at its ends.
    static constexpr int32_t CHECKED_MAX = INT32_MAX / SCALE_FACTOR;
    /// Subtracted when the check text is formed.
    static constexpr int64_t CHECK_ADDEND = 7919;
    /// Added to each element's index to weight the elements of a list.
    static constexpr int32_t WEIGHT_OFFSET = 3;
    /// Tag of the dated name a reset file is moved aside under.
    static constexpr const char* RESET_TAG = "reset";

    explicit GameData(bool autoFlush);
    virtual ~GameData() = default;
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    /// Switches between write-through (true) and cached mode; caches are kept.
    void setAutoFlush(bool autoFlush) { autoFlush_ = autoFlush; }
    bool isAutoFlush() const { return autoFlush_; }
    void setOntampered(std::function<void()> callback) { onTampered_ = std::move(callback); }
    /// Check function over the check text; the MD5 form stays accepted.
    void setEncryptor(std::function<std::string(std::string)> encryptor) { encryptor_ = std::move(encryptor); }

    void setBoolean(const std::string& key, bool value);
    bool getBoolean(const std::string& key, bool defaultValue);
    void setString(const std::string& key, const std::string& value);
    std::string getString(const std::string& key, const std::string& defaultValue);
    /// Plain, unchecked integers.
    void setRawInt(const std::string& key, int value);
    int getRawInt(const std::string& key, int defaultValue);
    /// Checked integers, held to the checked range.
    void setInt(const std::string& key, int value);
    int getInt(const std::string& key, int defaultValue);
    /// Checked integer lists.
    void saveArrayInt(const std::string& key, const std::vector<int>& values, const std::string& delimiter);
    std::vector<int> getArrayInt(const std::string& key);

    // Persistent side, used by the above and by `flush`.
    void setIntEncr2(const std::string& key, int value);
    int getIntEncr2(const std::string& key, int defaultValue);
    void saveArrayInt2(const std::string& key, const std::vector<int>& values, const std::string& delimiter);
    std::vector<int> getArrayInt2(const std::string& key);
    /// The check string: the check function's result when one is installed, else MD5.
    std::string encrypt(int scaled, long time) const;
    /// The MD5 form: 32 lowercase hexadecimal digits.
    std::string encryptDefault(int scaled, long time) const;
    bool checkEncryption(int scaled, long time, const std::string& stored) const;
    /// Runs the tamper callback, if any.
    void tampered();
    /// The key of the first checked value among a store's rows (stored key
    /// -> stored text) that would fail its check when read, as the getters
    /// read it; empty when every one passes. A checked value is any key K of
    /// which two of K + VALUE_SUFFIX, K + TIME_SUFFIX, K + CHECK_SUFFIX are
    /// there; with K + DELIMITER_SUFFIX it is a list. Nothing is run or
    /// changed.
    std::string failedCheck(const std::map<std::string, std::string>& rows) const;

    /// Cached mode only: writes every cache to the store (booleans, checked
    /// integers re-signed now, plain integers, strings, lists) and flushes
    /// the store to its file. The caches are kept. False when the store
    /// refused or failed the flush (it logs why; the changes stay pending).
    bool flush();
    void clearCache();
    /// Moves the store's backing file aside ("<file>.reset-YYYYMMDD-HHMMSS")
    /// and drops what the store holds in memory; the caches are kept, and
    /// the next flush starts a new file. The name the old file is kept
    /// under, or empty when it could not be moved aside (the store logs and
    /// tells what became of it).
    std::string reset();

private:
    static std::string checkText(int scaled, long time);
    static int32_t weightedSum(const std::vector<int>& values);
    /// A list's stored text read back as its elements.
    static std::vector<int> splitList(const std::string& text, const std::string& delimiter);
    static int32_t now();
    engine::UserDefault* store() const;

    bool autoFlush_;
    std::map<std::string, bool> booleans_;
    std::map<std::string, int32_t> checkedInts_;
    std::map<std::string, int32_t> rawInts_;
    std::map<std::string, std::string> strings_;
    std::map<std::string, std::vector<int>> lists_;
    std::map<std::string, std::string> delimiters_;
    std::function<void()> onTampered_;
    std::function<std::string(std::string)> encryptor_;
};
