#include "engine/platform/UserDefault.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

using Rows = std::map<std::string, std::string>;

const char* const kFileName = "UserDefault.sqlite";
// Files SQLite keeps next to the store while a transaction is open.
const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};
const char* const kCreateTable = "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)";
// How the table reads in the file's schema; found even in a file whose
// first page SQLite can no longer read.
const char* const kTableText = "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT)";
const char* const kTableIndex = "sqlite_autoindex_kv_1";
const char kSqliteMagic[] = "SQLite format 3";  // and its NUL: the file's first 16 bytes
// The largest page size: the schema text lies in the first page.
constexpr size_t kFirstPageMax = 65536;
// Where a damaged file's fresh copy is written before it takes the file's place.
const char* const kFreshSuffix = ".fresh";
// Seeks past one damaged stretch of rows: gaps of 1, 2, 4 ... rowids.
constexpr int kSalvageProbes = 62;
// Damaged stretches skipped before the salvage gives up.
constexpr int kSalvageStretches = 10000;

struct Paths {
    std::string explicitPath;  // set by setFilePath; empty = default
    std::string reported;      // what getFilePath hands out
};

Paths& paths() {
    static Paths p;
    return p;
}

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

UserDefault::AsideListener& asideListener() {
    static UserDefault::AsideListener listener;
    return listener;
}

UserDefault::FlushFailureListener& flushFailureListener() {
    static UserDefault::FlushFailureListener listener;
    return listener;
}

std::string resolvePath() {
    const Paths& p = paths();
    if (!p.explicitPath.empty()) return p.explicitPath;
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

enum class FileState { Missing, Present, Unknown };

const char* fileTypeName(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::fifo:
            return "a FIFO";
        case std::filesystem::file_type::socket:
            return "a socket";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            return "a device";
        default:
            return "not a regular file";
    }
}

// Unknown (a stat that failed for another reason than absence) must not
// pass for Missing: a store that thinks it is new writes over the file. Nor
// is anything but a regular file opened: a read of a FIFO would wait for
// ever.
FileState fileState(const std::string& path, std::string* error) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return FileState::Missing;
    if (ec) {
        *error = ec.message();
        return FileState::Unknown;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        *error = std::string("it is ") + fileTypeName(status.type());
        return FileState::Unknown;
    }
    return FileState::Present;
}

// What the schema of a readable database says of it.
struct Schema {
    // No `kv` table, or other objects beside it. A database with no tables
    // at all is foreign too: the store's first write to a file makes its
    // table, so only a file without a page (zero bytes, as a stop between
    // making the file and its table leaves it) is a store not yet begun.
    bool foreign = false;
    bool empty = false;  // no page yet
    std::string tables;  // the names of its tables, for a message
};

int readSchema(sqlite3* db, Schema* schema) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool table = false;
    bool others = false;
    bool any = false;
    std::string names;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        any = true;
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const std::string typeText = type ? type : "";
        const std::string nameText = name ? name : "";
        if (typeText == "table" && nameText == "kv") {
            table = true;
        } else if (!(typeText == "index" && nameText == kTableIndex)) {
            others = true;
        }
        if (typeText == "table" || typeText == "view") names += (names.empty() ? "" : ", ") + nameText;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    int64_t pages = 1;
    if (!any) {
        rc = sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) pages = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_ROW) return rc;
    }
    schema->empty = pages == 0;
    schema->foreign = !schema->empty && (!table || others);
    schema->tables = names.empty() ? "no tables" : names;
    return SQLITE_OK;
}

// The content is unusable (not a database, damaged, or not our table) as
// opposed to temporarily unreachable (locked, busy, I/O, no handle, no memory).
bool isBadContent(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH || primary == SQLITE_FORMAT;
}

