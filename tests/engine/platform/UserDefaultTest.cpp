/*
 * Exercises the key-value store against real SQLite files: values go into memory, reach the file
 * at a flush, and are checked by destroying the instance and opening the file again. Around that
 * cycle the tests damage, lock, replace or cut the file, or kill a process at work on it, and
 * check what is kept, what is moved aside and what is refused. The instance, its path, the
 * listeners, the log and the clock are shared by the whole process, so tests must put back what
 * they change. An open instance has already dealt with its file, so tests destroy it before they
 * prepare a new one.
 */
#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "tests/engine/platform/StoreLock.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

// A file that cannot be opened gives an empty string, the same as a file of zero bytes.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The first row of a pragma or query on the file, through its own connection.
std::string firstRow(const std::string& path, const char* sql) {
    // The connection is opened read-only, so the query can neither create a missing file nor
    // repair or alter the one under test. A failed open, a bad statement, no row and a NULL value
    // all come back as an empty string.
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            // The text belongs to the statement and is gone after `sqlite3_finalize`, so it is
            // copied into `text` first.
            const unsigned char* value = sqlite3_column_text(stmt, 0);
            text = value ? reinterpret_cast<const char*>(value) : "";
        }
        sqlite3_finalize(stmt);
    }
    // SQLite normally hands out a handle even when the open fails, so the close stands outside the
    // `if`. Closing a null handle does nothing.
    sqlite3_close(db);
    return text;
}

// Gives each test its own temporary folder and a store that has not been opened yet. The log is
// silenced and emptied so that tests can search it for lines of their own run.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = testing::TempDir() + "userdefault-XXXXXX";
        // `mkdtemp` replaces the X's in place, so it needs the writable buffer, and `tmpl` holds
        // the real folder name afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl + "/";
        // The "store" folder is not made here. A test that flushes without making it relies on the
        // flush to create it.
        path_ = dir_ + "store/save.sqlite";
        UserDefault::destroyInstance();
        UserDefault::setFilePath(path_);
        engine::Log::getInstance()->setEcho(false);
        engine::Log::getInstance()->clear();
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        UserDefault::setFilePath("");
        engine::Log::getInstance()->setEcho(true);
        // The overload taking an error code keeps a failed cleanup from throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    /// Closes the store and opens it again from its file.
    UserDefault* reopen() {
        // Destroying the instance does not flush, so changes still pending are lost and the new
        // instance shows what the file holds.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    /// A flushed store big enough to span many pages.
    void writeBigStore() {
        // Stores "key0" to "key1999", each with the same 40-byte value, so a reader can tell a
        // damaged value from a missing row. A failed assertion returns from this helper only, not
        // from the test that called it.
        UserDefault* ud = UserDefault::getInstance();
        for (int i = 0; i < 2000; ++i) ud->setStringForKey("key" + std::to_string(i), std::string(40, 'v'));
        ASSERT_TRUE(ud->flush());
        UserDefault::destroyInstance();
    }

    /// Files moved aside beside the store under "<file>.<tag>-<date>".
    std::vector<std::string> asideFiles(const std::string& tag) const {
        // For the tag "bad" the prefix is "save.sqlite.bad-", and `rfind` from position 0 matches
        // only at the start of a name. A missing folder sets `ec` and gives an empty list.
        std::vector<std::string> found;
        const std::string prefix = fs::path(path_).filename().string() + "." + tag + "-";
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path(), ec)) {
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().string());
        }
        return found;
    }

    std::string dir_;
    std::string path_;
};

TEST_F(UserDefaultTest, ValuesSurviveAFreshInstanceOnlyAfterFlush) {
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_EQ(UserDefault::getFilePath(), path_);
    ud->setBoolForKey("sound", true);
    ud->setBoolForKey("music", false);
    ud->setIntegerForKey("min", INT_MIN);
    ud->setIntegerForKey("max", INT_MAX);
    ud->setIntegerForKey("zero", 0);
    ud->setStringForKey("name", "Ünïcode \"quoted\" 'single'; DROP TABLE kv;");
    ud->setStringForKey("empty", "");
    // The length is passed because a conversion from the bare literal would stop at the NUL and
    // store "a".
    ud->setStringForKey("nul", std::string("a\0b", 3));
    ud->setStringForKey("gone", "x");
    ASSERT_TRUE(ud->flush());
    // The first flush has already written "gone", so the second one must remove a row from the
    // file and not just forget a pending value.
    ud->deleteValueForKey("gone");
    ud->setIntegerForKey("unflushed", 5);
    EXPECT_TRUE(ud->flush());
    ud->setIntegerForKey("lost", 9);  // never flushed

    ud = reopen();
    // The defaults passed here differ from the stored values, so a key that was lost on the way
    // cannot pass as one that was read.
    EXPECT_TRUE(ud->getBoolForKey("sound", false));
    EXPECT_FALSE(ud->getBoolForKey("music", true));
    EXPECT_EQ(ud->getIntegerForKey("min", 1), INT_MIN);
    EXPECT_EQ(ud->getIntegerForKey("max", 1), INT_MAX);
    EXPECT_EQ(ud->getIntegerForKey("zero", 1), 0);
    EXPECT_EQ(ud->getStringForKey("name"), "Ünïcode \"quoted\" 'single'; DROP TABLE kv;");
    EXPECT_TRUE(ud->hasKey("empty"));
    EXPECT_EQ(ud->getStringForKey("empty", "default"), "");
    EXPECT_EQ(ud->getStringForKey("nul"), std::string("a\0b", 3));
    EXPECT_FALSE(ud->hasKey("gone"));
    EXPECT_EQ(ud->getIntegerForKey("unflushed"), 5);
    EXPECT_FALSE(ud->hasKey("lost"));
    EXPECT_FALSE(engine::Log::getInstance()->contains("UserDefault"));
}

