#include "engine/platform/UserDefault.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

const char* const kFileName = "UserDefault.sqlite";
// Files SQLite keeps next to the store while a transaction is open.
const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};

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

std::string resolvePath() {
    const Paths& p = paths();
    if (!p.explicitPath.empty()) return p.explicitPath;
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The content is unusable (not a database, damaged, or not our table) as
// opposed to temporarily unreachable (locked, out of disk, no permission).
bool isBadContent(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH;
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

}  // namespace

UserDefault::UserDefault() : path_(resolvePath()) { load(); }

UserDefault::~UserDefault() { close(); }

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new UserDefault());
    return slot.get();
}

void UserDefault::destroyInstance() { instanceSlot().reset(); }

void UserDefault::setFilePath(const std::string& path) { paths().explicitPath = path; }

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
        sqlite3_busy_timeout(db_, 2000);
        // A rollback journal with full sync: a kill at any point of a flush
        // leaves the file as it was before or after that flush.
        rc = exec(db_, "PRAGMA journal_mode=DELETE");
        if (rc == SQLITE_OK) rc = exec(db_, "PRAGMA synchronous=FULL");
        if (rc == SQLITE_OK) rc = exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)");
    }
    if (rc != SQLITE_OK) {
        log("UserDefault: cannot open store %s: %s", path_.c_str(), db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        close();
        return false;
    }
    return true;
}

void UserDefault::discardBadFile(const std::string& reason) {
    log("UserDefault: store %s is not readable (%s); starting empty, the file is replaced at the next flush",
        path_.c_str(), reason.c_str());
    close();
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".bad", ec);
    if (ec) std::filesystem::remove(path_, ec);
    for (const char* side : kSideFiles) std::filesystem::remove(path_ + side, ec);
}

void UserDefault::load() {
    values_.clear();
    dirty_.clear();
    if (!fileExists(path_)) return;

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    std::string error;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, 2000);
        rc = exec(db_, "PRAGMA journal_mode=DELETE");
        if (rc == SQLITE_OK) rc = exec(db_, "PRAGMA synchronous=FULL");
    }
    // quick_check walks every page, so a file cut short is caught here and
    // not half-read.
    sqlite3_stmt* stmt = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(stmt, 0) : nullptr;
        if (rc == SQLITE_ROW && text && std::string(reinterpret_cast<const char*>(text)) == "ok") {
            rc = SQLITE_OK;
        } else if (rc == SQLITE_ROW) {
            error = text ? reinterpret_cast<const char*>(text) : "damaged";
            rc = SQLITE_CORRUPT;
        }
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    if (rc == SQLITE_OK) rc = exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)");
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (!key) continue;
            const char* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            values_[std::string(key, sqlite3_column_bytes(stmt, 0))] =
                value ? std::string(value, sqlite3_column_bytes(stmt, 1)) : std::string();
        }
        sqlite3_finalize(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) return;

    if (error.empty()) error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    values_.clear();
    if (isBadContent(rc)) {
        discardBadFile(error);
    } else {
        log("UserDefault: cannot read store %s (%s); starting empty", path_.c_str(), error.c_str());
        close();
    }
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

bool UserDefault::flush() {
    if (dirty_.empty()) return true;
    if (!open()) return false;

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
        log("UserDefault: flush of %s failed: %s", path_.c_str(), sqlite3_errmsg(db_));
        exec(db_, "ROLLBACK");
        return false;
    }
    dirty_.clear();
    return true;
}

void UserDefault::deleteStoreFile() {
    close();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    for (const char* side : kSideFiles) std::filesystem::remove(path_ + side, ec);
    values_.clear();
    dirty_.clear();
}

}  // namespace engine