bool isPassing(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

// A check's report on one line, without the name of the database it is in.
std::string oneLine(std::string text) {
    const std::string where = "*** in database main ***\n";
    if (text.rfind(where, 0) == 0) text.erase(0, where.size());
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string columnText(sqlite3_stmt* stmt, int column) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// integrity_check walks every page and every index entry, so a file cut
// short is caught here and not half-read, and so is an index that no longer
// matches its table (writes through it would store keys twice). The store is
// small; the check costs little.
int checkIntegrity(sqlite3* db, std::string* error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    const std::string text = rc == SQLITE_ROW ? columnText(stmt, 0) : std::string();
    if (rc == SQLITE_ROW && text == "ok") {
        rc = SQLITE_OK;
    } else if (rc == SQLITE_ROW) {
        *error = text.empty() ? "damaged" : oneLine(text);
        rc = SQLITE_CORRUPT;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// SQLITE_SCHEMA (with the reason) unless `kv` is the store's two-column table.
int checkTable(sqlite3* db, std::string* error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = 'kv'", -1, &stmt, nullptr);
    std::string type;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) type = columnText(stmt, 0);
        sqlite3_finalize(stmt);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) return rc;
    if (type != "table") {
        *error = type.empty() ? "there is no kv table" : "kv is a " + type + ", not a table";
        return SQLITE_SCHEMA;
    }
    // Exactly the columns key (the primary key) and value, in this order.
    rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('kv')", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    std::string columns;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        columns += columnText(stmt, 0) + ":" + std::to_string(sqlite3_column_int(stmt, 1)) + " ";
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    if (columns != "key:1 value:0 ") {
        *error = "the kv table has other columns (" + columns + ")";
        return SQLITE_SCHEMA;
    }
    return SQLITE_OK;
}

// Every row of `kv`. The store never writes a NULL; its own file reads a
// NULL key as no row and a NULL value as empty, and `strict` refuses both
// (SQLITE_MISMATCH, with the key).
int readRows(sqlite3* db, bool strict, Rows* rows, std::string* error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const bool nullKey = sqlite3_column_type(stmt, 0) == SQLITE_NULL;
        if (strict && (nullKey || sqlite3_column_type(stmt, 1) == SQLITE_NULL)) {
            *error = nullKey ? "a key is NULL" : "the value of " + columnText(stmt, 0) + " is NULL";
            rc = SQLITE_MISMATCH;
            break;
        }
        if (!nullKey) (*rows)[columnText(stmt, 0)] = columnText(stmt, 1);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void removeSideFiles(const std::string& path) {
    std::error_code ec;
    for (const char* side : kSideFiles) std::filesystem::remove(path + side, ec);
}

// Makes a file's contents, or a folder's entries, durable.
void syncPath(const std::string& path, bool folder) {
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The longest file name the folder takes, in bytes.
size_t nameLimit(const std::string& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : NAME_MAX;
}

// The first bytes of `name`, at most `size`, not ending inside a UTF-8 character.
std::string cutName(const std::string& name, size_t size) {
    if (name.size() <= size) return name;
    while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80) --size;
    return name.substr(0, size);
}

// The longest of the side files' suffixes.
size_t sideSuffixMax() {
    size_t longest = 0;
    for (const char* side : kSideFiles) longest = std::max(longest, std::strlen(side));
    return longest;
}

std::string utcStamp() {
    time_t seconds = static_cast<time_t>(Clock::secondsSince1970());
    struct tm parts {};
    if (!gmtime_r(&seconds, &parts)) return "00000000-000000";
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                  parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

// --- salvage of a damaged file ------------------------------------------------

// Reads rows with rowid >= from until the end or an error; `last` is the
// rowid of the last row read. SQLITE_DONE at the end.
int scanFrom(sqlite3* db, int64_t from, Rows* rows, int64_t* last, bool* any) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT rowid, key, value FROM kv WHERE rowid >= ?1", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_int64(stmt, 1, from);
    *any = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        *last = sqlite3_column_int64(stmt, 0);
        *any = true;
        if (sqlite3_column_type(stmt, 1) == SQLITE_NULL) continue;
        (*rows)[columnText(stmt, 1)] = columnText(stmt, 2);
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Whether a read that starts at rowid `from` gets past its first step.
int probe(sqlite3* db, int64_t from) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT rowid FROM kv WHERE rowid >= ?1", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_int64(stmt, 1, from);
    rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc;
}

bool probeReads(int rc) { return rc == SQLITE_ROW || rc == SQLITE_DONE; }

int64_t addClamped(int64_t a, int64_t b) { return a > INT64_MAX - b ? INT64_MAX : a + b; }

// Every row of `kv` that can still be read. A damaged page stops a plain
// scan; the rows after it are reached by seeking the rowid past it (gaps
// doubling until a seek reads, then halving back to the first rowid that
// reads), so one bad page costs only the rows it held.
Rows salvageRows(sqlite3* db) {
    Rows rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &stmt, nullptr) == SQLITE_OK) {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) != SQLITE_NULL) rows[columnText(stmt, 0)] = columnText(stmt, 1);
        }
        sqlite3_finalize(stmt);
        if (rc == SQLITE_DONE) return rows;
    }
    int64_t from = INT64_MIN;
    for (int stretch = 0; stretch < kSalvageStretches; ++stretch) {
        int64_t last = from;
        bool any = false;
        int rc = scanFrom(db, from, &rows, &last, &any);
        if (rc == SQLITE_DONE || (!isBadContent(rc) && (rc & 0xff) != SQLITE_IOERR)) break;
        const int64_t base = any ? addClamped(last, 1) : from;
        int64_t failed = base;
        int64_t reads = INT64_MIN;
        int64_t gap = 1;
        for (int i = 0; i < kSalvageProbes && failed < INT64_MAX; ++i, gap *= 2) {
            const int64_t at = addClamped(base, gap);
            if (probeReads(probe(db, at))) {
                reads = at;
                break;
            }
            failed = at;
        }
        if (reads == INT64_MIN) break;
        while (reads - failed > 1) {
            const int64_t mid = failed + (reads - failed) / 2;
            if (probeReads(probe(db, mid))) {
                reads = mid;
            } else {
                failed = mid;
            }
        }
        from = reads;
    }
    return rows;
}

