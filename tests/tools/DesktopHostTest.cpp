// The desktop host's stand-in cloud: a cloud save is taken only when it is a
// whole store of this game whose checked values pass their checks; anything
// else is refused with a line, and the local save is left as it was.
#include "tools/murvel/DesktopHost.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Classes/app/PlatformCommands.h"
#include "Classes/data/GData.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary, so two calls can be compared byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// sqlite3_open creates a missing file, so a row can build a foreign database from nothing with one
// call. A failed ASSERT returns from this function only; the caller goes on.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

/// Keeps opening a FIFO's writing end until stopped, so that a reader that
/// opens the FIFO is let through at once (and seen) instead of waiting.
class FifoWatch {
public:
    explicit FifoWatch(std::string path) : path_(std::move(path)), thread_([this] { watch(); }) {}
    ~FifoWatch() { stop(); }
    /// Whether a reader opened the FIFO.
    bool stop() {
        done_ = true;
        // The join comes before opened_ is read, so the answer is final. The destructor calls
        // stop() again after an explicit call; by then the thread is no longer joinable and
        // nothing is waited for.
        if (thread_.joinable()) thread_.join();
        return opened_;
    }

private:
    void watch() {
        while (!done_) {
            // A non-blocking, write-only open of a FIFO fails while nobody has it open for
            // reading, so a descriptor here proves that a reader came.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                opened_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::string path_;
    std::atomic<bool> done_{false};
    std::atomic<bool> opened_{false};
    // Declared last because members are built in this order: watch() uses the path and both flags
    // as soon as the thread starts.
    std::thread thread_;
};

class DesktopHostCloudTest : public ::testing::Test {
protected:
    // The two totals differ, so the total read back tells which save the game is on.
    static constexpr int LOCAL_COINS = 100349;
    static constexpr int CLOUD_COINS = 500;

    void SetUp() override {
        dir_ = testing::TempDir() + "desktop_host_cloud/";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        local_ = dir_ + "save.sqlite";
        cloudFolder_ = dir_ + "murvel-cloud-stand-in/";
        cloud_ = cloudFolder_ + DesktopHost::SAVE_FILE;
        engine::Log::getInstance()->setEcho(false);
        engine::Log::getInstance()->clear();
        engine::Log::getInstance()->resetOnce();
    }
    void TearDown() override {
        // The singletons go before the folder is removed, so neither still works on a deleted
        // save.
        GData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setFilePath("");
        engine::Log::getInstance()->setEcho(true);
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        fs::remove_all(dir_, error);
    }

    /// A save written by the game's own state object: a language, a coin
    /// total (a checked integer) and open missions (a checked list).
    void writeSave(const std::string& path, int coins) {
        // Both singletons are dropped before the path changes; otherwise getInstance() would hand
        // back the state of the save opened earlier.
        GData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setFilePath(path);
        GData* data = GData::getInstance();
        data->setLanguage(0);
        data->setTotalCoins(coins);
        data->saveOpenMissionsId({2, 5});
        data->flush();
        GData::destroyInstance();
        engine::UserDefault::destroyInstance();
        // Whichever file was written, the path ends on the local save, so the next getInstance()
        // opens that one even after a cloud save was made.
        engine::UserDefault::setFilePath(local_);
    }

    /// What the host says when the title asks it to load the cloud save.
    std::vector<std::string> applyCloudSave() {
        std::vector<std::string> said;
        DesktopHost host(cloudFolder_, [&said](const std::string& line) { said.push_back(line); });
        engine::HostCall call;
        call.className = PlatformCommands::HOST_CLASS;
        call.methodName = "googleApplyLoadSave";
        host.answer(call);
        // What the call left pending is run before the lines are returned.
        host.runPending();
        return said;
    }

    std::string dir_, local_, cloudFolder_, cloud_;
};

TEST_F(DesktopHostCloudTest, OnlyAWholeStoreOfThisGameWhoseChecksPassIsTakenElseTheLocalSaveIsKept) {
    struct Row {
        const char* what;
        std::function<void(const std::string& cloud)> make;
        const char* why;  // in the refusal
    };
    const Row rows[] = {
        {"its values NULL",
         [this](const std::string& cloud) {
             writeSave(cloud, CLOUD_COINS);
             // There is no WHERE, so each row loses its value while the table and its keys stay in
             // place.
             runSql(cloud, "UPDATE kv SET value = NULL");
         },
         "NULL"},
        {"a FIFO", [](const std::string& cloud) { ASSERT_EQ(mkfifo(cloud.c_str(), 0600), 0); }, "it is a FIFO"},
        {"a folder", [](const std::string& cloud) { fs::create_directories(cloud); }, "it is a folder"},
        {"a database of another program",
         [](const std::string& cloud) {
             runSql(cloud, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('shopping');");
         },
         "it holds notes"},
        {"a database with no tables", [](const std::string& cloud) { runSql(cloud, "PRAGMA user_version=7;"); },
         "it holds no tables"},
        {"a kv table of other columns",
         [](const std::string& cloud) {
             // The table has the store's name but one column too many, so the name alone must not
             // be enough to be accepted.
             runSql(cloud, "CREATE TABLE kv(key TEXT, value TEXT, note TEXT); INSERT INTO kv VALUES('lang10','1','');");
         },
         "other columns"},
        {"a text file", [](const std::string& cloud) { std::ofstream(cloud) << "shopping list\n"; },
         "not an SQLite database"},
        {"a store cut short",
         [this](const std::string& cloud) {
             writeSave(cloud, CLOUD_COINS);
             // Only the tail is cut off. The file still begins as an SQLite database, hence
             // "damaged" here and not the text file's refusal.
             fs::resize_file(cloud, fs::file_size(cloud) - 4096);
         },
         "damaged"},
        {"its coin total edited",
         [this](const std::string& cloud) {
             writeSave(cloud, CLOUD_COINS);
             // Only the row ending in "v" changes, from 500 to 300000, and the other rows stay as
             // written. The refusal names the key without that "v".
             runSql(cloud, "UPDATE kv SET value = '300000' WHERE key = 'ttlccnsscc00v'");
         },
         "ttlccnsscc00 fails its check"},
        {"a mission list edited",
         [this](const std::string& cloud) {
             writeSave(cloud, CLOUD_COINS);
             // The list was saved as 2 and 5; 2|6 is still a well-formed list, so only its check
             // can give it away.
             runSql(cloud, "UPDATE kv SET value = '2|6' WHERE key = 'sopeeenmssnv'");
         },
         "sopeeenmssn fails its check"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::Log::getInstance()->clear();
        // Also clears away the FIFO or folder that the row before put in the cloud save's place.
        fs::remove_all(dir_);
        fs::create_directories(cloudFolder_);
        writeSave(local_, LOCAL_COINS);
        row.make(cloud_);
        // Taken after make(), so that only what the host does can make a difference.
        const std::string before = bytesOf(local_);

        std::vector<std::string> said;
        if (fs::is_fifo(cloud_)) {
            // Opening a FIFO to read normally waits for a writer. With the watch running, a host
            // that opens it fails the test instead of hanging it.
            FifoWatch watch(cloud_);
            said = applyCloudSave();
            EXPECT_FALSE(watch.stop()) << "the FIFO was opened";
        } else {
            said = applyCloudSave();
        }
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("desktop host: the save in the stand-in cloud " + cloud_ + " is refused"),
                  std::string::npos)
            << said[0];
        EXPECT_NE(said[0].find(row.why), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("the save on this device is left as it was"), std::string::npos) << said[0];
        // Dropping the state first means that anything written on the way out shows in the bytes,
        // and that the coin total below is read from the file, not from memory.
        GData::destroyInstance();
        engine::UserDefault::destroyInstance();
        // Compared inside EXPECT_TRUE so that a failure does not print two binary databases.
        EXPECT_TRUE(bytesOf(local_) == before) << "nothing written to the local save";
        EXPECT_EQ(GData::getInstance()->getTotalCoins(), LOCAL_COINS);
        EXPECT_FALSE(engine::Log::getInstance()->contains("failed its check"));
    }

    // A whole save of this game is taken, and the game reads it afresh.
    GData::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::Log::getInstance()->clear();
    fs::remove_all(dir_);
    fs::create_directories(cloudFolder_);
    writeSave(local_, LOCAL_COINS);
    writeSave(cloud_, CLOUD_COINS);
    // This also brings the game state to life with 100349 coins before the load, so the 500 below
    // shows that the live state was replaced.
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), LOCAL_COINS);
    const std::vector<std::string> said = applyCloudSave();
    ASSERT_EQ(said.size(), 1u);
    // rfind from position 0 matches only at the very start of the line.
    EXPECT_EQ(said[0].rfind("desktop host: loaded ", 0), 0u) << said[0];
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), CLOUD_COINS);
    EXPECT_EQ(GData::getInstance()->loadOpenMissionsId(), (std::vector<int>{2, 5}));
    GData::destroyInstance();
    engine::UserDefault::destroyInstance();
    // With both singletons dropped, the 500 can only come from the local file.
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), CLOUD_COINS) << "written to the local save";
    EXPECT_FALSE(engine::Log::getInstance()->contains("failed its check"));
}

}  // namespace