TEST_F(UserDefaultTest, DefaultsForMissingAndUnparsableValues) {
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_FALSE(ud->hasKey("k"));
    EXPECT_TRUE(ud->getBoolForKey("k", true));
    EXPECT_EQ(ud->getIntegerForKey("k", 7), 7);
    EXPECT_EQ(ud->getStringForKey("k", "d"), "d");
    EXPECT_FALSE(fs::exists(path_)) << "reading alone creates no file";

    // An integer is accepted only when the whole text is a number that fits an int: "12x", " 12"
    // and "1.5" give the default -3, and so does "-2147483649", one below INT_MIN. The default for
    // bool is true, so "0" and "false" are the rows that show a stored value overriding it.
    const struct {
        const char* stored;
        int expectedInt;
        bool expectedBool;
    } rows[] = {
        {"abc", -3, true},         {"12x", -3, true},         {"", -3, true},     {" 12", -3, true},  {"1.5", -3, true},
        {"99999999999", -3, true}, {"-2147483649", -3, true}, {"42", 42, true},   {"-17", -17, true}, {"1", 1, true},
        {"0", 0, false},           {"false", -3, false},      {"true", -3, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        ud->setStringForKey("k", row.stored);
        EXPECT_EQ(ud->getIntegerForKey("k", -3), row.expectedInt);
        EXPECT_EQ(ud->getBoolForKey("k", true), row.expectedBool);
    }
}

TEST_F(UserDefaultTest, UnreadableFileReadsEmptyAndIsReplacedAtFlush) {
    // The 16 bytes include the closing NUL of the SQLite file header. Without the explicit length
    // the string would end one byte earlier.
    const std::string sqliteHeader("SQLite format 3\0", 16);
    struct Row {
        const char* what;
        bool fromBigStore;
        // The value 2 is a marker for half the file's size, worked out once the store is written.
        // Other values are lengths in bytes.
        std::uintmax_t cutTo;  // for a real store cut short
        std::string content;   // written as the file otherwise
    };
    const Row rows[] = {
        {"text garbage", false, 0, "this is not a database at all, just some text\n"},
        {"binary garbage", false, 0, std::string(5000, '\xA5')},
        {"header then garbage", false, 0, sqliteHeader + std::string(8000, 'z')},
        {"header cut short", false, 0, sqliteHeader.substr(0, 10)},
        {"store cut to half", true, 2, ""},
        {"store cut inside the first page", true, 3000, ""},
        {"store cut to one page", true, 4096, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        UserDefault::destroyInstance();
        // Clearing the folder also removes the file moved aside by the row before, so the count of
        // one below belongs to this row alone.
        fs::remove_all(dir_ + "store");
        engine::Log::getInstance()->clear();
        if (row.fromBigStore) {
            writeBigStore();
            std::uintmax_t size = fs::file_size(path_);
            fs::resize_file(path_, row.cutTo == 2 ? size / 2 : row.cutTo);
        } else {
            fs::create_directories(dir_ + "store");
            std::ofstream(path_, std::ios::binary) << row.content;
        }

        UserDefault* ud = UserDefault::getInstance();
        // Which rows survive a cut depends on where their pages lay, so the loop skips missing
        // keys and checks only that those present have their full value.
        if (row.fromBigStore) {
            // What is left of a store cut short is kept, with its own values.
            for (int i = 0; i < 2000; ++i) {
                const std::string key = "key" + std::to_string(i);
                if (!ud->hasKey(key)) continue;
                ASSERT_EQ(ud->getStringForKey(key), std::string(40, 'v')) << key;
            }
            EXPECT_FALSE(ud->hasKey("key1999")) << "the last rows were in the part cut off";
        } else {
            EXPECT_FALSE(ud->hasKey("key0"));
        }
        EXPECT_EQ(ud->getIntegerForKey("missing", 11), 11);
        EXPECT_TRUE(engine::Log::getInstance()->contains("is not readable")) << "the error is logged";
        EXPECT_EQ(asideFiles("bad").size(), 1u) << "the old file is kept beside the new one";

        ud->setIntegerForKey("after", 3);
        ASSERT_TRUE(ud->flush());
        // A cut store may or may not have kept "key0". Its state is noted so that the reopened
        // store can be held to the same answer, which shows that the flush did not lose a salvaged
        // row.
        const size_t kept = ud->hasKey("key0") ? 1 : 0;
        // The line about the damaged file is still in the log and would make the check after the
        // reopen fail.
        engine::Log::getInstance()->clear();
        ud = reopen();
        EXPECT_EQ(ud->getIntegerForKey("after"), 3);
        EXPECT_EQ(ud->hasKey("key0") ? 1u : 0u, kept);
        EXPECT_FALSE(engine::Log::getInstance()->contains("not readable (")) << "the fresh file reads cleanly";
    }
}

TEST_F(UserDefaultTest, DeleteStoreFileForgetsEverything) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("level", 4);
    ASSERT_TRUE(ud->flush());
    ASSERT_TRUE(fs::exists(path_));
    // This change is pending when the file is deleted. If the delete kept it, the next flush would
    // have something to write and would bring the file back.
    ud->setIntegerForKey("pending", 1);

    ud->deleteStoreFile();
    EXPECT_FALSE(fs::exists(path_));
    // A rollback journal left behind could be played back by SQLite into a new file of the same
    // name.
    EXPECT_FALSE(fs::exists(path_ + "-journal"));
    EXPECT_FALSE(ud->hasKey("level"));
    EXPECT_TRUE(ud->flush()) << "nothing pending after the delete";
    EXPECT_FALSE(fs::exists(path_));

    ud->setIntegerForKey("level", 1);
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("level"), 1);
}