// A new store file holding exactly `rows`.
bool writeStoreFile(const std::string& path, const Rows& rows, std::string* error) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    removeSideFiles(path);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = exec(db, "PRAGMA journal_mode=DELETE");
    if (rc == SQLITE_OK) rc = exec(db, "PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK) rc = exec(db, kCreateTable);
    if (rc == SQLITE_OK) rc = exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* put = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "INSERT INTO kv(key, value) VALUES(?, ?)", -1, &put, nullptr);
    for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) {
        sqlite3_reset(put);
        sqlite3_bind_text(put, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(put, 2, it->second.data(), static_cast<int>(it->second.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(put);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(put);
    if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
    if (rc != SQLITE_OK) *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        std::filesystem::remove(path, ec);
        removeSideFiles(path);
    }
    return rc == SQLITE_OK;
}

}  // namespace

UserDefault::UserDefault() : path_(resolvePath()) { load(READ_ATTEMPTS, BUSY_TIMEOUT_MS); }

UserDefault::~UserDefault() { close(); }

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new UserDefault());
    return slot.get();
}

void UserDefault::destroyInstance() { instanceSlot().reset(); }

void UserDefault::setFilePath(const std::string& path) { paths().explicitPath = path; }

void UserDefault::setAsideListener(AsideListener listener) { asideListener() = std::move(listener); }

void UserDefault::setFlushFailureListener(FlushFailureListener listener) {
    flushFailureListener() = std::move(listener);
}

