// Holds the exclusive lock of a store file through a second SQLite
// connection, standing for another process using the store (a backup
// tool, a second copy of the game) until `release`.
#pragma once

#include <sqlite3.h>

#include <string>

class StoreLock {
public:
    explicit StoreLock(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        locked_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~StoreLock() { release(); }
    bool locked() const { return locked_; }
    void release() {
        if (db_ == nullptr) return;
        if (locked_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
        locked_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};