TEST_F(UserDefaultTest, FlushFailureIsReportedAndKeepsChanges) {
    UserDefault::destroyInstance();
    UserDefault::setFilePath(dir_ + "blocker/save.sqlite");
    // A regular file takes the folder's name, so neither the folder nor the store can be created.
    // The temporary stream closes at the end of the statement, with the file on disk before the
    // store is opened.
    std::ofstream(dir_ + "blocker") << "a file where the folder should be";
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("k", 1);
    EXPECT_FALSE(ud->flush());
    EXPECT_TRUE(engine::Log::getInstance()->contains("UserDefault"));
    EXPECT_EQ(ud->getIntegerForKey("k"), 1);

    fs::remove(dir_ + "blocker");
    // No value is set again between the two flushes, so the reopened store can only find the key
    // if the failed flush kept it pending.
    EXPECT_TRUE(ud->flush()) << "the change is still pending";
    EXPECT_EQ(reopen()->getIntegerForKey("k"), 1);
}

// A child process flushes whole batches in a loop and is killed at a random
// moment; the store must then hold one complete batch, and everything
// flushed before the child started. The child reports through a pipe when it
// has loaded ('S') and after each flush ('F'); odd rounds wait for a first
// flush so some batch surely lands, even rounds may kill before it.
TEST_F(UserDefaultTest, KillDuringFlushLeavesOldOrNewBatch) {
    constexpr int kBaseKeys = 50;
    constexpr int kBatchKeys = 2000;
    UserDefault* ud = UserDefault::getInstance();
    for (int i = 0; i < kBaseKeys; ++i) ud->setIntegerForKey("base" + std::to_string(i), i * 3);
    ASSERT_TRUE(ud->flush());
    // An SQLite connection must not be carried across a fork. The parent closes its instance here
    // and at the end of each round, and the child opens its own.
    UserDefault::destroyInstance();

    std::mt19937 rng(std::random_device{}());
    int lastGeneration = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            UserDefault* store = UserDefault::getInstance();
            if (write(pipeFds[1], "S", 1) != 1) _exit(4);
            // Numbering goes on from the last generation in the file, so generations grow from
            // round to round and the parent can compare them with the one it saw before.
            for (int gen = store->getIntegerForKey("gen") + 1;; ++gen) {
                for (int k = 0; k < kBatchKeys; ++k)
                    store->setStringForKey("batch" + std::to_string(k), std::to_string(gen) + std::string(30, '.'));
                // The generation is flushed together with its keys. A flush applied in part would
                // therefore show up as a "gen" that does not match some batch value.
                store->setIntegerForKey("gen", gen);
                if (!store->flush()) _exit(3);
                // The parent reads at most two marks, so the rest stay in the pipe. The limit on
                // `gen` bounds them, since a full pipe would block the child and stop its flushes.
                if (gen < 1000 && write(pipeFds[1], "F", 1) != 1) _exit(4);
            }
        }
        // With the parent's write end closed, a child that dies early makes `read` return 0
        // instead of blocking for ever.
        close(pipeFds[1]);
        char mark = 0;
        ASSERT_EQ(read(pipeFds[0], &mark, 1), 1);
        const bool waitForFlush = round % 2 == 1;
        if (waitForFlush) {
            ASSERT_EQ(read(pipeFds[0], &mark, 1), 1);
        }
        usleep(std::uniform_int_distribution<int>(0, 100000)(rng));
        // The kill comes before the read end is closed. In the other order the child could be
        // ended by SIGPIPE on its next mark.
        kill(child, SIGKILL);
        close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child leaves by `_exit` only when a write or a flush fails, so a normal exit here
        // means that its own work went wrong, not that the kill came late.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;

        ud = UserDefault::getInstance();
        EXPECT_FALSE(engine::Log::getInstance()->contains("not readable"));
        for (int i = 0; i < kBaseKeys; ++i) ASSERT_EQ(ud->getIntegerForKey("base" + std::to_string(i), -1), i * 3);
        int gen = ud->getIntegerForKey("gen");
        // An even round may be killed before any flush, so an unchanged generation is allowed.
        // After an odd round it must have grown, because the child reported a finished flush.
        EXPECT_GE(gen, lastGeneration);
        if (waitForFlush) {
            EXPECT_GT(gen, lastGeneration) << "a reported flush was lost";
        }
        const std::string expected = std::to_string(gen) + std::string(30, '.');
        // With generation 7, every batch key must read "7" and 30 dots. Generation 0 means that no
        // batch has landed yet, so there is nothing to compare.
        for (int k = 0; k < kBatchKeys && gen > 0; ++k)
            ASSERT_EQ(ud->getStringForKey("batch" + std::to_string(k)), expected) << "key " << k;
        lastGeneration = gen;
        UserDefault::destroyInstance();
    }
}