UserDefault::FileCheck UserDefault::inspectFile(const std::string& path, int busyTimeoutMs, bool writing) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return {FileKind::Missing, {}};
    if (ec) {
        const bool denied = ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted;
        return {denied ? FileKind::NoAccess : FileKind::Unreadable, ec.message()};
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return {FileKind::NotRegular, fileTypeName(status.type())};
    }
    // Never blocks: a FIFO put there after the look above opens at once.
    auto denied = [](int error) { return error == EACCES || error == EPERM || error == EROFS; };
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (denied(error)) return {FileKind::NoAccess, "this user may not read it", error};
        return {FileKind::Unreadable, std::string("it cannot be read: ") + std::strerror(error)};
    }
    std::string head(kFirstPageMax, '\0');
    ssize_t got = 0;
    size_t size = 0;
    while (size < head.size() && (got = ::read(fd, head.data() + size, head.size() - size)) > 0) size += got;
    const int readError = got < 0 ? errno : 0;
    ::close(fd);
    if (readError != 0) return {FileKind::Unreadable, std::string("it cannot be read: ") + std::strerror(readError)};
    head.resize(size);
    const int wfd = writing ? ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC) : -2;
    if (wfd == -1) {
        const int error = errno;
        if (error == EPERM) return {FileKind::NoAccess, "it is append-only or immutable", error};
        if (error == EROFS) return {FileKind::NoAccess, "it is on a read-only file system", error};
        if (denied(error)) return {FileKind::NoAccess, "this user may not write it", error};
        return {FileKind::Unreadable, std::string("it cannot be written: ") + std::strerror(error)};
    }
    if (wfd >= 0) ::close(wfd);
    if (head.empty()) return {FileKind::Empty, {}};
    const bool sqlite = head.compare(0, sizeof kSqliteMagic, std::string(kSqliteMagic, sizeof kSqliteMagic)) == 0;
    const bool ours = head.find(kTableText) != std::string::npos;
    if (!sqlite && !ours) return {FileKind::NotStore, "it is not an SQLite database"};

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db, busyTimeoutMs);
    Schema schema;
    if (rc == SQLITE_OK) rc = readSchema(db, &schema);
    const std::string error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    const int primary = rc & 0xff;
    if (rc == SQLITE_OK) {
        if (schema.foreign) return {FileKind::Foreign, schema.tables};
        return {FileKind::Store, {}};
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return {FileKind::Busy, error};
    // A journal left by a kill is played back when the store opens the file.
    if (primary == SQLITE_READONLY) return {FileKind::Store, {}};
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_NOMEM) {
        return {FileKind::Unreadable, error};
    }
    return {FileKind::Damaged, error};
}

UserDefault::FileCheck UserDefault::readStoreFile(const std::string& path, int busyTimeoutMs, Rows* rows) {
    rows->clear();
    const FileCheck check = inspectFile(path, busyTimeoutMs, false);
    if (check.kind != FileKind::Store) return check;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db, busyTimeoutMs);
    std::string error;
    if (rc == SQLITE_OK) rc = checkIntegrity(db, &error);
    if (rc == SQLITE_OK) rc = checkTable(db, &error);
    if (rc == SQLITE_OK) rc = readRows(db, true, rows, &error);
    if (rc != SQLITE_OK && error.empty()) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    if (rc == SQLITE_OK) return check;
    rows->clear();
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return {FileKind::Busy, error};
    if (isBadContent(rc)) return {FileKind::Damaged, error};
    return {FileKind::Unreadable, error};
}

const std::string& UserDefault::getFilePath() {
    Paths& p = paths();
    p.reported = instanceSlot() ? instanceSlot()->path_ : resolvePath();
    return p.reported;
}

void UserDefault::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool UserDefault::open() {
    if (db_) return true;
    std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) FileUtils::getInstance()->createDirectory(parent.string());
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
        // A rollback journal with full sync: a kill at any point of a flush
        // leaves the file as it was before or after that flush.
        rc = exec(db_, "PRAGMA journal_mode=DELETE");
        if (rc == SQLITE_OK) rc = exec(db_, "PRAGMA synchronous=FULL");
        if (rc == SQLITE_OK) rc = exec(db_, kCreateTable);
    }
    if (rc != SQLITE_OK) {
        log("UserDefault: cannot open store %s: %s", path_.c_str(), db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        close();
        return false;
    }
    return true;
}

