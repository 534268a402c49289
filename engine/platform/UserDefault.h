// The persistent key-value store: booleans, 32-bit integers and strings by
// key. Writes stay in memory until `flush`, which stores them in one SQLite
// transaction: a crash or a kill during a flush leaves either the old or
// the new contents, never a torn file. A flush that fails (the file held by
// another program, a read-only folder) keeps its changes pending; the next
// flush writes them.
//
// A file that cannot be read for a passing reason (locked or busy in
// another process, an I/O error, no file handle left) is never written
// over: the open is retried, and until one read has succeeded every flush
// is refused (logged) and the changes stay pending. The first flush that
// manages to read the file keeps the saved values and drops the changes
// made before, since they were built on defaults, not on the save.
//
// A database that is not this store (no `kv` table, or other tables beside
// it) is never written: every flush is refused and the file is left as it
// was. So is an SQLite file with no tables at all: the store's first write
// makes its table, so such a file is another program's new database. An
// empty file (zero bytes, as a stop between making the file and its table
// leaves it) becomes the store.
//
// A damaged file (not a database, a damaged page or index, or a `kv` table
// of other columns) is salvaged: every row that can still be read goes into
// a fresh store beside it, the damaged file is kept under a dated name
// ("<file>.bad-YYYYMMDD-HHMMSS", a hard link or a copy), and the fresh
// store then replaces it in one rename, so that the path never lacks a
// store.
#pragma once

#include <cstddef>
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
    /// A store file moved aside: the file, its new name, the tag ("bad"
    /// for a damaged file, or the caller's), and for a damaged file why it
    /// could not be read and how many rows were kept in the fresh store.
    /// A file that `moveStoreFileAside` could not keep under another name
    /// has no new name; `reason` then says what became of it.
    struct Aside {
        std::string file;
        std::string aside;
        std::string tag;
        std::string reason;
        size_t kept = 0;
    };
    /// Told each time a store file is moved aside, or could not be, so that
    /// a program can tell its user; empty to stop.
    using AsideListener = std::function<void(const Aside& aside)>;
    static void setAsideListener(AsideListener listener);
    /// Told the file and the error when a flush fails after the store was
    /// last written (or since it was opened); not again until a flush has
    /// worked. The changes stay pending. Empty to stop.
    using FlushFailureListener = std::function<void(const std::string& file, const std::string& error)>;
    static void setFlushFailureListener(FlushFailureListener listener);

    /// What a file is, as far as the store is concerned; read without
    /// changing it and without blocking on a FIFO.
    enum class FileKind {
        Missing,     // nothing there: a new store is made
        Empty,       // an empty file (zero bytes): becomes the store
        Store,       // this store (damage is repaired when it is opened)
        Damaged,     // an SQLite file, or one holding this store's table, whose tables cannot be read
        Foreign,     // a database with other tables, or none: never written
        NotStore,    // not a database at all
        Busy,        // another program holds it
        NoAccess,    // the permissions keep this user from reading or writing it
        NotRegular,  // a folder, a FIFO, a device or a socket
        Unreadable,  // another reason it cannot be read
    };
    struct FileCheck {
        FileKind kind = FileKind::Missing;
        /// The cause (SQLite's or the system's text; for Foreign the tables
        /// it holds; for NotRegular what it is).
        std::string detail;
        /// For NoAccess, the system's error (EACCES, EPERM, EROFS).
        int error = 0;
    };
    /// Without `writing`, a file this user may only read is not NoAccess.
    static FileCheck inspectFile(const std::string& path, int busyTimeoutMs, bool writing = true);
    /// Reads a file as this store's without changing it: `Store` with its
    /// rows (key -> value) only when `inspectFile` (not `writing`) finds a
    /// store, its integrity check passes, `kv` is the store's table and no
    /// key or value is NULL. Else what it is and why (a failed check, a
    /// NULL, the table: `Damaged`), and no rows.
    static FileCheck readStoreFile(const std::string& path, int busyTimeoutMs,
                                   std::map<std::string, std::string>* rows);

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
    /// Changes that no flush has written yet.
    bool hasPendingChanges() const { return !dirty_.empty(); }
    /// Deletes the backing file and forgets every value.
    void deleteStoreFile();
    /// Moves the backing file aside under "<file>.<tag>-YYYYMMDD-HHMMSS"
    /// (UTC) beside it and forgets every value; the next flush starts a new
    /// file. A name too long to take the suffix within the folder's limit
    /// is cut first. When the file cannot be renamed it is kept as a link or
    /// a copy under that name and then removed; when it cannot be kept, it
    /// is removed all the same. Returns the name it is kept under, or empty
    /// when there was no file or it could not be kept. The aside listener is
    /// told what became of it. A file that was never read is left where it
    /// is (logged).
    std::string moveStoreFileAside(const std::string& tag);

    ~UserDefault();

private:
    using Rows = std::map<std::string, std::string>;

    UserDefault();
    /// Reads the file into `values_`, retrying a passing failure up to
    /// `attempts` times; a damaged file is salvaged.
    void load(int attempts, int busyTimeoutMs);
    /// One read of the file; leaves `db_` open. SQLITE_OK or the failure's
    /// code, with its text in `error`; `foreign` set for a database that is
    /// not a store.
    int readFile(int busyTimeoutMs, Rows* rows, std::string* error, bool* foreign);
    /// Opens (creating) the backing file; false (logged) when it cannot.
    bool open();
    void close();
    /// Keeps the readable rows of a damaged file in a fresh one and moves
    /// the damaged one aside.
    void replaceDamagedFile(const std::string& reason);
    /// A free dated name beside the file that fits the folder's limit.
    std::string asideName(const std::string& tag) const;
    /// Renames the file to a free dated name beside it; empty on failure
    /// (the system's reason in `error`).
    std::string renameAside(const std::string& tag, std::string* error = nullptr);
    /// Keeps the file under a free dated name as well (a hard link, else a
    /// copy), its journal moved beside that name; empty on failure.
    std::string keepCopyAside(const std::string& tag, std::string* error = nullptr);
    /// Tells the aside listener, if any.
    static void tellAside(const Aside& aside);
    /// A flush that failed: logged, and told once per stretch of failures.
    void flushFailed(const std::string& error);
    void setValue(const std::string& key, std::string value);

    std::string path_;
    sqlite3* db_ = nullptr;
    bool loaded_ = false;
    bool foreign_ = false;       // the file is another program's database
    bool flushFailing_ = false;  // the last flush failed and was told
    Rows values_;
    std::map<std::string, bool> dirty_;  // key -> still present (false = deleted)
};

}  // namespace engine