TEST_F(UserDefaultTest, ALockedStoreIsNeverWrittenOverAndIsReadOnceFree) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("coins", 500);
    ud->setStringForKey("bag", "11,0,-1");
    ASSERT_TRUE(ud->flush());
    UserDefault::destroyInstance();

    // The lock must be taken while no instance is open, and before the next `getInstance`, which
    // then meets a file it cannot read.
    StoreLock lock(path_);
    ASSERT_TRUE(lock.locked());
    ud = UserDefault::getInstance();
    EXPECT_FALSE(ud->isLoaded());
    EXPECT_TRUE(engine::Log::getInstance()->contains("cannot read store"));
    EXPECT_EQ(ud->getIntegerForKey("coins", 5), 5) << "nothing is known of the save yet";
    // What a game does with the defaults it read: store them back.
    ud->setIntegerForKey("coins", 5);
    ud->deleteValueForKey("bag");
    ud->setIntegerForKey("new", 1);
    // Writing now would replace 500 coins with a value derived from a default. The flush is
    // refused for as long as the file has not been read.
    EXPECT_FALSE(ud->flush());
    EXPECT_TRUE(engine::Log::getInstance()->contains("refused"));
    EXPECT_EQ(ud->getIntegerForKey("coins"), 5) << "the changes stay pending";
    EXPECT_TRUE(ud->moveStoreFileAside("reset").empty()) << "a file never read is not moved";
    EXPECT_TRUE(fs::exists(path_));
    EXPECT_FALSE(ud->flush());
    EXPECT_TRUE(asideFiles("bad").empty()) << "a locked file is not damaged";

    lock.release();
    // This value is set after the lock is gone but before the file has been read, so it still
    // rests on a default and is dropped with the others.
    ud->setIntegerForKey("coins", 5);
    EXPECT_TRUE(ud->flush()) << "the flush reads the freed file first";
    EXPECT_TRUE(ud->isLoaded());
    EXPECT_EQ(ud->getIntegerForKey("coins"), 500);
    EXPECT_EQ(ud->getStringForKey("bag"), "11,0,-1");
    EXPECT_FALSE(ud->hasKey("new")) << "changes built on defaults are dropped";

    // The file has been read by now, so this change builds on the real 500 and is written as
    // usual.
    ud->setIntegerForKey("coins", 520);
    ASSERT_TRUE(ud->flush());
    ud = reopen();
    EXPECT_EQ(ud->getIntegerForKey("coins"), 520);
    EXPECT_EQ(ud->getStringForKey("bag"), "11,0,-1");
}

TEST_F(UserDefaultTest, AStoreStillLockedAtTheEndOfTheRunKeepsItsFile) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("coins", 500);
    ASSERT_TRUE(ud->flush());
    UserDefault::destroyInstance();
    {
        StoreLock lock(path_);
        ASSERT_TRUE(lock.locked());
        ud = UserDefault::getInstance();
        ud->setIntegerForKey("coins", 5);
        EXPECT_FALSE(ud->flush());
        // The instance goes while the lock is still held, since `lock` is released only at the end
        // of the block. The pending 5 must disappear with it, and the check after the block finds
        // 500 in the file.
        UserDefault::destroyInstance();
    }
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("coins"), 500);
}

TEST_F(UserDefaultTest, NoFileHandleLeftIsAPassingFailure) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("coins", 500);
    ASSERT_TRUE(ud->flush());
    UserDefault::destroyInstance();

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    // `open` returns the lowest free descriptor number, and the limit is one above the highest
    // number allowed. If it returns 5, then 0 to 4 are in use, and a limit of 5 leaves none for
    // the store.
    const int lowestFree = open("/dev/null", O_RDONLY);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit exhausted = old;
    exhausted.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &exhausted), 0);
    ud = UserDefault::getInstance();
    // The results are held in locals and checked after the old limit is back, so that a failing
    // check does not have to report, or leave the test, with no descriptors available.
    const bool loaded = ud->isLoaded();
    ud->setIntegerForKey("coins", 5);
    const bool flushed = ud->flush();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);

    EXPECT_FALSE(loaded);
    EXPECT_FALSE(flushed);
    EXPECT_TRUE(asideFiles("bad").empty()) << "no handle is no damage";
    // With descriptors available again, this flush first reads the file and drops the 5 that was
    // set on top of a default, so 500 comes back without a reopen.
    EXPECT_TRUE(ud->flush());
    EXPECT_EQ(ud->getIntegerForKey("coins"), 500);
    EXPECT_EQ(reopen()->getIntegerForKey("coins"), 500);
}