int UserDefault::readFile(int busyTimeoutMs, Rows* rows, std::string* error, bool* foreign) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db_, busyTimeoutMs);
    // Whose database it is comes first: another program's is not changed,
    // not even by a pragma.
    Schema schema;
    if (rc == SQLITE_OK) rc = readSchema(db_, &schema);
    if (rc == SQLITE_OK && schema.foreign) {
        *foreign = true;
        *error = "it holds " + schema.tables;
        return rc;
    }
    if (rc == SQLITE_OK) rc = exec(db_, "PRAGMA journal_mode=DELETE");
    if (rc == SQLITE_OK) rc = exec(db_, "PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK) rc = checkIntegrity(db_, error);
    // A file without a page becomes the store: it gets the table now.
    if (rc == SQLITE_OK && schema.empty) rc = exec(db_, kCreateTable);
    if (rc == SQLITE_OK) rc = checkTable(db_, error);
    if (rc == SQLITE_OK) rc = readRows(db_, false, rows, error);
    if (rc != SQLITE_OK && error->empty()) *error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return rc;
}

void UserDefault::load(int attempts, int busyTimeoutMs) {
    for (int attempt = 1;; ++attempt) {
        std::string error;
        const FileState state = fileState(path_, &error);
        if (state == FileState::Missing) {
            values_.clear();
            loaded_ = true;
            return;
        }
        Rows rows;
        int rc = SQLITE_CANTOPEN;
        bool foreign = false;
        if (state == FileState::Present) rc = readFile(busyTimeoutMs, &rows, &error, &foreign);
        if (rc == SQLITE_OK && foreign) {
            close();
            foreign_ = true;
            log("UserDefault: %s is not a store (%s); it is left as it is and nothing is written to it", path_.c_str(),
                error.c_str());
            return;
        }
        if (rc == SQLITE_OK) {
            values_ = std::move(rows);
            loaded_ = true;
            return;
        }
        if (isBadContent(rc)) {
            replaceDamagedFile(error);
            return;
        }
        close();
        if (attempt >= attempts) {
            log("UserDefault: cannot read store %s (%s); its values are not known, changes are kept pending and no "
                "flush writes over it until a read succeeds",
                path_.c_str(), error.c_str());
            return;
        }
        // A lock was already waited for by the busy timeout.
        if (!isPassing(rc)) std::this_thread::sleep_for(std::chrono::milliseconds(RETRY_PAUSE_MS));
    }
}

std::string UserDefault::asideName(const std::string& tag) const {
    const std::string name = std::filesystem::path(path_).filename().string();
    const std::string folder = path_.substr(0, path_.size() - name.size());
    const std::string suffix = "." + tag + "-" + utcStamp();
    // A name too long to take the suffix (and a journal's after it) within
    // the folder's limit is cut, so that the file can still be kept beside it.
    const size_t limit = nameLimit(folderOf(path_));
    std::string aside;
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        const std::string tail = n == 1 ? suffix : suffix + "-" + std::to_string(n);
        std::string stem = name;
        if (name.size() + tail.size() + sideSuffixMax() > limit && tail.size() + sideSuffixMax() < limit) {
            stem = cutName(name, limit - tail.size() - sideSuffixMax());
            if (stem.empty()) stem = name;
        }
        aside = folder + stem + tail;
        if (!std::filesystem::exists(aside, ec)) break;
    }
    return aside;
}

std::string UserDefault::renameAside(const std::string& tag, std::string* error) {
    const std::string aside = asideName(tag);
    std::error_code ec;
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        log("UserDefault: cannot move %s aside: %s", path_.c_str(), ec.message().c_str());
        if (error) *error = ec.message();
        return {};
    }
    // A journal left beside the store belongs to the old file: were it kept,
    // SQLite would play it back into the next one.
    removeSideFiles(path_);
    return aside;
}

