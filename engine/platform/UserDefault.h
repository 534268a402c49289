// The persistent key-value store: booleans, 32-bit integers and strings by
// key. Writes stay in memory until `flush`, which stores them in one SQLite
// transaction: a crash or a kill during a flush leaves either the old or
// the new contents, never a torn file.
//
// A file that cannot be read for a passing reason (locked or busy in
// another process, an I/O error, no file handle left) is never written
// over: the open is retried, and until one read has succeeded every flush
// is refused (logged) and the changes stay pending. The first flush that
// manages to read the file keeps the saved values and drops the changes
// made before, since they were built on defaults, not on the save.
//
// A damaged file (not a database, a damaged page, or a `kv` object that is
// not the expected two-column table) is salvaged: every row that can still
// be read goes into a fresh store, then the damaged file is moved aside
// under a dated name beside it ("<file>.bad-YYYYMMDD-HHMMSS").
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

struct sqlite3;

namespace engine {

class UserDefault {
public:
    /// Reads of the file at start-up before the store gives up for now.
    static constexpr int READ_ATTEMPTS = 3;
    /// How long one read waits for another process's lock (ms).
    static constexpr int BUSY_TIMEOUT_MS = 1000;
    /// Pause between two start-up reads (ms).
    static constexpr int RETRY_PAUSE_MS = 200;
    /// How long the read retried by a flush waits for a lock (ms); short,
    /// since a flush runs inside a frame.
    static constexpr int FLUSH_READ_BUSY_TIMEOUT_MS = 100;

    static UserDefault* getInstance();
    /// Closes the store without flushing (tests, end of run).
    static void destroyInstance();
    /// Where the store lives; takes effect at the next `getInstance`.
    /// Default: writable path + "UserDefault.sqlite".
    static void setFilePath(const std::string& path);
    static const std::string& getFilePath();
    /// Told the file, its new name and the tag ("bad" for a damaged file,
    /// or the caller's) each time a store file is moved aside, so that a
    /// program can tell its user; empty to stop.
    using AsideListener =
        std::function<void(const std::string& file, const std::string& aside, const std::string& tag)>;
    static void setAsideListener(AsideListener listener);

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    bool hasKey(const std::string& key);

    /// Writes pending changes in one transaction; false (logged) on failure
    /// and while the file could not be read yet (a read is tried first).
    bool flush();
    /// True once the file has been read, or when there was none to read.
    bool isLoaded() const { return loaded_; }
    /// Deletes the backing file and forgets every value.
    void deleteStoreFile();
    /// Moves the backing file aside under "<file>.<tag>-YYYYMMDD-HHMMSS"
    /// (UTC) beside it and forgets every value; the next flush starts a new
    /// file. Returns the new name, or empty when there was no file. A file
    /// that was never read is left where it is (logged).
    std::string moveStoreFileAside(const std::string& tag);

    ~UserDefault();

private:
    using Rows = std::map<std::string, std::string>;

    UserDefault();
    /// Reads the file into `values_`, retrying a passing failure up to
    /// `attempts` times; a damaged file is salvaged.
    void load(int attempts, int busyTimeoutMs);
    /// One read of the file; leaves `db_` open. SQLITE_OK or the failure's
    /// code, with its text in `error`.
    int readFile(int busyTimeoutMs, Rows* rows, std::string* error);
    /// False (with the reason) when `kv` is not the two-column table.
    int checkTable(std::string* error);
    /// Opens (creating) the backing file; false (logged) when it cannot.
    bool open();
    void close();
    /// Keeps the readable rows of a damaged file in a fresh one and moves
    /// the damaged one aside.
    void replaceDamagedFile(const std::string& reason);
    /// Renames the file to a free dated name beside it; empty on failure.
    std::string renameAside(const std::string& tag);
    void setValue(const std::string& key, std::string value);

    std::string path_;
    sqlite3* db_ = nullptr;
    bool loaded_ = false;
    Rows values_;
    std::map<std::string, bool> dirty_;  // key -> still present (false = deleted)
};

}  // namespace engine