TEST_F(UserDefaultTest, ADamagedPageCostsOnlyItsOwnRows) {
    writeBigStore();
    // The pages are taken to be 4096 bytes long, and the writes below rely on it to cover exactly
    // one page each.
    const std::uintmax_t pages = fs::file_size(path_) / 4096;
    ASSERT_GT(pages, 20u);
    {
        // Two pages in the middle of the file overwritten with noise.
        std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
        // These indexes count from 0: in a file of 30 pages they are 10 and 20, at the offsets
        // 40960 and 81920. Both lie well away from the first page, which holds the header and the
        // schema.
        for (std::uintmax_t page : {pages / 3, 2 * pages / 3}) {
            file.seekp(static_cast<std::streamoff>(page * 4096));
            const std::string noise(4096, '\x5A');
            file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
        }
    }
    // The repair runs inside `getInstance` and takes the date in the moved file's name from this
    // clock, so the time needs to be fixed for that one call only.
    engine::Clock::setFixedTime(1798761600);  // 2027-01-01 00:00:00 UTC
    UserDefault* ud = UserDefault::getInstance();
    engine::Clock::useSystemTime();
    size_t kept = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::string key = "key" + std::to_string(i);
        if (!ud->hasKey(key)) continue;
        ++kept;
        ASSERT_EQ(ud->getStringForKey(key), std::string(40, 'v')) << key;
    }
    // The bounds allow up to 299 lost rows and demand at least one. If none were lost, the noise
    // would have missed the table's rows and the test would prove nothing.
    EXPECT_GT(kept, 1700u) << "two pages hold far fewer rows";
    EXPECT_LT(kept, 2000u) << "the noise hit no row";
    EXPECT_TRUE(ud->hasKey("key1999")) << "rows after the damaged pages are kept";
    EXPECT_TRUE(engine::Log::getInstance()->contains("kept " + std::to_string(kept) + " rows"));
    const std::vector<std::string> aside = asideFiles("bad");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0], path_ + ".bad-20270101-000000");

    // The kept rows are already in the fresh file, before any flush.
    engine::Log::getInstance()->clear();
    ud = reopen();
    EXPECT_FALSE(engine::Log::getInstance()->contains("not readable"));
    size_t reread = 0;
    for (int i = 0; i < 2000; ++i) reread += ud->hasKey("key" + std::to_string(i));
    // No flush was made in between, so equal counts mean that the repair itself wrote the salvaged
    // rows to the new file.
    EXPECT_EQ(reread, kept);
}

TEST_F(UserDefaultTest, AStoreWithAnotherKvIsMovedAsideWithWhatItHolds) {
    struct Row {
        const char* what;
        const char* schema;
        // Rows can be carried over when the table has columns named key and value. A table with
        // only "a" and "b" gives nothing to read them by, so that store starts empty.
        bool keepsRows;
    };
    // The extra column is NOT NULL without a default, so an insert of a key and a value alone
    // would fail. Without a primary key, nothing in the table would stop a key from being stored
    // twice.
    const Row rows[] = {
        {"an extra column",
         "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT, extra NOT NULL);"
         "INSERT INTO kv VALUES('coins','500',1);",
         true},
        {"no primary key", "CREATE TABLE kv(key TEXT, value TEXT); INSERT INTO kv VALUES('coins','500');", true},
        {"other columns", "CREATE TABLE kv(a, b); INSERT INTO kv VALUES('coins','500');", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        UserDefault::destroyInstance();
        fs::remove_all(dir_ + "store");
        fs::create_directories(dir_ + "store");
        engine::Log::getInstance()->clear();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, row.schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        UserDefault* ud = UserDefault::getInstance();
        EXPECT_TRUE(engine::Log::getInstance()->contains("is not readable"));
        EXPECT_EQ(asideFiles("bad").size(), 1u);
        EXPECT_EQ(ud->getIntegerForKey("coins", -1), row.keepsRows ? 500 : -1);
        ud->setIntegerForKey("after", 3);
        ASSERT_TRUE(ud->flush()) << "the flush no longer fails for ever";
        ud = reopen();
        EXPECT_EQ(ud->getIntegerForKey("after"), 3);
        // The salvaged coins have to be in the new file as well, beside the key flushed after the
        // repair.
        EXPECT_EQ(ud->getIntegerForKey("coins", -1), row.keepsRows ? 500 : -1);
    }
}

// Another program reading or writing the store for longer than the store
// waits makes a flush fail; the player hears of it once, and the level's
// result stays pending until a flush gets through.
TEST_F(UserDefaultTest, AFlushAnotherProgramBlocksIsToldOnceAndWrittenByTheNextFlush) {
    struct Row {
        const char* what;
        // The open transaction keeps its lock after the statement ends. A reader's shared lock
        // stops a commit from reaching the file, and BEGIN IMMEDIATE reserves the file for one
        // writer. Neither stops the other connection from having been opened.
        const char* hold;
    };
    const Row rows[] = {
        {"a reader", "BEGIN; SELECT count(*) FROM kv;"},
        {"a writer", "BEGIN IMMEDIATE;"},
    };
    std::vector<std::string> told;
    // The listener is set on the class and stays through the reopens below. It refers to the local
    // `told`, so it has to be removed before the test returns.
    UserDefault::setFlushFailureListener(
        [&told](const std::string& file, const std::string& error) { told.push_back(file + ": " + error); });
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("coins", 1);
    ASSERT_TRUE(ud->flush());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        told.clear();
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, row.hold, nullptr, nullptr, nullptr), SQLITE_OK);
        ud->setIntegerForKey("coins", 14);  // a level's result
        EXPECT_FALSE(ud->flush());
        // A second change after a failed flush must join the first. The flush that gets through
        // later has to write both the coins and the bag.
        ud->setStringForKey("bag", "11,0");
        EXPECT_FALSE(ud->flush());
        EXPECT_EQ(told, std::vector<std::string>{path_ + ": database is locked"}) << "told once, not per flush";
        EXPECT_TRUE(ud->hasPendingChanges());
        EXPECT_EQ(ud->getIntegerForKey("coins"), 14);
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        EXPECT_TRUE(ud->flush()) << "the next flush writes what the failed ones kept";
        EXPECT_FALSE(ud->hasPendingChanges());
        ud = reopen();
        EXPECT_EQ(ud->getIntegerForKey("coins"), 14);
        EXPECT_EQ(ud->getStringForKey("bag"), "11,0");
        // Puts a different value in the file, so that 14 is a real change again in the next row.
        ud->setIntegerForKey("coins", 1);
        ASSERT_TRUE(ud->flush());
    }
    // `told` is emptied at the start of each row, so this one entry comes from the second row: the
    // flushes that worked in between let a failure be told again.
    EXPECT_EQ(told.size(), 1u) << "a new failure after a flush that worked is told again";
    UserDefault::setFlushFailureListener(nullptr);
}