std::string UserDefault::keepCopyAside(const std::string& tag, std::string* error) {
    const std::string aside = asideName(tag);
    std::error_code ec;
    std::filesystem::create_hard_link(path_, aside, ec);
    if (ec) {
        const std::string linkError = ec.message();
        ec.clear();
        std::filesystem::copy_file(path_, aside, ec);
        if (ec) {
            log("UserDefault: cannot keep a copy of %s (link: %s; copy: %s)", path_.c_str(), linkError.c_str(),
                ec.message().c_str());
            if (error) *error = ec.message();
            std::filesystem::remove(aside, ec);
            return {};
        }
        syncPath(aside, false);
    }
    // A journal beside the damaged file is its own: it goes with the copy,
    // else SQLite would play it back into the fresh store.
    for (const char* side : kSideFiles) {
        if (!std::filesystem::exists(path_ + side, ec)) continue;
        std::filesystem::rename(path_ + side, aside + side, ec);
        if (ec) std::filesystem::remove(path_ + side, ec);
    }
    syncPath(folderOf(path_), true);
    return aside;
}

void UserDefault::replaceDamagedFile(const std::string& reason) {
    Rows rows = db_ ? salvageRows(db_) : Rows();
    close();
    const std::string fresh = path_ + kFreshSuffix;
    std::string error;
    const bool written = writeStoreFile(fresh, rows, &error);
    // The path never lacks a store: the damaged file is kept under its own
    // name first, then the fresh copy takes its place in one rename. A kill
    // at any point leaves the damaged file or the fresh one at the path.
    std::string aside;
    bool replaced = false;
    std::error_code ec;
    if (written) {
        aside = keepCopyAside("bad");
        if (!aside.empty()) {
            std::filesystem::rename(fresh, path_, ec);
            replaced = !ec;
            if (ec) error = ec.message();
            syncPath(folderOf(path_), true);
        }
        if (!replaced) std::filesystem::remove(fresh, ec);
    } else {
        // No fresh file: the damaged one is moved aside, and the next flush
        // makes a new file from the rows kept in memory.
        aside = renameAside("bad");
    }
    values_ = std::move(rows);
    dirty_.clear();
    loaded_ = true;
    // The rows are written by the next flush instead.
    if (!replaced) {
        for (const auto& [key, value] : values_) dirty_[key] = true;
    }
    log("UserDefault: store %s is not readable (%s); kept %zu rows in a fresh store%s; the old file is %s",
        path_.c_str(), reason.c_str(), values_.size(),
        replaced ? "" : (" (written at the next flush: " + error + ")").c_str(),
        aside.empty() ? "left in place" : ("now " + aside).c_str());
    if (aside.empty()) return;
    tellAside(Aside{path_, aside, "bad", reason, values_.size()});
}

