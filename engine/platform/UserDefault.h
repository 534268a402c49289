// The persistent key-value store: booleans, 32-bit integers and strings by
// key. Writes stay in memory until `flush`, which stores them in one SQLite
// transaction: a crash or a kill during a flush leaves either the old or
// the new contents, never a torn file. A file that is not a readable store
// is logged and read as empty (and replaced at the next flush).
#pragma once

#include <map>
#include <string>

struct sqlite3;

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();
    /// Closes the store without flushing (tests, end of run).
    static void destroyInstance();
    /// Where the store lives; takes effect at the next `getInstance`.
    /// Default: writable path + "UserDefault.sqlite".
    static void setFilePath(const std::string& path);
    static const std::string& getFilePath();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    bool hasKey(const std::string& key);

    /// Writes pending changes in one transaction; false (logged) on failure.
    bool flush();
    /// Deletes the backing file and forgets every value.
    void deleteStoreFile();

    ~UserDefault();

private:
    UserDefault();
    void load();
    /// Opens (creating) the backing file; false (logged) when it cannot.
    bool open();
    void close();
    /// Moves an unreadable file aside so the next flush starts a new one.
    void discardBadFile(const std::string& reason);
    void setValue(const std::string& key, std::string value);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, std::string> values_;
    std::map<std::string, bool> dirty_;  // key -> still present (false = deleted)
};

}  // namespace engine