// quick_check does not compare an index with its table; a store whose index
// lost a key passes it, and every write through the index then stores that
// key a second time.
TEST_F(UserDefaultTest, ADamagedIndexIsFoundAndRepairedSoNoKeyIsStoredTwice) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setStringForKey("bag", "11,0");
    ud->setIntegerForKey("coins", 120);
    ud->setIntegerForKey("phase", 12);
    ud->setStringForKey("zone", "village");
    ASSERT_TRUE(ud->flush());
    UserDefault::destroyInstance();
    // SQLite makes this index by itself for the text primary key. Its root page is looked up
    // because the same key text also stands in the table's page, which has to stay intact.
    const int indexPage =
        std::atoi(firstRow(path_, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_kv_1'").c_str());
    ASSERT_GT(indexPage, 1);
    std::string bytes = bytesOf(path_);
    // SQLite counts pages from 1, so page 3 covers the bytes 8192 to 12287. The search starts at
    // the index page, and the check after it also fails when nothing is found, because `npos` is
    // larger than any page end.
    const size_t at = bytes.find("phase", static_cast<size_t>(indexPage - 1) * 4096);
    ASSERT_LT(at, static_cast<size_t>(indexPage) * 4096);
    // The new key has the same length and still sorts between "coins" and "zone", so the page
    // stays well formed and in order. Only a comparison with the table can find the damage.
    bytes[at + 4] = 'f';  // the index now says "phasf"; the table still "phase"
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_EQ(firstRow(path_, "PRAGMA quick_check"), "ok");
    ASSERT_NE(firstRow(path_, "PRAGMA integrity_check"), "ok");

    std::vector<UserDefault::Aside> told;
    UserDefault::setAsideListener([&told](const UserDefault::Aside& aside) { told.push_back(aside); });
    ud = UserDefault::getInstance();
    // The repair has been told by the time `getInstance` returns, so the listener can go before
    // any assertion ends the test and leaves it pointing at a dead `told`.
    UserDefault::setAsideListener(nullptr);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].tag, "bad");
    EXPECT_EQ(told[0].kept, 4u);
    EXPECT_NE(told[0].reason.find("missing from index"), std::string::npos) << told[0].reason;
    EXPECT_EQ(bytesOf(told[0].aside), bytes) << "the damaged file is kept as it was";
    EXPECT_EQ(ud->getIntegerForKey("phase"), 12);
    EXPECT_EQ(ud->getIntegerForKey("coins"), 120);

    // This write looks the key up through the index. With the damaged index it would miss the old
    // row and add a second one, which the count below would show as 2.
    ud->setIntegerForKey("phase", 13);
    ASSERT_TRUE(ud->flush());
    UserDefault::destroyInstance();
    EXPECT_EQ(firstRow(path_, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(firstRow(path_, "SELECT count(*) FROM kv WHERE key = 'phase'"), "1");
    EXPECT_EQ(reopen()->getIntegerForKey("phase"), 13);
}

// Another program's database at the store's path is neither read as a store
// nor written: not by the open, not by a flush, not by a delete.
TEST_F(UserDefaultTest, ADatabaseOfAnotherProgramIsLeftByteForByte) {
    struct Row {
        const char* what;
        const char* schema;
        // The names expected in the check's detail, joined in the order of creation, with a view
        // listed like a table: "t, kv" and not "kv, t".
        const char* tables;
    };
    const Row rows[] = {
        {"a notes table", "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes VALUES(1, 'hi');",
         "notes"},
        {"the store's table renamed",
         "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT); INSERT INTO kv VALUES('coins','500');"
         "ALTER TABLE kv RENAME TO kv_old;",
         "kv_old"},
        {"the store's table beside another",
         "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT); INSERT INTO kv VALUES('coins','500');"
         "CREATE TABLE notes(text TEXT);",
         "kv, notes"},
        {"a view named kv",
         "CREATE TABLE t(key TEXT, value TEXT); INSERT INTO t VALUES('coins','500');"
         "CREATE VIEW kv AS SELECT key, value FROM t;",
         "t, kv"},
        {"a WAL database", "PRAGMA journal_mode=WAL; CREATE TABLE notes(text TEXT);", "notes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        UserDefault::destroyInstance();
        fs::remove_all(dir_ + "store");
        fs::create_directories(dir_ + "store");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, row.schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // The bytes are read after the close. For the WAL row, closing the last connection moves
        // the log's content into the main file, so the comparison covers the whole database.
        const std::string before = bytesOf(path_);

        const UserDefault::FileCheck check = UserDefault::inspectFile(path_, 100);
        EXPECT_EQ(check.kind, UserDefault::FileKind::Foreign);
        EXPECT_EQ(check.detail, row.tables);
        UserDefault* ud = UserDefault::getInstance();
        EXPECT_FALSE(ud->isLoaded());
        EXPECT_FALSE(ud->hasKey("coins"));
        // A pending change gives the flush something to write, so its failure shows a refusal and
        // not merely a lack of work.
        ud->setIntegerForKey("coins", 3);
        EXPECT_FALSE(ud->flush());
        EXPECT_TRUE(ud->moveStoreFileAside("reset").empty());
        ud->deleteStoreFile();
        UserDefault::destroyInstance();
        EXPECT_EQ(bytesOf(path_), before);
        EXPECT_TRUE(asideFiles("bad").empty());
        EXPECT_FALSE(fs::exists(path_ + "-journal"));
    }
}

// The repair puts the fresh copy in place with one rename, after the damaged
// file is kept under its dated name: whenever it is stopped, the path holds
// the damaged file (repaired again at the next start) or the fresh copy.
TEST_F(UserDefaultTest, ARepairNeverLeavesThePathWithoutAStore) {
    writeBigStore();
    const std::uintmax_t pages = fs::file_size(path_) / 4096;
    {
        std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
        // The division comes first, so the offset falls on a page boundary: 31 pages give page 15
        // and offset 61440.
        file.seekp(static_cast<std::streamoff>(pages / 2 * 4096));
        const std::string noise(4096, '\x5A');
        file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    const std::string damaged = bytesOf(path_);

    // Told once the repair is done, and the path was never empty before.
    bool pathThere = false;
    // The listener looks at the path at the moment it is told, which shows that the fresh copy is
    // already in place by then.
    UserDefault::setAsideListener([&](const UserDefault::Aside&) { pathThere = fs::exists(path_); });
    UserDefault* ud = UserDefault::getInstance();
    UserDefault::setAsideListener(nullptr);
    EXPECT_TRUE(pathThere);
    // This count from an undisturbed repair is what each interrupted round below must reach again.
    size_t kept = 0;
    for (int i = 0; i < 2000; ++i) kept += ud->hasKey("key" + std::to_string(i));
    ASSERT_GT(kept, 1800u);
    UserDefault::destroyInstance();

    std::mt19937 rng(std::random_device{}());
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const std::string& aside : asideFiles("bad")) fs::remove(aside);
        // Each round starts from the same damaged bytes, with no instance open in the parent and
        // no moved file left from the round before.
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << damaged;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            UserDefault::getInstance();
            // `_exit` ends the child without running the exit handlers and static destructors it
            // inherited from the test process.
            _exit(0);
        }
        // The wait of 0 to 40 ms may end before, during or after the repair. A child that finished
        // by itself is fine, so unlike the flush test this one does not ask how it ended.
        usleep(std::uniform_int_distribution<int>(0, 40000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(fs::exists(path_)) << "no store at the save's path";
        // If the damaged file is still at the path, this open repairs it; if the fresh copy is
        // there, it is simply read. Both ways must give the same rows.
        ud = UserDefault::getInstance();
        size_t reread = 0;
        for (int i = 0; i < 2000; ++i) reread += ud->hasKey("key" + std::to_string(i));
        EXPECT_EQ(reread, kept) << "the salvaged rows are at the path";
        UserDefault::destroyInstance();
    }
}

TEST_F(UserDefaultTest, MovingAsideKeepsTheOldFileUnderADatedName) {
    std::vector<std::string> told;
    UserDefault::setAsideListener(
        [&told](const UserDefault::Aside& aside) { told.push_back(aside.file + " " + aside.aside + " " + aside.tag); });
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("coins", 500);
    ASSERT_TRUE(ud->flush());
    // The time stays fixed over both moves below, so the second one meets a dated name that is
    // already taken.
    engine::Clock::setFixedTime(1798761600);
    const std::string first = ud->moveStoreFileAside("reset");
    EXPECT_EQ(first, path_ + ".reset-20270101-000000");
    EXPECT_EQ(told, std::vector<std::string>{path_ + " " + first + " reset"});
    UserDefault::setAsideListener(nullptr);
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_FALSE(ud->hasKey("coins"));
    EXPECT_TRUE(ud->moveStoreFileAside("reset").empty()) << "no file, nothing moved";
    // The earlier values left memory together with the moved file, so this flush creates a new
    // store holding 7 alone.
    ud->setIntegerForKey("coins", 7);
    ASSERT_TRUE(ud->flush());
    // The same second again: a free name beside the first.
    EXPECT_EQ(ud->moveStoreFileAside("reset"), first + "-2");
    engine::Clock::useSystemTime();
    UserDefault::destroyInstance();
    // Opening the moved file as a store of its own shows that it is still complete, with 500 and
    // not the later 7.
    UserDefault::setFilePath(first);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("coins"), 500);
}

// What the store itself leaves at its path is a store, or an empty file when
// it was stopped between making the file and its table (SQLite writes
// nothing before the table). An SQLite file with no tables is none of these:
// it is another program's new database and is left as it is.
TEST_F(UserDefaultTest, AnEmptyFileBecomesTheStoreButADatabaseWithNoTablesIsLeftAsItIs) {
    struct Row {
        const char* what;
        const char* sql;  // run on the file; nullptr: zero bytes
        UserDefault::FileKind kind;
        bool taken;
    };
    const Row rows[] = {
        {"zero bytes", nullptr, UserDefault::FileKind::Empty, true},
        {"an SQLite header and no tables", "PRAGMA user_version=7;", UserDefault::FileKind::Foreign, false},
        {"a table made and dropped", "CREATE TABLE notes(text TEXT); DROP TABLE notes;", UserDefault::FileKind::Foreign,
         false},
    };
    // One row's checks; a failed assertion ends only its own row.
    auto check = [this](const Row& row) {
        UserDefault::destroyInstance();
        fs::remove_all(dir_ + "store");
        fs::create_directories(dir_ + "store");
        // Creates the file with zero bytes. Rows with SQL then let SQLite write into it, while the
        // row without SQL leaves it empty.
        std::ofstream(path_, std::ios::binary).close();
        if (row.sql) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, row.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        const std::string before = bytesOf(path_);
        const UserDefault::FileCheck kind = UserDefault::inspectFile(path_, 100);
        EXPECT_EQ(kind.kind, row.kind);
        if (!row.taken) {
            EXPECT_EQ(kind.detail, "no tables");
        }
        UserDefault* ud = UserDefault::getInstance();
        // A file that is taken counts as loaded although it holds no values. One that is refused
        // stays unloaded, and its flush fails.
        EXPECT_EQ(ud->isLoaded(), row.taken);
        ud->setIntegerForKey("coins", 3);
        EXPECT_EQ(ud->flush(), row.taken);
        if (row.taken) {
            EXPECT_EQ(reopen()->getIntegerForKey("coins"), 3);
        } else {
            UserDefault::destroyInstance();
            EXPECT_TRUE(bytesOf(path_) == before) << "the file is left as it was";
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        check(row);
    }
}

// A file name too long to take the dated suffix within the folder's limit on
// a name: the old file is kept under the name cut to fit, at a whole
// character, and that is told. A tag that no name can take keeps nothing:
// that is told too, with the reason, and no line claims a move.
TEST_F(UserDefaultTest, AFileWhoseNameCannotTakeTheDatedSuffixIsKeptUnderANameThatFitsOrSaidLost) {
    struct Row {
        const char* what;
        std::string name;
        std::string tag;
        bool kept;
    };
    // 240 bytes of two-byte characters: a cut at an odd byte would split one.
    std::string longName;
    // 120 characters of two bytes make 240 bytes, which still leaves room for SQLite's "-journal"
    // within 255. The 22-byte suffix would make 262, so at most 233 bytes remain for the stem, and
    // whole characters bring that down to 232.
    for (int i = 0; i < 120; ++i) longName += "\xC3\xBC";
    const Row rows[] = {
        {"a 240-byte name", longName, "reset", true},
        {"a tag longer than any name", "save.sqlite", std::string(300, 't'), false},
    };
    // One row's checks; a failed assertion ends only its own row.
    auto check = [this](const Row& row) {
        UserDefault::destroyInstance();
        fs::remove_all(dir_ + "store");
        // The teardown removes `dir_` and does not look at `path_`, so changing the path here does
        // not affect the cleanup.
        path_ = dir_ + "store/" + row.name;
        UserDefault::setFilePath(path_);
        engine::Log::getInstance()->clear();
        std::vector<UserDefault::Aside> told;
        UserDefault::setAsideListener([&told](const UserDefault::Aside& aside) { told.push_back(aside); });
        UserDefault* ud = UserDefault::getInstance();
        ud->setIntegerForKey("coins", 500);
        ASSERT_TRUE(ud->flush());
        const std::string before = bytesOf(path_);
        const std::string aside = ud->moveStoreFileAside(row.tag);
        UserDefault::setAsideListener(nullptr);
        ASSERT_EQ(told.size(), 1u) << "what became of the file is told";
        // The listener and the return value must agree. When nothing could be kept, both are empty
        // and the reason says why.
        EXPECT_EQ(told[0].aside, aside);
        // The path is free in both rows, so even a file that could not be kept under another name
        // is gone.
        EXPECT_FALSE(fs::exists(path_)) << "the next flush starts a new file";
        if (row.kept) {
            const std::string name = fs::path(aside).filename().string();
            EXPECT_EQ(fs::path(aside).parent_path(), fs::path(path_).parent_path());
            EXPECT_LE(name.size(), 255u);
            const std::string suffix = ".reset-20270101-000000";
            ASSERT_GT(name.size(), suffix.size());
            EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix);
            const std::string stem = name.substr(0, name.size() - suffix.size());
            EXPECT_EQ(row.name.rfind(stem, 0), 0u) << "the name's beginning";
            // Each character of the long name takes two bytes, so an odd length would mean that
            // one had been split.
            EXPECT_EQ(stem.size() % 2, 0u) << "cut at a whole character";
            EXPECT_TRUE(bytesOf(aside) == before) << "the old file is kept as it was";
            EXPECT_TRUE(engine::Log::getInstance()->contains("moved aside as " + aside));
        } else {
            EXPECT_TRUE(aside.empty());
            EXPECT_FALSE(told[0].reason.empty()) << "why it could not be kept";
            EXPECT_FALSE(engine::Log::getInstance()->contains("moved aside as")) << "no move claimed";
        }
    };
    engine::Clock::setFixedTime(1798761600);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        check(row);
    }
    // A failed assertion inside `check` returns from the lambda only, so this line still runs and
    // later tests get the system time back.
    engine::Clock::useSystemTime();
}

}  // namespace