void UserDefault::tellAside(const Aside& aside) {
    if (const AsideListener& listener = asideListener()) listener(aside);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->second == "true" || it->second == "1") return true;
    if (it->second == "false" || it->second == "0") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string& s = it->second;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return defaultValue;
    return value;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void UserDefault::setValue(const std::string& key, std::string value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    dirty_[key] = true;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { setValue(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const std::string& key, int value) { setValue(key, std::to_string(value)); }

void UserDefault::setStringForKey(const std::string& key, const std::string& value) { setValue(key, value); }

void UserDefault::deleteValueForKey(const std::string& key) {
    if (values_.erase(key)) dirty_[key] = false;
}

bool UserDefault::hasKey(const std::string& key) { return values_.count(key) != 0; }

void UserDefault::flushFailed(const std::string& error) {
    if (flushFailing_) return;
    flushFailing_ = true;
    // SQLite calls a folder it cannot make its journal in a read-only database.
    const std::string folder = folderOf(path_);
    const std::string cause =
        ::access(folder.c_str(), W_OK | X_OK) != 0 ? error + "; the folder " + folder + " cannot be written" : error;
    if (const FlushFailureListener& listener = flushFailureListener()) listener(path_, cause);
}

bool UserDefault::flush() {
    if (foreign_) {
        log("UserDefault: flush of %s refused: the file is not a store; %zu changes stay pending", path_.c_str(),
            dirty_.size());
        flushFailed("it is a database of another program");
        return false;
    }
    if (!loaded_) {
        std::string error;
        // Gone meanwhile: nothing left to write over, the changes go to a new file.
        if (fileState(path_, &error) == FileState::Missing) loaded_ = true;
    }
    if (!loaded_) {
        const size_t pending = dirty_.size();
        load(1, FLUSH_READ_BUSY_TIMEOUT_MS);
        if (!loaded_) {
            log("UserDefault: flush of %s refused: the store could not be read yet; %zu changes stay pending",
                path_.c_str(), pending);
            flushFailed("it could not be read yet");
            return false;
        }
        log("UserDefault: store %s read at last; %zu changes made before it could be read are dropped, the saved "
            "values are kept",
            path_.c_str(), pending);
        dirty_.clear();
        flushFailing_ = false;
        return true;
    }
    if (dirty_.empty()) return true;
    if (!open()) {
        flushFailed("it cannot be opened");
        return false;
    }

    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    int rc = exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?, ?)", -1, &put, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?", -1, &del, nullptr);
    for (auto it = dirty_.begin(); rc == SQLITE_OK && it != dirty_.end(); ++it) {
        sqlite3_stmt* stmt = it->second ? put : del;
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
        if (it->second) {
            const std::string& value = values_[it->first];
            sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        }
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        const std::string error = sqlite3_errmsg(db_);
        log("UserDefault: flush of %s failed: %s; %zu changes stay pending", path_.c_str(), error.c_str(),
            dirty_.size());
        exec(db_, "ROLLBACK");
        // A handle that failed (a folder made read-only, a file made
        // append-only) is opened afresh by the next try.
        close();
        flushFailed(error);
        return false;
    }
    dirty_.clear();
    flushFailing_ = false;
    return true;
}

void UserDefault::deleteStoreFile() {
    if (foreign_) {
        log("UserDefault: %s is not a store, so it is not deleted", path_.c_str());
        values_.clear();
        dirty_.clear();
        return;
    }
    close();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    removeSideFiles(path_);
    values_.clear();
    dirty_.clear();
    loaded_ = true;
}

std::string UserDefault::moveStoreFileAside(const std::string& tag) {
    values_.clear();
    dirty_.clear();
    if (!loaded_) {
        log("UserDefault: %s was never read, so it is left in place", path_.c_str());
        return {};
    }
    close();
    std::string error;
    if (fileState(path_, &error) == FileState::Missing) return {};
    std::string renameError;
    const std::string moved = renameAside(tag, &renameError);
    if (!moved.empty()) {
        log("UserDefault: store %s moved aside as %s", path_.c_str(), moved.c_str());
        tellAside(Aside{path_, moved, tag, {}, 0});
        return moved;
    }
    // Kept as a link or a copy instead; the file itself then goes, so that
    // the next flush starts a new file and not one holding the old values.
    std::string copyError;
    const std::string copy = keepCopyAside(tag, &copyError);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    const bool gone = !ec;
    if (gone) removeSideFiles(path_);
    const std::string why = renameError + (copyError.empty() || copyError == renameError ? "" : "; " + copyError);
    std::string fate;
    if (!copy.empty() && gone) {
        log("UserDefault: store %s could not be moved aside (%s); it is kept as the copy %s", path_.c_str(),
            renameError.c_str(), copy.c_str());
        tellAside(Aside{path_, copy, tag, {}, 0});
        return copy;
    }
    if (!copy.empty()) {
        fate = "a copy is kept as " + copy + ", but the file itself could not be moved aside nor removed (" + why +
               "); it is left where it is";
    } else if (gone) {
        fate = "it could not be kept under another name (" + why + "), so it was removed and a new one was started";
    } else {
        fate = "it could not be kept under another name nor removed (" + why + "); it is left where it is";
    }
    log("UserDefault: store %s: %s", path_.c_str(), fate.c_str());
    tellAside(Aside{path_, {}, tag, fate, 0});
    return copy;
}

}  // namespace engine
